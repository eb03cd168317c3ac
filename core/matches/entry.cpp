/*
 * Two kinds of work on the index's records meet here. Constant member tables turn a parsed JSON
 * value into a record, and the readers at the end hand their value to such a table; the entry's
 * table calls the demo file and state readers for its nested members. Records already in memory
 * are measured instead: digested member by member, or their texts sized as JSON would write them
 * and held against the limits. Nothing is kept between calls.
 */
#include "core/matches/entry.h"

#include "base/json/enum_reader.h"
#include "base/json/readers.h"
#include "base/json/record.h"
#include "base/json/string_readers.h"
#include "base/run_digest.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

using namespace base::json;
using matches::DemoFile;
using matches::Entry;
using matches::SourceGone;

// The names carry no numbers and pair with State by position: State::ready is 2 and takes the
// third name. Reordering either list alone would change what a stored state means, for reading and
// writing alike.
constexpr EnumVariant state_names[] = {{"queued"}, {"reading"}, {"ready"}, {"failed"}};

constexpr auto read_u32 = read_whole_number<std::uint32_t>;
constexpr auto read_u64_value = read_whole_number<std::uint64_t>;

base::Result<std::array<std::uint32_t, 2>, RawError> read_score(const RawValue& value)
{
    return read_fixed_array<2>(value, read_u32);
}

// All four members are required, so the defaults in DemoFile do not stand in for a missing "gone".
// The order counts as well, because the array form has no names: ["/a.dem", true, 5, false] is
// path, ours, bytes, gone.
constexpr Record<DemoFile, 4> demo_file_record{"DemoFile",
                                               {
                                                   required<&DemoFile::path, read_text>("path"),
                                                   required<&DemoFile::ours, read_bool>("ours"),
                                                   required<&DemoFile::bytes, read_u64_value>("bytes"),
                                                   required<&DemoFile::gone, read_bool>("gone"),
                                               },
                                               {.array_form = ArrayForm::accepted}};

constexpr Record<SourceGone, 3> source_gone_record{
    "SourceGone",
    {
        required<&SourceGone::source, replay::read_wire_enum<replay::Source>>("source"),
        required<&SourceGone::source_match_id, read_text>("source_match_id"),
        required<&SourceGone::at, read_timestamp>("at"),
    },
    {.array_form = ArrayForm::accepted}};

// Members in the order the library writes them, which is also the order of the array form.
constexpr Record<Entry, 20> entry_record{"Entry",
                                         {
                                             required<&Entry::id, read_text>("id"),
                                             defaulted<&Entry::name, read_text>("name"),
                                             required<&Entry::source, replay::read_wire_enum<replay::Source>>("source"),
                                             optional<&Entry::source_match_id, read_text>("source_match_id"),
                                             optional<&Entry::map, read_text>("map"),
                                             required<&Entry::added_at, read_timestamp>("added_at"),
                                             required<&Entry::file_time, read_timestamp>("file_time"),
                                             required<&Entry::demo, matches::read_demo_file>("demo"),
                                             required<&Entry::state, matches::read_state>("state"),
                                             optional<&Entry::error, read_text>("error"),
                                             optional<&Entry::reader, read_u32>("reader"),
                                             defaulted<&Entry::attempts, read_u32>("attempts"),
                                             optional<&Entry::read_for, read_u64_value>("read_for"),
                                             defaulted<&Entry::mine, read_bool>("mine"),
                                             optional<&Entry::won, read_bool>("won"),
                                             optional<&Entry::score, read_score>("score"),
                                             optional<&Entry::rounds, read_u32>("rounds"),
                                             optional<&Entry::kills, read_u32>("kills"),
                                             optional<&Entry::deaths, read_u32>("deaths"),
                                             optional<&Entry::assists, read_u32>("assists"),
                                         },
                                         {.array_form = ArrayForm::accepted}};

} // namespace

namespace {

// The entry's members one after another, digested whole by the run's keyed digest: an entry's bytes come from
// outside (a demo's name, a map), and a plain mix let chosen bytes meet the digest of the entry they were to replace.
class Digest {
public:
    void bytes(std::string_view text) { stream_.text(text); }
    void number(std::uint64_t value) { stream_.number(value); }
    void flag(bool value) { stream_.flag(value); }
    // The flag goes in first so that an absent value differs from a zero, and so that neighbours
    // cannot trade places: kills 5 without deaths gives true, 5, false, while deaths 5 without
    // kills gives false, true, 5.
    template <typename T> void maybe(const std::optional<T>& value)
    {
        flag(value.has_value());
        if (value) {
            if constexpr (std::is_same_v<T, std::string>)
                bytes(*value);
            else
                number(static_cast<std::uint64_t>(*value));
        }
    }
    // Whole seconds and the fraction go in as two numbers, so times within the same second still
    // differ. A negative count wraps in the cast, -1 becoming 18446744073709551615, which keeps
    // distinct times distinct.
    void time(const base::Timestamp& at)
    {
        number(static_cast<std::uint64_t>(at.seconds().time_since_epoch().count()));
        number(static_cast<std::uint64_t>(at.subsecond().count()));
    }
    matches::EntryDigest finish()
    {
        const base::RunDigest digest = stream_.finish();
        return {digest.low, digest.high};
    }

private:
    // Gathers what every call adds, so one Digest serves one entry.
    base::RunDigestStream stream_;
};

} // namespace

// The digest's key lasts for one run, so the result is for comparing within that run; kept on
// disk, it would not match the same entry after a restart.
matches::EntryDigest matches::digest_of(const Entry& entry)
{
    // Every member of Entry and of its DemoFile, in their order; a member added to either belongs here too (the
    // entry digest test changes each member in turn).
    static_assert(sizeof(Entry) == 368 && sizeof(DemoFile) == 56, "a member was added: digest it as well");
    Digest digest;
    digest.bytes(entry.id);
    digest.bytes(entry.name);
    digest.number(static_cast<std::uint64_t>(entry.source));
    digest.maybe(entry.source_match_id);
    digest.maybe(entry.map);
    digest.time(entry.added_at);
    digest.time(entry.file_time);
    digest.bytes(entry.demo.path);
    digest.flag(entry.demo.ours);
    digest.number(entry.demo.bytes);
    digest.flag(entry.demo.gone);
    digest.number(static_cast<std::uint64_t>(entry.state));
    digest.maybe(entry.error);
    digest.maybe(entry.reader);
    digest.number(entry.attempts);
    digest.maybe(entry.read_for);
    digest.flag(entry.mine);
    digest.maybe(entry.won);
    // An array cannot be cast to a number as `maybe` does, so the same pattern is written out: a
    // score of 13 to 9 goes in as true, 13, 9.
    digest.flag(entry.score.has_value());
    if (entry.score) {
        digest.number((*entry.score)[0]);
        digest.number((*entry.score)[1]);
    }
    digest.maybe(entry.rounds);
    digest.maybe(entry.kills);
    digest.maybe(entry.deaths);
    digest.maybe(entry.assists);
    return digest.finish();
}

// Keeps one half of the digest, so two ids may share a value, however rarely; a match here is not
// yet proof of the same id.
std::uint64_t matches::id_digest(std::string_view id)
{
    return base::run_digest(base::ByteView(id)).low;
}

std::string_view matches::wire_name(State state)
{
    return enum_name(state, std::span(state_names));
}

std::size_t matches::written_size(std::string_view text)
{
    // Starts with the two quotes, so an empty text measures 2 and an id of 32 digits measures 34,
    // exactly its limit.
    std::size_t size = 2;
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, fall below 0x20 and
        // count as 6 instead of 1.
        auto byte = static_cast<unsigned char>(c);
        // Must come before the range test: a newline is below 0x20 too and would count as 6 there,
        // though its short escape takes 2.
        if (byte == '"' || byte == '\\' || byte == '\b' || byte == '\f' || byte == '\n' || byte == '\r' || byte == '\t')
            size += 2;
        else if (byte < 0x20)
            size += 6; // \u00XX
        else
            size += 1;
    }
    return size;
}

namespace {

// An absent text fits any limit, and a text exactly at the limit still fits.
bool fits(const std::optional<std::string>& text, std::size_t most)
{
    return !text || matches::written_size(*text) <= most;
}

} // namespace

// Stops at the first text that is too long, in the order tested. A name of 318 plain bytes
// measures 320 and passes; make one of them a quote and it measures 321, giving "name". The views
// returned point at literals, so they outlive the entry.
std::optional<std::string_view> matches::text_over_limit(const Entry& entry)
{
    if (written_size(entry.id) > most_id_bytes)
        return "id";
    if (written_size(entry.name) > most_name_bytes)
        return "name";
    if (!fits(entry.source_match_id, most_source_match_id_bytes))
        return "source_match_id";
    if (!fits(entry.map, most_map_bytes))
        return "map";
    if (written_size(entry.demo.path) > most_path_bytes)
        return "demo.path";
    if (!fits(entry.error, most_error_bytes))
        return "error";
    return std::nullopt;
}

std::optional<std::string_view> matches::text_over_limit(const SourceGone& gone)
{
    if (written_size(gone.source_match_id) > most_source_match_id_bytes)
        return "source_match_id";
    return std::nullopt;
}

base::Result<matches::State, RawError> matches::read_state(const RawValue& value)
{
    return read_enum<State>(value, state_names);
}

// Also the reader of an entry's required "demo" member, so a failure here fails that whole entry.
base::Result<DemoFile, RawError> matches::read_demo_file(const RawValue& value)
{
    return demo_file_record.read(value);
}

base::Result<SourceGone, RawError> matches::read_source_gone(const RawValue& value)
{
    return source_gone_record.read(value);
}

// Does not call text_over_limit; a caller that needs the limits held asks for that itself. Members
// are not compared with one another either: a "failed" state without an "error" is taken, since
// the error is optional.
base::Result<Entry, RawError> matches::read_entry(const RawValue& value)
{
    return entry_record.read(value);
}
