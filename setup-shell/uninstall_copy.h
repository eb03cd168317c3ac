#pragma once
// The uninstall switches and the hand-offs they lead to: the installed uninstaller runs its window from a copy in
// a fresh temporary folder (the uninstall removes the install folder it stands in), the launcher installer's own
// uninstall arguments go to the install folder's "uninstall" program, and the temporary folders are removed by a
// delayed command once this program has ended.
#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace setup {

struct CopyAndRelaunch {
    bool operator==(const CopyAndRelaunch&) const = default;
};
struct PassToNsis {
    std::vector<std::string> arguments;
    bool operator==(const PassToNsis&) const = default;
};
struct TemporaryCopy {
    // The folder to remove when the window ends; nothing when none was given or the given one was refused.
    std::optional<std::filesystem::path> folder;
    std::optional<std::filesystem::path> refused;
    bool operator==(const TemporaryCopy&) const = default;
};
using UninstallMode = std::variant<CopyAndRelaunch, PassToNsis, TemporaryCopy>;

namespace uninstall_copy {

inline constexpr std::string_view folder_prefix = "tolvo-uninstall-";

// The uninstall mode the arguments (without the program path) ask for; nothing means setup mode. Logs nothing:
// it runs before any log is open.
std::optional<UninstallMode> read_mode(const std::vector<std::string>& args);
// Whether the folder may be the copy's temporary folder: named after the prefix (and more), standing directly in
// the temporary folder, a real folder of this user's.
bool accepted_folder(const std::filesystem::path& candidate, const std::filesystem::path& temp_folder);
// Copies the running program into a fresh temporary folder and starts the copy with "--uninstall-copy" and the
// folder; the first failing step's error (what earlier steps made stays).
base::Result<void, base::IoError> relaunch_from_temp();
// Runs the running program's folder's "uninstall" with the arguments unchanged and gives its exit code (128 + the
// signal when it was killed).
base::Result<std::int32_t, base::IoError> run_nsis_uninstaller(const std::vector<std::string>& arguments);
// Removes the folder with everything in it about two seconds after this program has ended.
void schedule_folder_removal(const std::filesystem::path& folder);
// Removes the program file, and its folder when that is empty by then, about two seconds after this program has
// ended.
void schedule_removal(const std::filesystem::path& program);
// The system's temporary folder.
std::filesystem::path temp_folder();

} // namespace uninstall_copy

} // namespace setup
