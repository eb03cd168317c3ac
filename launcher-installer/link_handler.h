#pragma once
// The launcher as the desktop's handler of its link schemes, from the install on: the default applications of the
// user's "mimeapps.list" name the menu entry for each scheme, so that the desktop (gio, xdg-open) hands links to the
// installed launcher before its first start; the uninstall takes exactly those lines away again and leaves every
// other line, and the file itself when it held nothing else.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace launcher_installer {

// XDG_CONFIG_HOME when it is absolute, else HOME/.config, joined with "mimeapps.list"; nothing without either.
std::optional<std::filesystem::path> mimeapps_path();
// The most read of that list: a line for each default program, some KB on a busy desktop. A list that cannot be
// read whole (this long, or no regular file) is never written over, since the player's other choices would go.
inline constexpr std::uintmax_t mimeapps_limit = std::uintmax_t{1} << 20;

// The text with "x-scheme-handler/<scheme>=<desktop file>" in its [Default Applications] group for each scheme,
// replacing the lines of those keys there; the group is added at the end when it is missing.
std::string with_default_handlers(std::string_view text, std::string_view desktop_file,
                                  std::span<const std::string_view> schemes);
// The text without `desktop_file` among the applications of those keys in the [Default Applications] and
// [Added Associations] groups; a line left without applications goes, and so does a group left without lines.
std::string without_handlers(std::string_view text, std::string_view desktop_file,
                             std::span<const std::string_view> schemes);

} // namespace launcher_installer
