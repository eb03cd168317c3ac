/*
 * Turns the training filters cache into JSON text and back, and loads and saves it as a file.
 * Loading runs from a size-limited read through the parser to a version check, and a failure at
 * any of these steps gives no cache rather than an error. Saving makes the folders, builds the
 * whole text and then hands it to write_cache_file, passing the first error back.
 */
#include "tolvo-editor/services/files/cached_filters.h"

#include "tolvo-editor/services/files/folders.h"

#include "base/file.h"
#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

using base::json::RawError;
using base::json::RawValue;
using editor::CachedFilters;
namespace json = base::json;

// Gives the contract's own reader the plain one-argument shape the record below takes; the
// type_identity argument only tells read_json which type to read.
base::Result<contract::TrainingFilters, RawError> read_filters(const RawValue& value)
{
    return contract::read_json(value, std::type_identity<contract::TrainingFilters>());
}

constexpr json::Record<CachedFilters, 3> cached_filters_record{"CachedFilters", {
    json::required<&CachedFilters::version, json::read_int<std::uint32_t>>("version"),
    json::optional<&CachedFilters::etag, json::read_text>("etag"),
    json::required<&CachedFilters::filters, read_filters>("filters"),
}};

// The writer must stand inside an open object, since this adds a key and its array there. An empty
// list still gives its key, with an empty array.
void labels(json::Writer& out, std::string_view name, const std::vector<contract::DictionaryLabel>& list)
{
    out.key(name).begin_array();
    for (const contract::DictionaryLabel& entry : list)
        out.begin_object().key("key").string(entry.key).key("label").string(entry.label).end_object();
    out.end_array();
}

} // namespace

base::Result<CachedFilters, json::ParseError> editor::settings::parse_cached_filters(std::string_view text)
{
    return json::from_text(text, {.duplicates = json::DuplicateNames::allow},
                           [](const RawValue& root) { return cached_filters_record.read(root); });
}

base::Result<std::string, json::WriteError> editor::settings::cached_filters_text(const CachedFilters& cache)
{
    json::Writer out({.layout = json::Layout::pretty});
    out.begin_object().key("version").integer(cache.version).key("etag");
    // A cache without an etag gets an explicit null, so the key stands in every text.
    if (cache.etag)
        out.string(*cache.etag);
    else
        out.null();
    out.key("filters").begin_object().key("maps").begin_array();
    for (const contract::MapFilter& map : cache.filters.maps) {
        out.begin_object();
        out.key("id").string(map.id).key("label").string(map.label);
        out.key("official_sets").integer(map.official_sets);
        out.key("community_sets").integer(map.community_sets);
        out.key("zeduvas").integer(map.zeduvas);
        out.end_object();
    }
    out.end_array();
    labels(out, "categories", cache.filters.categories);
    labels(out, "tags", cache.filters.tags);
    labels(out, "grenades", cache.filters.grenades);
    labels(out, "techniques", cache.filters.techniques);
    out.key("blocked").begin_array();
    for (const std::string& blocked : cache.filters.blocked)
        out.string(blocked);
    // Closes, in this order, the blocked array, the filters object and the root object.
    out.end_array().end_object().end_object();
    return std::move(out).finish();
}

std::optional<CachedFilters> editor::settings::load_cached_filters(const std::filesystem::path& file)
{
    auto text = base::read_file(file, cache_file_limit);
    if (!text)
        return std::nullopt;
    auto cache = parse_cached_filters(*text);
    // The parser lets any version through, so the check belongs here: a well-formed file with
    // version 2 parses and is then dropped.
    if (!cache || cache->version != 1)
        return std::nullopt;
    return std::move(*cache);
}

base::Result<void, editor::settings::FileError> editor::settings::save_cached_filters(
    const std::filesystem::path& file, const CachedFilters& cache)
{
    // A bare file name has no parent path, so there is no folder to make. Folders that already
    // exist are no error.
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec)
            return base::unexpected(base::IoError{"create", file.parent_path(), ec});
    }
    // The text is complete before the file is touched, so a member that cannot be written costs
    // nothing already on disk.
    std::string text = TRY(cached_filters_text(cache));
    TRY(write_cache_file(file, text));
    return {};
}
