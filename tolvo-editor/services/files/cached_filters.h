#pragma once
// The editor's copy of the web service's training filters ("the dictionary"), so that a new session starts with the
// last known filters before the service answers. One file per release channel in the configuration folder.
#include "tolvo-editor/services/files/folders.h"

#include "contract/training_filters.h"

#include "base/io_error.h"
#include "base/json/parse_error.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace editor {

struct CachedFilters {
    std::uint32_t version = 1; // the only version written and accepted
    std::optional<std::string> etag;
    contract::TrainingFilters filters;
    bool operator==(const CachedFilters&) const = default;
};

} // namespace editor

namespace editor::settings {

// The record of a whole text (any version); the reader's error, located.
base::Result<CachedFilters, base::json::ParseError> parse_cached_filters(std::string_view text);
// Indented by two spaces per level: version, etag, filters (maps, categories, tags, grenades, techniques, blocked).
base::Result<std::string, base::json::WriteError> cached_filters_text(const CachedFilters& cache);

// The cache of the file; nothing when it is missing, unreadable, refused or of another version than 1 (silently).
std::optional<CachedFilters> load_cached_filters(const std::filesystem::path& file);

// Creates the file's folders, writes the text to the file's "json.tmp" temporary and renames it over the file. The
// first failing step's error comes back; the old file stays as it was.
base::Result<void, FileError> save_cached_filters(const std::filesystem::path& file, const CachedFilters& cache);

} // namespace editor::settings
