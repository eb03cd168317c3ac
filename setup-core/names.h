#pragma once
// The names the install engine puts on disk and looks for. Program files carry the system's program suffix
// (".exe" on Windows, none here), so the same rules find the same programs on each system.
#include "platform/app_identity.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace setup::names {

#ifdef _WIN32
inline constexpr std::string_view program_suffix = ".exe";
#else
inline constexpr std::string_view program_suffix = "";
#endif

// `stem` with the system's program suffix.
inline std::string program(std::string_view stem)
{
    return std::string(stem) + std::string(program_suffix);
}

inline constexpr std::string_view product_name = platform::identity::product_name;
inline constexpr std::string_view product_folder = "tolvo";
inline constexpr std::string_view editor_folder = "editor";
// The setup's own folder in the user's runtime folder.
inline constexpr std::string_view setup_folder = "tolvo-setup";
// Beside the launcher in the install folder while the editor belongs to the install: the editor was chosen, so a
// later run that finds it missing (an install cut off before the editor was unpacked, or a deleted editor) puts
// it back, while an install made without it stays without it.
inline constexpr std::string_view editor_chosen = "editor-chosen";

// The exit code of the launcher's installer when a write of it met a full disk.
inline constexpr std::int32_t installer_disk_full = 4;

inline std::string launcher() { return program("tolvo"); }
inline std::string editor() { return program(platform::identity::editor_program); }
inline std::string nsis_installer() { return program("tolvo-nsis"); }
// The uninstaller the launcher's installer leaves in the install folder.
inline std::string nsis_uninstaller() { return program("uninstall"); }
// The setup's own copy in the install folder.
inline std::string setup_uninstaller() { return program("tolvo-uninstall"); }
// The earlier brand's copy of it.
inline std::string earlier_uninstaller() { return program("quarro-uninstall"); }

} // namespace setup::names
