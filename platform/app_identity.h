#pragma once
// How the launcher names itself towards the desktop: its product name, its application identifier (which names its
// per-application folders, its instance socket and its desktop entry), the earlier brand's identifier, the URL
// schemes of its links and the arena editor's program name and folders. The launcher, and the setup that installs and removes
// it, read the same constants, so the setup always removes the folders the launcher really uses and installs the
// editor where the launcher looks for it.
#include <array>
#include <string_view>

namespace platform::identity {

inline constexpr std::string_view product_name = "Marrowfin";
inline constexpr std::string_view app_id = "app.tolvo.launcher";
inline constexpr std::string_view earlier_app_id = "app.quarro.launcher";
// The second is the earlier brand's scheme; both behave the same.
inline constexpr std::array<std::string_view, 2> url_schemes = {"tolvo", "quarro"};
// The arena editor's program file (without the system's program suffix), as the setup installs it and as the
// launcher looks for it and unpacks it.
inline constexpr std::string_view editor_program = "tolvo-editor";
// The editor's own folders: its settings and templates in the roaming application data folder, its windows'
// places in the local one. A purge of the settings on uninstall removes both.
inline constexpr std::string_view editor_settings_folder = "TOLVOEditor";
inline constexpr std::string_view editor_app_name = "TOLVO Arena Editor";

} // namespace platform::identity
