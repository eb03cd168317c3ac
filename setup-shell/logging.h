#pragma once
// The setup's log: one file per run in the setup's own folder, which no other user can reach, emptied at each start
// unless another run of the setup still writes it, plain lines with the time, the level and the message with its
// fields; level info unless SPDLOG_LEVEL names another.
#include <filesystem>
#include <optional>
#include <string_view>

namespace setup::shell {

// The file the run logs to: `file_name` in the setup's own folder; nothing when that folder is refused or cannot
// be made.
std::optional<std::filesystem::path> log_path(std::string_view file_name);
// Opens the log and makes it the program's logger. Without a folder of its own, or a file that cannot be opened, the
// program goes without a log, silently.
void init_logging(std::string_view file_name);

} // namespace setup::shell
