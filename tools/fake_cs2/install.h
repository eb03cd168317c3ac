#pragma once
// Writes a fake CS2 install inside a fake Steam library, as the install search and the server's start read them:
// the library list and app manifest, the game's package with the maps' pictures, the maps, steam.inf, gameinfo.gi, the cfg folder, and game programs
// that start the stand-in; and the server plugin's add-on files, in a game folder or as an installed release.
#include "tools/fake_cs2/plugin_files.h"

#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace fake_cs2 {

// This program's own path.
std::filesystem::path this_program();

// The maps of the install: each has its package in game/csgo/maps, and its radar (de_mirage with a lower level),
// overview and artwork in the shared package game/csgo/pak01_dir.vpk.
inline constexpr const char* install_maps[] = { "de_dust2", "de_mirage", "de_inferno" };

// The game's build as game/csgo/steam.inf gives it.
inline constexpr const char* patch_version = "1.40.8.5";

// How the install's game/cs2.sh starts the stand-in.
enum class StartScript {
    exec,       // the script becomes the stand-in: the process started is the server
    background, // the stand-in is left running behind a script that ends at once, as the game's own script may
};

// Writes <steam>/steamapps (libraryfolders.vdf listing <steam> with CS2, appmanifest_730.acf ready to play) and the
// install <steam>/steamapps/common/Counter-Strike Global Offensive, whose game/cs2.sh (as `script` says) and
// game/bin/linuxsteamrt64/cs2 (always by exec) start `program` with their arguments, and Steam's client library
// <steam>/linux64/steamclient.so (a placeholder). Returns the install root.
base::Result<std::filesystem::path, base::IoError> make_steam_library(const std::filesystem::path& steam,
    const std::filesystem::path& program, StartScript script = StartScript::exec);

struct AddonRelease {
    AddonPlatform platform = AddonPlatform::Linux;
    std::string version = "1.0.0";
    std::uint32_t gamedata = 1;
    std::string channel = "nightly"; // the channel the release was built for
    std::string metamod = "2.0.0-git1300 dev"; // the loader build it needs
};

// The plugin's add-on files below a folder that holds "addons" (a game's csgo folder, or a release folder).
base::Result<void, base::IoError> write_addons(const std::filesystem::path& folder, const AddonRelease& release);

// An installed release in an addons root: addons/<version>-gd<revision> with the add-on files, and the release
// files "current" and "installed" naming it.
base::Result<void, base::IoError> write_addons_release(const std::filesystem::path& root, const AddonRelease& release);

} // namespace fake_cs2
