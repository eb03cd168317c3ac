#pragma once
// The launcher's log files: daily files "launcher.<date>.log" in its logs folder, of which it keeps the newest seven,
// level from SPDLOG_LEVEL (default info), each line also on standard error (without colours when NO_COLOR is set).
#include "base/io_error.h"
#include "base/result.h"

#include <filesystem>

namespace desktop {

// Creates the folder with its parents and installs the program-wide logger; fails when either fails, and the lines
// then go to standard error alone.
base::Result<void, base::IoError> init_logging(const std::filesystem::path& folder);

} // namespace desktop
