#pragma once
// Finding CS2 on the computer: the Steam folders of the host, their library folders, CS2's app manifest and install
// folder in each library, the rule that makes a folder an install root, and the fixed layout below a root. Nothing
// here fails: what cannot be read or found is skipped, giving an absent value or a shorter list.
#include "cs2-assets/file_probe.h"
#include "cs2-assets/vdf.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// The host whose usual Steam places the search looks at.
enum class HostKind : std::uint8_t { Windows, Linux, Mac };

// What the app manifest says of an install.
struct ManifestState {
    std::uint32_t state_flags = 0;
    // Steam downloads, updates or checks it: of the bits 0xff0fa4, some other than 0x4 is set, or 0x4 is not.
    bool busy = false;
};

// One install found by the search.
struct Cs2Install {
    std::filesystem::path game_root; // as built from the library folder, not made canonical
    std::filesystem::path library;
    std::optional<ManifestState> manifest_state;
};

// The folder name an install has when its manifest gives none that can be used.
inline constexpr std::string_view default_install_folder = "Counter-Strike Global Offensive";

// The most the search reads of Steam's files, each what a real one holds many times over: a library list names
// each library with every app in it on a line of some 30 bytes (10,000 apps: 300 KB); an app manifest is some 2 KB.
inline constexpr std::uintmax_t max_library_list_bytes = std::uintmax_t{4} << 20;
inline constexpr std::uintmax_t max_app_manifest_bytes = std::uintmax_t{1} << 20;
// The most libraries a Steam folder's list names that the search takes, besides the Steam folder itself; Steam's own
// settings offer a few, and each one taken is compared with the others and searched for an install.
inline constexpr std::size_t most_steam_libraries = 256;
// The bytes of the install folder's name an app manifest gives ("installdir"): the longest name of a folder
// (NAME_MAX). A longer one names no folder, and the usual one is taken.
inline constexpr std::size_t longest_install_folder = 255;
// The most maps of an install's maps folder that are listed: the game ships some tens.
inline constexpr std::size_t most_listed_maps = 1024;
// The most entries of a folder of Wine prefixes or CrossOver bottles that are taken as places of a Steam folder.
inline constexpr std::size_t most_listed_prefixes = 256;

// A KeyValues file of Steam's, read whole through the probe when it holds at most `limit` bytes, and parsed; nothing
// when it is missing, refused by the probe, or holds more nodes than its size allows (logged with the reason), so
// that the search goes on without it.
std::optional<std::vector<VdfNode>> read_steam_file(const FileProbe& probe, const std::filesystem::path& file,
                                                   std::uintmax_t limit);

// The folder of HOME, else USERPROFILE, else nothing; used as it is.
std::optional<std::filesystem::path> home_dir();

// Paths as Steam's files and users write them: "/" and "\" both separate, repeated and trailing separators and "."
// parts do not count, a drive letter compares in any case, everything else byte for byte.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// The candidate Steam folders of the host, in search order, duplicates kept; none is tested for existence.
std::vector<std::filesystem::path> steam_roots(const FileProbe& probe, HostKind host,
                                               const std::optional<std::filesystem::path>& home, const EnvSource& env);

// The Steam folder first, then the libraries of its steamapps/libraryfolders.vdf, each once.
std::vector<std::filesystem::path> steam_libraries(const FileProbe& probe, const std::filesystem::path& steam);

// The parsed steamapps/appmanifest_730.acf of a library; nothing when it cannot be read.
std::optional<std::vector<VdfNode>> read_app_manifest(const FileProbe& probe, const std::filesystem::path& library);

// The install folder name the manifest gives, or default_install_folder when it gives none that stays inside the
// library.
std::string installdir_of(const FileProbe& probe, const std::filesystem::path& library);

// The manifest's StateFlags; nothing when the manifest, the key or a valid number is missing.
std::optional<ManifestState> manifest_state(const FileProbe& probe, const std::filesystem::path& library);

// library/steamapps/common/<install folder name>.
std::filesystem::path library_install_path(const FileProbe& probe, const std::filesystem::path& library);

// The folder holds game/csgo/pak01_dir.vpk as a file and game/csgo/maps as a folder.
bool is_install(const FileProbe& probe, const std::filesystem::path& folder);

// Every install in the libraries of the Steam folders, each once (by canonical path), those Steam reports as ready
// first, each group in search order.
std::vector<Cs2Install> find_install_records(const FileProbe& probe, HostKind host,
                                             const std::optional<std::filesystem::path>& home, const EnvSource& env);

// One install search that callers arriving together share: a caller that asks while a search runs waits for it and
// takes its installs, so that requests asking at once read Steam's files once and hold one search's memory (a
// library list of up to 4 MiB, its nodes up to 64 MiB) rather than one each. A caller asking after a search ended
// starts the next, so what it finds is never older than its asking. Every caller of one search must ask of the same
// files, host, home and environment.
class SharedInstallSearch {
public:
    std::vector<Cs2Install> find(const FileProbe& probe, HostKind host, const std::optional<std::filesystem::path>& home,
                                 const EnvSource& env);

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool running_ = false;
    std::uint64_t ended_count_ = 0; // searches ended, so that a waiter knows the one it waited for has
    // The installs of the last search; none when it failed, and its waiters search for themselves.
    std::shared_ptr<const std::vector<Cs2Install>> last_;
};

// The kind of system this program was built for.
constexpr HostKind this_host()
{
#if defined(_WIN32)
    return HostKind::Windows;
#elif defined(__APPLE__)
    return HostKind::Mac;
#else
    return HostKind::Linux;
#endif
}

// The game roots of find_install_records on the real files, for this computer's kind of system, from the process
// environment.
std::vector<std::filesystem::path> find_installs();

// The install root a folder stands for: the root itself, a folder inside it, the library or a Steam folder.
std::optional<std::filesystem::path> find_cs2(const FileProbe& probe, const std::filesystem::path& folder);
std::optional<std::filesystem::path> find_cs2(const std::filesystem::path& folder);

// root/game and root/game/csgo/maps.
std::filesystem::path game_folder(const std::filesystem::path& root);
std::filesystem::path maps_folder(const std::filesystem::path& root);

// The playable maps of an install, sorted by bytes; empty when the maps folder cannot be listed.
std::vector<std::string> list_maps(const std::filesystem::path& root);

// A map name the map list shows: a known mode prefix and none of the marks of menu and preview maps.
bool is_listed_map(std::string_view name);

// A name that stays inside the install when joined to one of its folders: no leading separator, no ":", no "..".
bool is_safe_game_name(std::string_view name);


} // namespace assets
