#pragma once
// After every install the setup makes itself the product's uninstaller: a copy of the running setup program in the
// install folder (its program bytes alone, without the payloads it carries), and the uninstall entry's two command
// lines pointed at it. The earlier brand's copy goes.
#include "setup-core/system_ops.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace setup::uninstaller {

// The copy's path when the entry now points at it; nothing otherwise (each failure is logged).
std::optional<std::filesystem::path> install_uninstaller(SystemOps& system, const std::filesystem::path& folder);
// The quoted copy followed by " --uninstall", and by " --silent --uninstall".
std::pair<std::string, std::string> uninstall_commands(const std::filesystem::path& copy);
// "Software\Microsoft\Windows\CurrentVersion\Uninstall\<name>"
std::string entry_key_path(std::string_view name);
// The copy is written beside its place under a name of the writing process (".<copy's name>.<pid>.new") and renamed
// into place whole. Removes from `folder` what runs that ended mid-copy left: those of processes gone, and the ones
// earlier setups wrote under a fixed name (".<copy's name>.new"). True when there was one.
bool remove_half_copies(const std::filesystem::path& folder);

} // namespace setup::uninstaller
