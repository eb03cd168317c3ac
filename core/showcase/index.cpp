/*
 * Reads, changes and writes the showcase cache's index. read_index loads the text under a size
 * limit, has parse_index check it strictly, then drops keys that name no entry folder; write_index
 * stores what index_json produces. Parsing accepts objects and also arrays that hold the member
 * values in order, while writing gives objects only. There is no locking here, so callers must not
 * change an index while it is being used elsewhere.
 */
#include "core/showcase/index.h"

#include "core/showcase/cache_folders.h"

#include "base/file.h"
#include "base/json/number.h"
#include "base/json/parse.h"
#include "base/json/writer.h"

#include <spdlog/spdlog.h>

#include <array>
#include <limits>

namespace {

using base::json::RawValue;

// Takes plain digits only, so 12.0 and 1e3 are refused; what names the member in the message.
base::Result<std::uint64_t, std::string> read_u64(const RawValue& value, std::string_view what)
{
    if (value.is_number() && !base::json::has_fraction_or_exponent(value.number_text()))
        if (auto number = base::json::unsigned_digits(value.number_text()))
            return *number;
    return base::unexpected("invalid value for `" + std::string(what) + "`, expected an unsigned 64-bit integer");
}

// Reads {"bytes":120,"shown":7} and [120,7] as the same entry. In the object form other members
// are skipped, but a repeated bytes or shown is refused, as it would be unclear which value holds.
base::Result<showcase::IndexEntry, std::string> read_entry(const RawValue& value)
{
    if (value.is_array()) {
        // The member values in their order; both are required.
        auto items = value.elements();
        if (items.size() != 2)
            return base::unexpected(std::string("invalid length for an index entry, expected 2 values"));
        return showcase::IndexEntry{TRY(read_u64(items[0], "bytes")), TRY(read_u64(items[1], "shown"))};
    }
    if (!value.is_object())
        return base::unexpected(std::string("invalid type for an index entry, expected a map"));
    showcase::IndexEntry entry;
    bool has_bytes = false;
    bool has_shown = false;
    for (const auto& member : value.members()) {
        if (member.name() == "bytes") {
            if (has_bytes)
                return base::unexpected(std::string("duplicate field `bytes`"));
            entry.bytes = TRY(read_u64(member.value, "bytes"));
            has_bytes = true;
        } else if (member.name() == "shown") {
            if (has_shown)
                return base::unexpected(std::string("duplicate field `shown`"));
            entry.shown = TRY(read_u64(member.value, "shown"));
            has_shown = true;
        }
    }
    if (!has_bytes)
        return base::unexpected(std::string("missing field `bytes`"));
    if (!has_shown)
        return base::unexpected(std::string("missing field `shown`"));
    return entry;
}

// One item that does not read refuses the whole map. A repeated key is not an error here, unlike a
// repeated field: the later item replaces the earlier.
template <typename T, typename Read>
base::Result<std::map<std::string, T>, std::string> read_map(const RawValue& value, std::string_view what, Read read)
{
    if (!value.is_object())
        return base::unexpected("invalid type for `" + std::string(what) + "`, expected a map");
    std::map<std::string, T> out;
    for (const auto& member : value.members()) {
        auto item = read(member.value);
        if (!item)
            return base::unexpected(item.error());
        out.insert_or_assign(std::string(member.name()), std::move(*item));
    }
    return out;
}

// reason_from_text finds only the reasons listed here. One that index_json writes but this list
// lacks would make parse_index refuse the whole index at the next read.
constexpr std::array<showcase::ShowcaseReason, 6> all_reasons{
    showcase::ShowcaseReason::no_install, showcase::ShowcaseReason::no_map,    showcase::ShowcaseReason::no_device,
    showcase::ShowcaseReason::refused,    showcase::ShowcaseReason::not_found, showcase::ShowcaseReason::failed,
};

} // namespace

// The parts add up as 64 + 11 + 32 + 11 + 39 + 4. The index's read limit is built on this length,
// so a change to the key's form has to be carried through there.
static_assert(showcase::longest_entry_key == 161, "build, \"r\" and ten digits, hash, revision, zeduva part, slashes");
// Three values an entry, one a failure: the index's reader takes them all.
static_assert((2 * showcase::most_index_entries) * 3 + showcase::most_failed_entries + 8 <= base::json::most_values);

// An entry already recorded only has its reason replaced. Without the contains test, recording it
// again in a full map would push out another entry for nothing.
void showcase::ShowcaseIndex::note_failed(const std::string& entry, ShowcaseReason reason)
{
    if (!failed.contains(entry) && failed.size() >= most_failed_entries)
        failed.erase(failed.begin());
    failed[entry] = reason;
}

// Raises seq from 41 to 42 and returns 42. At the largest value it stays put, since wrapping to 0
// would make the newest entry look like the least recently shown.
std::uint64_t showcase::ShowcaseIndex::new_stamp()
{
    if (seq != std::numeric_limits<std::uint64_t>::max())
        ++seq;
    return seq;
}

std::optional<showcase::ShowcaseReason> showcase::reason_from_text(std::string_view text)
{
    for (ShowcaseReason reason : all_reasons)
        if (to_text(reason) == text)
            return reason;
    return std::nullopt;
}

// Both root forms go through read_member, with slot 0 for entries, 1 for failed and 2 for seq. So
// [{},{},9] and {"seq":9} give the same index, and [] gives an empty one. The first error ends the
// parse, and the partly filled index is discarded.
base::Result<showcase::ShowcaseIndex, std::string> showcase::parse_index(std::string_view text)
{
    auto document = base::json::parse(text);
    if (!document)
        return base::unexpected(document.error().to_string());
    const RawValue& root = document->root();
    ShowcaseIndex index;
    auto read_member = [&index](int slot, const RawValue& value) -> base::Result<void, std::string> {
        if (slot == 0) {
            index.entries = TRY(read_map<IndexEntry>(value, "entries", read_entry));
        } else if (slot == 1) {
            index.failed = TRY(read_map<ShowcaseReason>(
                value, "failed", [](const RawValue& item) -> base::Result<ShowcaseReason, std::string> {
                    if (item.is_string())
                        if (auto reason = reason_from_text(item.string()))
                            return *reason;
                    return base::unexpected(std::string("unknown showcase reason"));
                }));
        } else {
            index.seq = TRY(read_u64(value, "seq"));
        }
        return {};
    };
    if (root.is_array()) {
        // The member values in their order (entries, failed, seq); the ones left out at the end take their
        // empty values.
        auto items = root.elements();
        if (items.size() > 3)
            return base::unexpected(std::string("invalid length for the index, expected at most 3 values"));
        for (std::size_t slot = 0; slot < items.size(); ++slot)
            TRY(read_member(static_cast<int>(slot), items[slot]));
        return index;
    }
    if (!root.is_object())
        return base::unexpected(std::string("invalid type for the index, expected a map"));
    bool seen[3] = {false, false, false};
    for (const auto& member : root.members()) {
        std::string_view name = member.name();
        // Unknown names get -1 and are skipped before the duplicate check, which also keeps them
        // from indexing seen.
        int slot = name == "entries" ? 0 : name == "failed" ? 1 : name == "seq" ? 2 : -1;
        if (slot < 0)
            continue;
        if (seen[slot])
            return base::unexpected("duplicate field `" + std::string(name) + "`");
        seen[slot] = true;
        TRY(read_member(slot, member.value));
    }
    return index;
}

// The maps are ordered by key, so equal indexes give the same text, and parse_index reads it back.
std::string showcase::index_json(const ShowcaseIndex& index)
{
    base::json::Writer writer;
    writer.begin_object().key("entries").begin_object();
    for (const auto& [key, entry] : index.entries)
        writer.key(key).begin_object().key("bytes").integer(entry.bytes).key("shown").integer(entry.shown).end_object();
    writer.end_object().key("failed").begin_object();
    for (const auto& [key, reason] : index.failed)
        writer.key(key).string(to_text(reason));
    writer.end_object().key("seq").integer(index.seq).end_object();
    // Keys come from the index's own folders and readers, so they are text; a failure cannot happen here.
    auto text = std::move(writer).finish();
    return text ? *text : std::string(R"({"entries":{},"failed":{},"seq":0})");
}

base::Result<showcase::ShowcaseIndex, std::string> showcase::cache::read_index(const std::filesystem::path& root)
{
    // The limit comes to 110000 members of 225 bytes plus 64, which is 24750064 bytes; a longer
    // file is not parsed.
    auto text = base::read_file(root / "index.json", index_file_limit);
    if (!text)
        return base::unexpected(text.error().to_string());
    auto index = TRY(parse_index(*text));
    // A key that names no entry folder (written by hand, or by an older layout) would reach the trim and the
    // answers as a path; it goes silently, the rest of the index stays.
    std::erase_if(index.entries, [](const auto& item) { return !is_entry_key(item.first); });
    // Filtering follows parsing, so a member with a bad key must still have a valid value, or the
    // whole index is refused.
    std::erase_if(index.failed, [](const auto& item) { return !is_entry_key(item.first); });
    return index;
}

// The caller is not told of a failure, so the index in memory may be ahead of the file until a
// later write succeeds.
void showcase::cache::write_index(const ShowcaseIndex& index, const std::filesystem::path& root)
{
    auto written = write_file_atomically(root / "index.json", index_json(index));
    if (!written)
        spdlog::warn("showcase.index: the showcase's index could not be written error={}",
                     written.error().to_string());
}
