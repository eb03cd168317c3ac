#pragma once
// The setup's log: one file per run in the temporary folder, emptied at each start unless another run of the setup
// still writes it, plain lines with the time, the level and the message with its fields; level info unless
// SPDLOG_LEVEL names another.
#include <filesystem>
#include <string_view>

namespace setup::shell {

// The file the run logs to: `file_name` in the temporary folder.
std::filesystem::path log_path(std::string_view file_name);
// Opens the log and makes it the program's logger. A file that cannot be opened leaves the program without a log,
// silently.
void init_logging(std::string_view file_name);

} // namespace setup::shell
