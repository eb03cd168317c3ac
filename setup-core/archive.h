#pragma once
// Placing the editor from its archive: unpacked into a staging folder beside the editor folder with every entry
// checked (nothing outside the folder, no links or special files, a cap on the bytes written), the program checked,
// the version recorded in `version.json`, and only then swapped in, the previous editor kept aside until the new
// one stands and put back when the swap fails.
#include "setup-core/setup_error.h"

#include "platform/editor_archive.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace setup::archive {

// The launcher's own install of the editor has the same limit.
inline constexpr std::uint64_t unpack_cap = platform::editor_archive::unpack_limit;

// Called after each file with the running total of file bytes written.
using UnpackProgress = std::function<void(std::uint64_t)>;

// The whole placement, stage_editor() then swap_in_editor(); the mapped error of the first failure
// (CorruptPayload for the archive's own faults).
base::Result<void, SetupError> install_editor(std::string_view archive, std::string_view version,
                                              const std::filesystem::path& editor_folder, std::string_view program,
                                              const UnpackProgress& progress);
// The first half: leftovers of an earlier run removed, the archive unpacked with the checks into the staging folder
// beside the editor folder, the program checked and the version recorded. The editor folder is not touched, so a
// failure here (the archive's own faults included) leaves the install as it was.
base::Result<void, SetupError> stage_editor(std::string_view archive, std::string_view version,
                                            const std::filesystem::path& editor_folder, std::string_view program,
                                            const UnpackProgress& progress);
// The second half: the staged editor swapped in, the previous one kept aside until then and put back when the swap
// fails.
base::Result<void, SetupError> swap_in_editor(const std::filesystem::path& editor_folder);
// Removes a staged editor that is not to be swapped in.
void discard_staged_editor(const std::filesystem::path& editor_folder);
// Removes what a run cut off while it staged or swapped in the editor left beside the editor folder (the staged
// editor and the one kept aside); says whether there was any. Fails with the first removal that failed.
base::Result<bool, std::error_code> remove_editor_work_folders(const std::filesystem::path& editor_folder);
// Whether a run cut off while it staged or swapped in the editor left its work folders beside the editor folder.
bool editor_work_folders_left(const std::filesystem::path& editor_folder);
// Unpacks into an existing folder with the checks.
base::Result<void, SetupError> unpack_checked(std::string_view archive, const std::filesystem::path& target,
                                              std::uint64_t cap, const UnpackProgress& progress);
// The "version" member of the folder's version.json when it is a string; nothing otherwise. Logs nothing.
std::optional<std::string> read_installed_version(const std::filesystem::path& editor_folder);
// A folder rename that waits out a busy folder: five attempts, 200 ms apart, on access denied.
base::Result<void, std::error_code> rename_when_free(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a folder with everything in it; a missing folder is success.
base::Result<void, std::error_code> remove_if_present(const std::filesystem::path& folder);

} // namespace setup::archive
