/*
 * Gathers the packages and loose folders that make up one map's files, and finds single files in
 * them by a normalised key. The packages opened first go into a set whose vector order is the
 * lookup order, so an earlier member hides the same key in a later one. A read checks the name,
 * turns it into its key, tries each package, and reaches the loose folders only when no package
 * holds the key and the key passes a stricter check. Failures come back as error values, while a
 * file that is nowhere is an empty optional. A caller's budget, when given, is charged before the
 * bytes are read.
 */
#include "cs2-assets/game_files.h"

#include "cs2-assets/discovery.h"

#include "base/ascii.h"
#include "base/file.h"

#include <fmt/format.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

using assets::asset_error;
using assets::AssetError;

// The path exists, links followed, and is a file.
bool is_file(const fs::path& path)
{
    // With an error code passed in, a failed lookup does not throw; it counts as "not a file", and
    // the callers move on.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Links are not followed, so a link to a missing target still counts as present and goes on to be
// opened, where is_file would pass over it.
bool present(const fs::path& path)
{
    std::error_code error;
    (void)fs::symlink_status(path, error);
    return !error;
}

// Compares in lower case only, which holds because is_loose_file_name refuses capitals before it
// asks. "com1" and "lpt9" match; "com0" and "com10" do not. The length test comes first so that
// stem[3] exists.
bool is_device_stem(std::string_view stem)
{
    for (std::string_view device : {"con", "prn", "aux", "nul"})
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' && stem[3] <= '9';
}

// Takes a file's stated size from the reader's room before room is made for its bytes.
base::Result<void, AssetError> take_stated(base::MemoryBudget& room, std::uint64_t stated)
{
    if (auto taken = room.charge(stated); !taken)
        return base::unexpected(assets::budget_error(taken.error()));
    return {};
}

} // namespace

base::Result<std::vector<assets::PackageHandle>, AssetError> assets::open_base_packages(const fs::path& game_folder)
{
    std::vector<PackageHandle> packages;
    for (const char* folder : {"csgo", "core"}) {
        fs::path path = game_folder / folder / "pak01_dir.vpk";
        if (!present(path))
            continue;
        auto package = vpk::open_package(path);
        if (!package)
            return base::unexpected(std::move(package.error()).with_context(fmt::format("opening {}", path.string())));
        packages.push_back(std::move(*package));
    }
    if (packages.empty())
        return base::unexpected(asset_error(fmt::format("no pak01_dir.vpk under {}", game_folder.string())));
    return packages;
}

base::Result<assets::GameFiles, AssetError> assets::open_game_files(const fs::path& game_folder, std::string_view map,
                                                                    PackageHandle map_package,
                                                                    const std::vector<PackageHandle>& base_packages)
{
    GameFiles files;
    if (map_package)
        files.packages.push_back(std::move(map_package));
    // An unsafe map name gives no path here, so the set is built without an addon rather than
    // failing.
    if (auto addon = addon_package_path(game_folder, map); addon && is_file(*addon)) {
        auto package = vpk::open_package(*addon);
        if (!package)
            return base::unexpected(std::move(package.error()).with_context(fmt::format("opening {}", addon->string())));
        files.packages.push_back(std::move(*package));
    }
    // Copies handles, not packages: sets built for several maps share the same open base packages.
    // They go in last so that the map's and the addon's files win.
    files.packages.insert(files.packages.end(), base_packages.begin(), base_packages.end());
    files.loose_folders = {game_folder / "csgo", game_folder / "core"};
    return files;
}

std::optional<fs::path> assets::game_map_package_path(const fs::path& game_folder, std::string_view map)
{
    if (!is_safe_game_name(map))
        return std::nullopt;
    return game_folder / "csgo" / "maps" / fmt::format("{}.vpk", map);
}

std::optional<fs::path> assets::addon_package_path(const fs::path& game_folder, std::string_view map)
{
    if (!is_safe_game_name(map))
        return std::nullopt;
    return game_folder / "csgo_community_addons" / std::string(map) / fmt::format("{}_dir.vpk", map);
}

// "Maps\Foo.vmdl" becomes "maps/foo.vmdl_c", while "notes.TXT" becomes "notes.txt". A key passed
// in again comes back unchanged, since the endings that are left alone are tested before the
// suffix is added.
std::string assets::game_file_key(std::string_view name)
{
    std::string key(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    key = base::ascii_lower(key);
    if (key.size() == 1)
        return key + "_c";
    if (key.ends_with("_c"))
        return key;
    if (key.size() < 4)
        return key + "_c";
    for (std::string_view plain : {".vpk", ".kv3", ".txt", ".nav"})
        if (key.ends_with(plain))
            return key;
    return key + "_c";
}

base::Result<std::optional<std::vector<std::uint8_t>>, AssetError> assets::read_game_file(const GameFiles& files,
                                                                                         std::string_view name,
                                                                                         std::uint64_t limit,
                                                                                         base::MemoryBudget* room)
{
    if (!is_safe_game_name(name))
        return base::unexpected(asset_error(fmt::format("refused a game file name that leaves the install: {}", name)));
    const std::string key = game_file_key(name);
    for (const auto& package : files.packages) {
        if (room != nullptr) {
            const auto stated = vpk::file_size(*package, key);
            if (!stated)
                continue;
            // A length past the limit is refused by the read below in its own words, before anything is taken.
            if (*stated <= limit) {
                TRY(take_stated(*room, *stated));
                // With a limit of 100 and a stated size of 30, 30 is charged and the read is then
                // held to 30, so it cannot return more than was paid for.
                limit = *stated;
            }
        }
        auto found = TRY(vpk::read_entry(*package, key, limit));
        if (found)
            return found;
    }
    // The key is tested, not the name as given, so capitals and backslashes do not rule a file
    // out. A name with a space can still be found in a package, but here it ends as not found, not
    // as an error.
    if (!is_loose_file_name(key))
        return std::optional<std::vector<std::uint8_t>>();
    for (const auto& folder : files.loose_folders) {
        fs::path path = folder / key;
        if (!is_file(path))
            continue;
        if (room != nullptr) {
            std::error_code error;
            const std::uintmax_t stated = fs::file_size(path, error);
            // A file that grows after this is read no further than its stated size and refused as too large.
            if (!error && stated <= limit) {
                TRY(take_stated(*room, stated));
                limit = stated;
            }
        }
        auto bytes = base::read_file(path, limit);
        if (!bytes)
            return base::unexpected(asset_error(bytes.error().to_string()));
        return std::optional(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    }
    return std::optional<std::vector<std::uint8_t>>();
}

base::Result<std::optional<assets::resource::Resource>, AssetError> assets::read_resource_context(const GameFiles& files,
                                                                                                 std::string_view name,
                                                                                                 base::MemoryBudget* room)
{
    // A failed read passes on as it is; only a parse failure gains the "parsing" context. The
    // charge to the room remains even when parsing fails.
    auto bytes = TRY(read_game_file(files, name, max_game_file_bytes, room));
    if (!bytes)
        return std::optional<resource::Resource>();
    auto parsed = resource::parse_resource(std::move(*bytes));
    if (!parsed)
        return base::unexpected(std::move(parsed.error()).with_context(fmt::format("parsing {}", name)));
    return std::optional(std::move(*parsed));
}

// Loose folders are not searched, so a file that read_game_file finds there can be absent from
// this list. The prefix and suffix are matched exactly, without the changes game_file_key makes,
// so a compiled file needs its "_c" in the suffix.
std::vector<std::string> assets::list_game_files(const GameFiles& files, std::string_view prefix, std::string_view suffix)
{
    std::vector<std::string> names;
    for (const auto& package : files.packages)
        for (const auto& [key, entry] : package->entries())
            if (key.starts_with(prefix) && key.ends_with(suffix))
                names.push_back(key);
    // The same name may come from several packages, and unique drops only neighbours, so the sort
    // has to come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool assets::is_loose_file_name(std::string_view key)
{
    if (key.empty())
        return false;
    // Leaving out ":" and "\" keeps drive letters and Windows separators out of the path joined to
    // the folder.
    for (char c : key) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/' || c == '_';
        if (!allowed)
            return false;
    }
    std::size_t at = 0;
    // The bound includes the key's length so that a trailing slash is seen: "a/" yields "a", then
    // an empty piece at 2, and is refused. A leading slash gives an empty first piece, which
    // matters because joining an absolute path would replace the folder.
    while (at <= key.size()) {
        std::size_t end = std::min(key.find('/', at), key.size());
        std::string_view piece = key.substr(at, end - at);
        if (piece.empty() || piece.find_first_not_of('.') == std::string_view::npos)
            return false;
        // The stem ends at the first dot, so "aux.vmat_c" is refused and "auxiliary.vmat_c" is
        // not.
        if (is_device_stem(piece.substr(0, piece.find('.'))))
            return false;
        at = end + 1;
    }
    return true;
}
