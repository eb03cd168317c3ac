#pragma once
// The Workshop maps the player subscribed to: listing the items of a Steam library, and reading one item's package
// into its maps with their entities, scripts and text files. Workshop packages are made by players: every read is
// bounded by a size limit and every decoder runs under a guard, and a problem with one file is a warning, not a
// failure of the package.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/discovery.h"
#include "cs2-assets/file_probe.h"
#include "cs2-assets/kv3/value.h"
#include "cs2-assets/map/entities.h"
#include "cs2-assets/vpk/package.h"

#include "base/result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assets::workshop {

struct WorkshopMap {
    std::string id;
    std::string title;
    std::filesystem::path path; // the item's package file
};

struct ScriptScan {
    std::string name;
    std::vector<std::string> strings;
    std::vector<std::array<double, 3>> positions;
};

struct TextFile {
    std::string name;
    std::string text;
};

struct WorkshopMapContent {
    std::string name;
    std::vector<map::Entity> entities;
    std::vector<ScriptScan> scripts;
    std::vector<TextFile> text_files;
    std::vector<std::string> warnings; // at most 101
};

inline constexpr std::uint64_t max_lump_bytes = 67108864;
// The values of one lump's KV3 block, each 32 bytes or more in memory: within what a block's values may take
// (`kv3::max_value_bytes`), with room for its texts.
inline constexpr std::uint64_t max_lump_values = 4194304;
inline constexpr std::uint64_t max_text_bytes = 33554432;
// An item's publish_data.txt, which Steam writes: its title, description (at most 8,000 characters) and tags.
inline constexpr std::uintmax_t max_publish_data_bytes = std::uintmax_t{1} << 20;
// The items of one library that are listed (those the folder lists first), and the entries of an item's folder that
// are looked at for its package when it has none under its number: a player subscribes to some hundreds of items,
// each folder holding a package with its archives.
inline constexpr std::size_t most_workshop_items = 10000;
inline constexpr std::size_t most_item_entries = 1024;
// The bytes of an item's title that are kept, cut before a character that would cross it; Steam takes titles of
// 128 characters.
inline constexpr std::size_t longest_workshop_title = 512;
// The error of a decoder that stopped inside its own work (an index out of range, an impossible state).
inline constexpr std::string_view malformed_message = "the file is malformed (its reader stopped on it)";

// The items of `library`, newest publish time first; never fails.
std::vector<WorkshopMap> list_workshop_maps(const FileProbe& probe, const std::filesystem::path& library);
// The installs' library folders, each once, in first-seen order.
std::vector<std::filesystem::path> unique_libraries(const std::vector<Cs2Install>& installs);
// Every map of the package that could be read, in map-name order.
base::Result<std::vector<WorkshopMapContent>, AssetError> read_workshop_map(const std::filesystem::path& path);

base::Result<std::optional<kv3::Value>, AssetError> read_data_value(const vpk::Package& package, std::string_view name);
std::vector<TextFile> read_text_files(const vpk::Package& package, std::string_view map, std::vector<std::string>& warnings);
std::vector<ScriptScan> read_scripts(const vpk::Package& package, std::vector<std::string>& warnings);
ScriptScan scan_script(std::string_view name, std::span<const std::uint8_t> bytes);
std::string longest_string(const kv3::Value& value);
std::string compiled_name(std::string_view name);
// A text file's bytes as text: UTF-16 or UTF-8 by its byte-order mark, invalid sequences replaced, control
// characters other than tab, line feed and carriage return removed.
std::string decode_text(std::span<const std::uint8_t> bytes);

} // namespace assets::workshop
