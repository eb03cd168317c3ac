#pragma once
// The CS2 folder the launcher's set-up found, read from its setup file "setup-<channel>.json" in the data folder
// that the launcher and the editor share. The editor only reads this file; the launcher owns and writes it.
#include "tolvo-editor/build_values.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace editor::settings {

// The most read of the launcher's setup file: the launcher writes a few hundred bytes (a folder path, a server
// choice), so a longer file is damaged or was put there, and names no folder.
inline constexpr std::uintmax_t launcher_setup_limit = std::uintmax_t{1} << 20;

// "<data_dir>/setup-<channel>.json".
std::filesystem::path launcher_setup_path(const std::filesystem::path& data_dir, Channel channel);

// The folder of the file's "cs2" member ({"root": <text>}); nothing when the file is missing or unreadable, is not
// a JSON object with "version" 1, or names no folder. A member written twice counts with its later value, as the
// launcher reads it.
std::optional<std::filesystem::path> launcher_cs2_folder(std::string_view text);
std::optional<std::filesystem::path> read_launcher_cs2_folder(const std::filesystem::path& file);

} // namespace editor::settings
