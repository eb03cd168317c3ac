#pragma once
// The game layer of a server home: a "game" folder that mirrors the CS2 installation's game folder entry by entry
// (large data linked, never copied), with the server's own gameinfo.gi, configuration, add-ons and data folder, so
// that the installation itself stays untouched. Folders are mirrored by symbolic links and files by hard links; a
// link is always removed as itself, never entered.
#include "cs2-local-server/layer.h"

#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace local_server::play {

struct NoLinks {}; // a link cannot be made, or there is no place for the layer
struct WriteDenied {}; // the server home cannot be written
struct DiskFull {};
struct FileMissing {
    std::filesystem::path path; // a needed file that cannot be read or used
};
struct Cs2Missing {}; // the CS2 installation is not usable
struct AddonsMissing {}; // the installed add-ons are not whole
using HomeError = std::variant<NoLinks, WriteDenied, DiskFull, FileMissing, Cs2Missing, AddonsMissing>;
// The outcome code the pages show for a home error.
std::string_view outcome_code(const HomeError& error);
// DiskFull for storage full or quota exceeded, WriteDenied for any other I/O error.
HomeError home_error(const base::IoError& error);

// The most read of the installation's gameinfo.gi, which the layer gets a copy of: the game's own is a few KB of
// search paths, so a longer one is damaged or was put there, and fails the build as a missing one does.
inline constexpr std::uintmax_t gameinfo_limit = std::uintmax_t{1} << 20;

// Builds a fresh layer for `home` from the installation at `cs2_folder`, under the home's downloads lock.
// `plugin_override`: a folder laid out like a release folder whose files replace the release's in the layer.
base::Result<void, HomeError> build_game_layer(Layer layer, const std::filesystem::path& cs2_folder,
    const std::filesystem::path& home, const std::optional<std::filesystem::path>& plugin_override = std::nullopt);

// The home's game layer folder: the one <home>/game-at names when it is a link folder of this home, else <home>/game.
std::filesystem::path game_dir(const std::filesystem::path& home);

// A layer beside the installation, used when hard links cannot reach the installation's volume from the home:
// <Steam library or the folder above the installation>/tolvo/<link name>/game, named in <home>/game-at.
// The link name: the home's folder name, "-", and the 64-bit FNV-1a hash of its key in 16 lower-case hex digits; the
// key is the absolute home with "/" written "\" and trailing "\" removed. None for a home without a folder name.
std::optional<std::string> link_folder_name(const std::filesystem::path& home);
// The layer <home>/game-at names, when the file is small, readable text and names this home's link folder without a
// link above it.
std::optional<std::filesystem::path> game_at_target(const std::filesystem::path& home);
// Whether a hard link to `file` can be made in `folder` (tried with a probe name and removed again).
bool can_hard_link(const std::filesystem::path& file, const std::filesystem::path& folder);
using HardLinkProbe = bool (*)(const std::filesystem::path& file, const std::filesystem::path& folder);
// Where a new layer goes for the absolute installation and home: <home>/game when hard links reach the installation
// from the home, else the link folder beside the installation (made here); none when there is no usable place.
std::optional<std::filesystem::path> choose_game_layer(Layer layer, const std::filesystem::path& cs2_folder,
    const std::filesystem::path& home, HardLinkProbe probe = can_hard_link);

// The server program below a layer ("bin/linuxsteamrt64/cs2" on Linux, "bin/win64/cs2.exe" otherwise): while a
// server runs from a layer its program cannot be opened for writing, which tells a layer in use from a stale one.
std::filesystem::path program_probe(Layer layer);

// Removes the home's layer, its crash dumps first moved to <home>/crashes; with a probe as clear_game_layer does.
base::Result<void, base::IoError> drop_game_layer(
    const std::filesystem::path& home, const std::optional<std::filesystem::path>& probe = std::nullopt);
// Removes a layer folder and old layers beside it ("game.old-*"), rescuing crash dumps into `crashes` when given.
// With a probe: a layer whose program cannot be opened for writing is in use and stays (the error EBUSY); a layer
// that cannot be removed is moved aside as "game.old-<pid>-<n>" for a later clear; old layers that cannot be removed
// are passed over.
base::Result<void, base::IoError> clear_game_layer(const std::filesystem::path& layer,
    const std::optional<std::filesystem::path>& probe, const std::optional<std::filesystem::path>& crashes);
// The first free aside name next to a layer: "game.old-" + this process's id + "-" + 0 to 999; nothing when the
// layer has no folder above it or all 1000 are taken.
std::optional<std::filesystem::path> aside_name(const std::filesystem::path& layer);
// Removes a path without following links: a link goes as itself, a folder with everything below it.
base::Result<void, base::IoError> remove_tree(const std::filesystem::path& path);
// Moves the crash dumps of the home's layer to <home>/crashes.
void rescue_crash_dumps(const std::filesystem::path& home);

// Whether gameinfo.gi already searches csgo/addons/metamod.
bool has_metamod_line(std::string_view text);
// The text with the Metamod search line after the low-violence line; nothing when there is no such line.
std::optional<std::string> insert_metamod_line(std::string_view text);

} // namespace local_server::play
