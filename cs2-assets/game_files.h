#pragma once
// The game file set of one map load: the map's package, its community addon package, the install's csgo and core
// packages, then the loose folders game/csgo and game/core, looked up in that order by game file name.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/resource/resource.h"
#include "cs2-assets/vpk/package.h"

#include "base/memory_budget.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

using PackageHandle = std::shared_ptr<const vpk::Package>;

struct GameFiles {
    std::vector<PackageHandle> packages; // in lookup order
    std::vector<std::filesystem::path> loose_folders;
};

// The install's csgo and core directory packages, csgo first; a missing one is skipped. Fails when neither exists
// or one cannot be opened (context: "opening <path>").
base::Result<std::vector<PackageHandle>, AssetError> open_base_packages(const std::filesystem::path& game_folder);

// The set of one map: its package (when given), its addon package (when there is one), then the base packages.
// Fails when an addon package exists but cannot be opened.
base::Result<GameFiles, AssetError> open_game_files(const std::filesystem::path& game_folder, std::string_view map,
                                                    PackageHandle map_package,
                                                    const std::vector<PackageHandle>& base_packages);

// game/csgo/maps/<map>.vpk and game/csgo_community_addons/<map>/<map>_dir.vpk; nothing for an unsafe name.
std::optional<std::filesystem::path> game_map_package_path(const std::filesystem::path& game_folder, std::string_view map);
std::optional<std::filesystem::path> addon_package_path(const std::filesystem::path& game_folder, std::string_view map);

// The key a game file name is looked up under: "\" made "/", ASCII letters lowered, and "_c" added where compiled
// resources carry it.
std::string game_file_key(std::string_view name);

// The most read of one game file, from a package or from a loose folder: a compiled resource, none of whose readers
// takes more than the 512 MiB of a texture's levels.
inline constexpr std::uint64_t max_game_file_bytes = std::uint64_t{512} << 20;

// The file's bytes from the first member of the set that holds it; nothing when none does. Fails on a name that
// leaves the install and on a read error of a member (which ends the lookup). A file longer than `limit` fails it
// before any room is made for it: a package's by the length its directory states ("the VPK entry <name> is <n>
// bytes, over the limit of <limit>"), a loose one by its size ("could not read <path>: File too large"). A caller
// that reads a kind of file of its own (an overview text) names the most that kind holds.
// With `room`, the size the member states for the file is taken from that budget before any room is made for it,
// and the read is held to that size; a refusal fails with the budget's text. What was taken stays taken: the room's
// owner gives it back when it lets the bytes go.
base::Result<std::optional<std::vector<std::uint8_t>>, AssetError>
read_game_file(const GameFiles& files, std::string_view name, std::uint64_t limit = max_game_file_bytes,
               base::MemoryBudget* room = nullptr);

// The file as a compiled resource; nothing when it is missing. A damaged resource fails with the context line
// "parsing <name>". With `room`, its bytes are taken from that budget as read_game_file takes them.
base::Result<std::optional<resource::Resource>, AssetError> read_resource_context(const GameFiles& files,
                                                                                 std::string_view name,
                                                                                 base::MemoryBudget* room = nullptr);

// The entry names of the set's packages that start with `prefix` and end with `suffix`, sorted, each once.
std::vector<std::string> list_game_files(const GameFiles& files, std::string_view prefix, std::string_view suffix);

// A key that may be read from the loose folders: lower-case letters, digits, "-", ".", "/", "_" only, no empty or
// all-dot piece and no device name of Windows as a piece's stem.
bool is_loose_file_name(std::string_view key);

} // namespace assets
