/*
 * Turns the pack cache into JSON text and back, keeps it on disk, and tells whether a remembered
 * entry still fits its pack. Reading is built from the inside out: each record table names its
 * members with their readers, and a small wrapper function makes one table usable as the element
 * reader of the next. Writing is done by hand through a json::Writer, so a changed member has to
 * be changed on both sides. Loading folds every failure into an empty cache, while storing reports
 * its failure. pack_stamp makes the numbers that is_current later compares.
 */
#include "tolvo-editor/services/files/training_map_cache.h"

#include "tolvo-editor/services/files/folders.h"

#include "base/file.h"
#include "base/json/enum_reader.h"
#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/utf8.h"

#include <array>
#include <chrono>
#include <limits>
#include <system_error>

namespace {

using base::json::RawError;
using base::json::RawValue;
using editor::training_maps::Cache;
using editor::training_maps::Entry;
using editor::training_maps::MapSummary;
using editor::training_maps::Outcome;
using editor::training_maps::Summary;
namespace json = base::json;

// A list element lacking one of the required members fails the whole parse, and load_cache then
// starts over with an empty cache.
constexpr json::Record<MapSummary, 4> map_summary_record{"MapSummary", {
    json::required<&MapSummary::map, json::read_text>("map"),
    json::optional<&MapSummary::guess, json::read_text>("guess"),
    json::required<&MapSummary::zeduvas, json::read_u64>("zeduvas"),
    json::required<&MapSummary::spawns, json::read_u64>("spawns"),
}};

base::Result<MapSummary, RawError> read_map_summary(const RawValue& value)
{
    return map_summary_record.read(value);
}

base::Result<std::vector<MapSummary>, RawError> read_map_summaries(const RawValue& value)
{
    return json::read_list(value, read_map_summary);
}

constexpr json::Record<Summary, 1> summary_record{"Summary", {
    json::required<&Summary::maps, read_map_summaries>("maps"),
}};

base::Result<Summary, RawError> read_summary(const RawValue& value)
{
    return summary_record.read(value);
}

// The order counts: read_outcome takes index 0 as the summary and the other index as the error
// text.
constexpr std::array<json::EnumVariant, 2> outcome_variants = {{{"Ok", true}, {"Err", true}}};

base::Result<Outcome, RawError> read_outcome(const RawValue& value)
{
    auto choice = TRY(json::visit_enum_value(value, outcome_variants));
    if (choice.variant == 0)
        return Outcome(TRY(json::read_enum_content(choice, read_summary)));
    return Outcome(TRY(json::read_enum_content(choice, json::read_text)));
}

base::Result<std::filesystem::path, RawError> read_path(const RawValue& value)
{
    return std::filesystem::path(TRY(json::read_text(value)));
}

constexpr json::Record<Entry, 4> entry_record{"Entry", {
    json::required<&Entry::pack, read_path>("pack"),
    json::required<&Entry::size, json::read_u64>("size"),
    json::required<&Entry::modified, json::read_u64>("modified"),
    json::required<&Entry::found, read_outcome>("found"),
}};

base::Result<Entry, RawError> read_entry(const RawValue& value)
{
    return entry_record.read(value);
}

base::Result<std::vector<Entry>, RawError> read_entries(const RawValue& value)
{
    return json::read_list(value, read_entry);
}

// Version and editor are only read here, not judged, so parse_cache accepts another version's text
// as long as its shape fits; load_cache does the comparing.
constexpr json::Record<Cache, 3> cache_record{"Cache", {
    json::required<&Cache::version, json::read_int<std::uint32_t>>("version"),
    json::required<&Cache::editor, json::read_text>("editor"),
    json::required<&Cache::entries, read_entries>("entries"),
}};

void write_summary(json::Writer& out, const Summary& summary)
{
    out.begin_object().key("maps").begin_array();
    for (const MapSummary& map : summary.maps) {
        out.begin_object().key("map").string(map.map).key("guess");
        // An absent guess is written as null, so the member is in the file either way.
        if (map.guess)
            out.string(*map.guess);
        else
            out.null();
        out.key("zeduvas").integer(map.zeduvas).key("spawns").integer(map.spawns).end_object();
    }
    out.end_array().end_object();
}

// The parts of a path as text, whichever of "/" and "\" separates them; a leading separator is a part of its own,
// so an absolute path never equals a relative one.
std::vector<std::string_view> parts(std::string_view text)
{
    // The views point into the caller's text, which must outlive them. "/a//b/" gives "/", "a",
    // "b": the empty pieces between doubled separators and after the last one are dropped below.
    std::vector<std::string_view> out;
    if (!text.empty() && (text.front() == '/' || text.front() == '\\'))
        out.emplace_back("/");
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(start, end - start);
        // A "." counts only as the very first part, so "a/./b" equals "a/b" while "./a" differs
        // from "a". A ".." is kept like a name and not resolved.
        if (!part.empty() && !(part == "." && !out.empty()))
            out.push_back(part);
        start = end + 1;
    }
    return out;
}

} // namespace

base::Result<Cache, json::ParseError> editor::training_maps::parse_cache(std::string_view text)
{
    return json::from_text(text, {.duplicates = json::DuplicateNames::allow},
                           [](const RawValue& root) { return cache_record.read(root); });
}

std::string editor::training_maps::to_string(const CacheError& error)
{
    // Each alternative of CacheError must have a to_string() of its own; one without it would not
    // compile here.
    return std::visit([](const auto& e) { return e.to_string(); }, error);
}

base::Result<std::string, editor::training_maps::CacheError> editor::training_maps::cache_text(const Cache& cache)
{
    json::Writer out({.layout = json::Layout::pretty});
    out.begin_object().key("version").integer(cache.version).key("editor").string(cache.editor);
    out.key("entries").begin_array();
    for (const Entry& entry : cache.entries) {
        const std::string pack = entry.pack.string();
        // One pack path that is not UTF-8 refuses the text of the whole cache, not just its entry.
        if (!base::is_valid_utf8(pack))
            return base::unexpected(InvalidPath{});
        out.begin_object().key("pack").string(pack);
        out.key("size").integer(entry.size).key("modified").integer(entry.modified);
        out.key("found").begin_object();
        if (const auto* summary = std::get_if<Summary>(&entry.found)) {
            out.key("Ok");
            write_summary(out, *summary);
        } else {
            out.key("Err").string(std::get<std::string>(entry.found));
        }
        out.end_object().end_object();
    }
    out.end_array().end_object();
    // finish() consumes the writer; its error becomes the WriteError alternative of CacheError.
    return TRY(std::move(out).finish());
}

Cache editor::training_maps::load_cache(const std::filesystem::path& file)
{
    auto text = base::read_file(file, settings::cache_file_limit);
    if (!text)
        return {};
    auto cache = parse_cache(*text);
    // The parse result is tested first, since the members may be touched only when there is a
    // value. The default Cache returned on a mismatch already carries the current version and
    // editor, so it can be filled and stored as it is.
    if (!cache || cache->version != cache_version || cache->editor != cache_editor)
        return {};
    return std::move(*cache);
}

base::Result<void, editor::training_maps::CacheError> editor::training_maps::store_cache(
    const std::filesystem::path& file, const Cache& cache)
{
    // A bare file name has no folder to create. A folder that exists already is not an error.
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec)
            return base::unexpected(base::IoError{"create", file.parent_path(), ec});
    }
    // The text is complete before the file is touched, so a cache that has no text leaves the old
    // file alone.
    std::string text = TRY(cache_text(cache));
    TRY(settings::write_cache_file(file, text));
    return {};
}

bool editor::training_maps::same_path(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const std::string& left = a.native();
    const std::string& right = b.native();
    // Identical text skips the splitting. The comparison is purely textual: case counts, and links
    // are not followed.
    return left == right || parts(left) == parts(right);
}

bool editor::training_maps::is_current(const Entry& entry, const std::filesystem::path& pack, std::uint64_t size,
                                       std::uint64_t modified)
{
    // Equality rather than "newer than": a pack replaced by a copy with an older date counts as
    // changed too.
    return entry.size == size && entry.modified == modified && same_path(entry.pack, pack);
}

base::Result<editor::training_maps::PackStamp, base::IoError> editor::training_maps::pack_stamp(
    std::span<const std::filesystem::path> files)
{
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    PackStamp stamp;
    for (const std::filesystem::path& file : files) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec)
            return base::unexpected(base::IoError{"look at", file, ec});
        const auto written = std::filesystem::last_write_time(file, ec);
        if (ec)
            return base::unexpected(base::IoError{"look at", file, ec});
        // Compares before adding, because the sum itself would wrap. With 5 left below the maximum
        // and a file of 10 bytes, 10 > 5 holds and the total stays at the maximum. No files at all
        // give a stamp of two zeros.
        stamp.size = size > most - stamp.size ? most : stamp.size + size;
        // The file clock may count from another epoch, so the time is converted to the system
        // clock, which counts from 1970.
        const auto since_1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::file_clock::to_sys(written).time_since_epoch());
        // A time before 1970 has no place on the stamp's scale: such a package is read each time, never cached.
        // Any later nanosecond count of 64 signed bits fits the unsigned stamp.
        if (since_1970.count() < 0)
            return base::unexpected(base::IoError{"date", file, std::make_error_code(std::errc::value_too_large)});
        stamp.modified = std::max(stamp.modified, static_cast<std::uint64_t>(since_1970.count()));
    }
    return stamp;
}
