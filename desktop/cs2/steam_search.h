#pragma once
// Where Steam keeps CS2 on this computer: the Steam folders of the home folder, their libraries (the Steam folder
// and those of steamapps/libraryfolders.vdf), CS2's app manifest in each library and the install it names, and the
// checks that make a folder a usable CS2 install. Nothing here fails: what cannot be read counts as absent.
#include "core/ports/cs2.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace desktop::cs2 {

// What Steam says of an install, from its library's app manifest.
enum class UpdateState : std::uint8_t { Installed = 0, Updating = 1, Undetermined = 2 };

// One CS2 install found in a Steam library.
struct Cs2Candidate {
    std::filesystem::path root;    // the install, as built from the library (not made canonical)
    std::filesystem::path library; // the Steam library that holds it
    UpdateState update_state = UpdateState::Undetermined;
};

// The places Steam lives below the home folder, in search order: ".steam/steam", ".steam/root",
// ".local/share/Steam", the Flatpak's and the Snap's data folders. None without a home folder.
std::vector<std::filesystem::path> steam_folders(const std::optional<std::filesystem::path>& home);

// The libraries of a Steam folder: the folder itself first, then those of its steamapps/libraryfolders.vdf that
// exist, each once. A library said not to hold CS2 is kept only when it has CS2's app manifest.
std::vector<std::filesystem::path> steam_libraries(const std::filesystem::path& steam);

// The state of CS2 in a library, from the StateFlags of steamapps/appmanifest_730.acf: installed when, of the bits
// 0xff0fa4, only 0x4 is set; undetermined when the manifest or the value cannot be read.
UpdateState cs2_update_state(const std::filesystem::path& library);

// Every install with CS2's packages and maps folder in the libraries of the Steam folders, each once (by canonical
// path), those Steam reports as installed first, each group in search order.
std::vector<Cs2Candidate> find_installs(const std::optional<std::filesystem::path>& home);

// The folder itself when it holds game/csgo/pak01_dir.vpk, the game/csgo/maps folder and the game program
// game/bin/linuxsteamrt64/cs2; else the first piece missing.
base::Result<std::filesystem::path, ports::FolderProblem> check_install(const std::filesystem::path& folder);

// True when any Steam folder holds a steamapps folder.
bool steam_present(const std::optional<std::filesystem::path>& home);

} // namespace desktop::cs2
