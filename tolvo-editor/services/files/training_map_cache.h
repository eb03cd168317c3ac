#pragma once
// training-maps.json: what the Workshop training-map scan learned about each pack it read, so that a pack is read
// again only when it changed. Records name their required members; unknown members are skipped.
#include "base/io_error.h"
#include "base/json/parse_error.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace editor::training_maps {

// The only version and editor a cache is written with and used at.
inline constexpr std::uint32_t cache_version = 1;
inline constexpr std::string_view cache_editor = "0.1.0";

struct MapSummary {
    std::string map;
    std::optional<std::string> guess; // the official map the pack's zeduvas seem thrown on
    std::uint64_t zeduvas = 0;
    std::uint64_t spawns = 0;
    bool operator==(const MapSummary&) const = default;
};

struct Summary {
    std::vector<MapSummary> maps;
    bool operator==(const Summary&) const = default;
};

// What reading a pack gave: its summary, or the error text of a failed read ({"Ok": ...} or {"Err": "..."}).
using Outcome = std::variant<Summary, std::string>;

struct Entry {
    std::filesystem::path pack;
    std::uint64_t size = 0; // total bytes of the pack's files
    std::uint64_t modified = 0; // latest modification among them, nanoseconds since 1970
    Outcome found;
    bool operator==(const Entry&) const = default;
};

struct Cache {
    std::uint32_t version = cache_version;
    std::string editor = std::string(cache_editor);
    std::vector<Entry> entries;
    bool operator==(const Cache&) const = default;
};

// The cache of a whole text; the reader's error, located.
base::Result<Cache, base::json::ParseError> parse_cache(std::string_view text);

// A pack path that is not UTF-8 text.
struct InvalidPath {
    std::string to_string() const { return "path contains invalid UTF-8 characters"; }
};
using CacheError = std::variant<InvalidPath, base::IoError, base::json::WriteError>;
std::string to_string(const CacheError& error);

// Indented by two spaces per level, members in order, no final line break.
base::Result<std::string, CacheError> cache_text(const Cache& cache);

// The file's cache when it reads and has this editor's version and editor text; else an empty current cache.
Cache load_cache(const std::filesystem::path& file);

// Creates the file's folder, writes the text to "training-maps.json.tmp" and renames it over the file. On failure
// the old file stays as it was.
base::Result<void, CacheError> store_cache(const std::filesystem::path& file, const Cache& cache);

// Paths compared part by part: "/" and "\" both separate, doubled and trailing separators do not count.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// What a pack's entry is compared with: the total size of its files and the latest modification among them.
struct PackStamp {
    std::uint64_t size = 0; // saturates at the largest 64-bit value
    std::uint64_t modified = 0; // nanoseconds since 1970
    bool operator==(const PackStamp&) const = default;
};

// The stamp of a pack's files; the error of the first file that cannot be looked at or was last changed before
// 1970 (a pack without a stamp is read each time and never cached).
base::Result<PackStamp, base::IoError> pack_stamp(std::span<const std::filesystem::path> files);

// The entry still describes the pack: the same path, size and latest modification.
bool is_current(const Entry& entry, const std::filesystem::path& pack, std::uint64_t size, std::uint64_t modified);

} // namespace editor::training_maps
