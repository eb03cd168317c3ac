#pragma once
// The member readers that the web API's records share: identifiers, instants and dates in their text forms, texts
// and numbers by kind, coordinate triples, maps of message lists, and enumerations.
#include "contract/json_reading.h"
#include "base/date.h"
#include "base/json/enum_reader.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/readers.h"
#include "base/json/string_readers.h"
#include "base/result.h"
#include "base/time.h"
#include "base/uuid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace contract {

using base::json::RawError;
using base::json::RawValue;

using base::json::read_calendar_date;
using base::json::read_timestamp;
using base::json::read_uuid;

// Integers of the type's whole range, for members that a kind (below) does not hold to a range of its own.
base::Result<std::uint16_t, RawError> read_unsigned_16(const RawValue& value);
base::Result<std::int16_t, RawError> read_signed_16(const RawValue& value);
base::Result<std::int64_t, RawError> read_signed_64(const RawValue& value);


// The longest name the service gives an account ("A display name has 2 to 32 characters"), and a Steam name too,
// in characters (Unicode scalar values).
inline constexpr std::size_t most_name_characters = 32;

// A person's name (a display name, a Steam name): text, cut after most_name_characters with a warning that says how
// long it was, since it is shown on every page.
base::Result<std::string, RawError> read_person_name(const RawValue& value);

// A kind of text the service sends, by the name the log gives it ("title"), and the most characters (Unicode scalar
// values) kept of one: more than the service's own forms let anyone write, so that only a faulty or hostile answer
// is cut. Each is a row of LIMITS.md.
struct TextLimit {
    std::string_view name;
    std::size_t most = 0;
    // A text handed back as it came (a credential) is never cut, which would change what it says: past its most it
    // is refused.
    bool kept_whole = false;
};

namespace text_limits {

// What names one thing: an arena's, a set's, a course's or a ticket's title, a label, a heading.
inline constexpr TextLimit title{"title", 200};
// A few sentences: an arena's brief, a set's description, a notice's reason, a summary, a caption.
inline constexpr TextLimit description{"description", 4'000};
// A passage of a guide, lesson or FAQ, read as markdown: a paragraph, an answer, a step's text. As long as the
// markdown a whole page hands to its parser (content::max_page_markdown_bytes), so that a longer one still ends its
// page with the page's own note that it is too large.
inline constexpr TextLimit passage{"passage", 256 * 1024};
// An id, a slug, a Steam or match id: the arena format's own ids are cut at 128 too.
inline constexpr TextLimit identifier{"identifier", 128};
// A short fixed word of the service's: a map, a language, a version, a category, an invite or referral code.
inline constexpr TextLimit word{"word", 64};
// A web address: what browsers and servers take without trouble.
inline constexpr TextLimit address{"address", 2'048};
// An address the launcher follows or hands on rather than shows (a signed upload or download address, the sign-in page
// of a connection): a signed one runs past a couple of thousand characters, and one cut is of no use, so it is kept
// whole up to the longest request line servers commonly take twice over, and refused past it.
inline constexpr TextLimit followed_address{"followed address", 16 * 1024, true};
// A token the launcher hands back as it came (a session's, a game server's, a connection's state): kept whole up to
// the game server's token file (1 MiB), the largest file that holds one, and refused past it. The sign-in file's own
// limit, lower, refuses a longer session token with its message.
inline constexpr TextLimit token{"token", std::size_t{1} << 20, true};

} // namespace text_limits

// The longest address of mail there is (RFC 5321's path less its brackets).
inline constexpr std::size_t most_email_characters = 254;

namespace detail {

// Logs the first cut of a run of cuts of the kind with the text's length; counts the others.
void warn_text_cut(const TextLimit& limit, std::string_view text);
// Ends the runs of cuts, left-out texts and left-out details: each answer's are its own, counted once it has been
// read.
void end_text_runs();
// `text` cut to `limit.most` characters at a character boundary, its last kept one an ellipsis, with a warning; the
// text as it is when it has no more.
std::string cut_text(std::string_view text, const TextLimit& limit);
// `text` as it is when it has no more than `limit.most` characters, else the refusal that names its length.
base::Result<std::string, RawError> whole_text(std::string_view text, const TextLimit& limit);

} // namespace detail

// Text of the kind `Limit` names: past its most characters it is cut there, the last one kept "…", whole characters
// only, and a warning says how long it was; a kind kept whole is refused there instead.
template <const TextLimit& Limit>
base::Result<std::string, RawError> read_text_within(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    if constexpr (Limit.kept_whole)
        return detail::whole_text(value.string(), Limit);
    else
        return detail::cut_text(value.string(), Limit);
}

// `text` cut as read_text_within cuts a text of the kind (with its warning), with the count of the characters left
// out: all past the kept ones, the ellipsis standing in for the first of them. Also for a text of the service's that
// comes inside a document the launcher reads as a tree (a set's name and description).
ShownText cut_shown_text(std::string_view text, const TextLimit& limit);

// Text of the kind `Limit` names, cut as read_text_within cuts it, with the count of what was left out.
template <const TextLimit& Limit>
base::Result<ShownText, RawError> read_shown_text(const RawValue& value)
{
    static_assert(!Limit.kept_whole, "a text kept whole is never cut");
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    return cut_shown_text(value.string(), Limit);
}

// The readers of each kind of text, as the records name them.
inline constexpr auto read_title = &read_text_within<text_limits::title>;
inline constexpr auto read_description = &read_text_within<text_limits::description>;
inline constexpr auto read_passage = &read_text_within<text_limits::passage>;
inline constexpr auto read_identifier = &read_text_within<text_limits::identifier>;
inline constexpr auto read_word = &read_text_within<text_limits::word>;
inline constexpr auto read_address = &read_text_within<text_limits::address>;
inline constexpr auto read_followed_address = &read_text_within<text_limits::followed_address>;
inline constexpr auto read_token = &read_text_within<text_limits::token>;
inline constexpr auto read_shown_title = &read_shown_text<text_limits::title>;
inline constexpr auto read_shown_description = &read_shown_text<text_limits::description>;

// A kind of number the service sends, by the name the log gives it ("count"), and the range a value of it takes, from
// `least` to `most`: read into a whole type, a whole number (no fraction, no exponent, not "-0"), else any finite
// one. The range is what the
// service honestly sends, so that only a faulty or hostile answer is out of it. What one number out of its kind's
// range costs is said by where it is: a detail is left out (read_detail), a row is left out of its list, and only a
// member that its record cannot stand without refuses the record. Each is a row of LIMITS.md.
struct NumberLimit {
    std::string_view name;
    double least = 0;
    double most = 0;
};

namespace number_limits {

// How many of something there are: votes, saves, followers, payments, lessons, matches, referrals, a list's total
// and its page, a threshold of followers. Never negative.
inline constexpr NumberLimit count{"count", 0, 2'147'483'647};
// A list's total: the rows the service holds, up to the largest whole number a double holds exactly.
inline constexpr NumberLimit total{"total", 0, 9'007'199'254'740'992.0};
// An arena's format number, which may be below zero for formats of the service's own.
inline constexpr NumberLimit format{"format", -2'147'483'648.0, 2'147'483'647};
// A share in hundredths: a discount's percent.
inline constexpr NumberLimit percent{"percent", 0, 100};
// A number of a thing's own: a page's version, a notice's version, a language's place in its list.
inline constexpr NumberLimit version{"version", 0, 65'535};
// How often an arena or a set was saved.
inline constexpr NumberLimit revision{"revision", 0, 2'147'483'647};
// A picture's or a video's width or height.
inline constexpr NumberLimit pixels{"pixels", 0, 1'000'000};
// A step on a short scale: a heading's level, a FACEIT skill level.
inline constexpr NumberLimit level{"level", 0, 255};
// What a played match counts: the rounds each side won, a player's kills, deaths and assists.
inline constexpr NumberLimit score{"score", 0, 32'767};
// Whole seconds: a course's or lesson's length, where a video was left, how long to wait for a demo.
inline constexpr NumberLimit seconds{"seconds", 0, 2'147'483'647};
// A size in bytes (an attachment's, the most a problem allows): up to the largest whole number a double holds exactly.
inline constexpr NumberLimit size{"size", 0, 9'007'199'254'740'992.0};
// A rating: a skill level, an Elo before and after a run.
inline constexpr NumberLimit rating{"rating", 0, 1'000'000};
// A measure of a run, in the units the service gives it (seconds, a share, a score): its time, reaction, times to
// damage and to kill, accuracy, headshots and score.
inline constexpr NumberLimit measure{"measure", 0, 1'000'000'000};
// A place on a map: the game's world reaches 16,384 units from its centre each way; twice that is room enough.
inline constexpr NumberLimit coordinate{"coordinate", -32'768, 32'768};
// An HTTP status a problem names: any that a status line carries.
inline constexpr NumberLimit status{"status", 0, 65'535};

} // namespace number_limits

namespace detail {

base::Result<std::int64_t, RawError> read_whole_within(const RawValue& value, const NumberLimit& limit);
base::Result<double, RawError> read_real_within(const RawValue& value, const NumberLimit& limit);
// Logs the first detail left out of a run of them with its error; counts the others.
void warn_detail_left_out(const RawError& error);
// Whether the error is that of a number out of its kind's range (read_number_within's), which costs only the detail
// or the row that holds it; any other fault of an answer refuses it as before.
bool out_of_kind(const RawError& error);

} // namespace detail

// A number of the kind `Limit` names, as a T: anything else (another kind of value, a number out of the kind's
// range or not of its form) is refused with "invalid value: integer `-1`, expected a count from 0 to 2147483647",
// so that the row or the record that holds it pays for it.
template <const NumberLimit& Limit, typename T>
base::Result<T, RawError> read_number_within(const RawValue& value)
{
    if constexpr (std::is_integral_v<T>) {
        static_assert(Limit.least >= static_cast<double>(std::numeric_limits<T>::min()) &&
                          Limit.most <= static_cast<double>(std::numeric_limits<T>::max()),
                      "the type holds the kind's range");
        auto read = detail::read_whole_within(value, Limit);
        if (!read)
            return base::unexpected(read.release_error());
        return static_cast<T>(*read);
    } else {
        static_assert(std::is_floating_point_v<T>);
        return detail::read_real_within(value, Limit);
    }
}

// read_number_within as a constant, for the records' tables.
template <const NumberLimit& Limit, typename T>
inline constexpr auto number_within = &read_number_within<Limit, T>;

// A detail of a record (an optional member, a record within it that it can do without): what `Reader` reads, or,
// when that does not read (a number out of its kind's range), none, so that the detail costs only itself. The
// details left out of an answer are logged once, with the first one's error.
template <auto Reader>
base::Result<std::optional<base::json::read_type_t<decltype(Reader)>>, RawError> read_detail(const RawValue& value)
{
    auto read = Reader(value);
    if (!read) {
        if (!detail::out_of_kind(read.error()))
            return base::unexpected(read.release_error());
        detail::warn_detail_left_out(read.error());
        return std::optional<base::json::read_type_t<decltype(Reader)>>();
    }
    return std::optional<base::json::read_type_t<decltype(Reader)>>(read.release_value());
}

// As read_detail for a member whose record holds a value where the service sends none (a defaulted member): the
// value read, or the type's own initial value when it does not read.
template <auto Reader>
base::Result<base::json::read_type_t<decltype(Reader)>, RawError> read_detail_or_none(const RawValue& value)
{
    auto read = Reader(value);
    if (!read) {
        if (!detail::out_of_kind(read.error()))
            return base::unexpected(read.release_error());
        detail::warn_detail_left_out(read.error());
        return base::json::read_type_t<decltype(Reader)>{};
    }
    return read.release_value();
}

// A number of the kind as a detail: none when it does not read.
template <const NumberLimit& Limit, typename T>
base::Result<std::optional<T>, RawError> read_number_detail(const RawValue& value)
{
    return read_detail<&read_number_within<Limit, T>>(value);
}

// The longest text that reads as a Steam id in its 64-bit form: a "+" and the 20 digits of 2^64 - 1.
inline constexpr std::size_t most_steam_id_characters = 21;

// A Steam id in its 64-bit form as the service writes it (a text). One longer than any such id is kept empty, as an
// id that does not read, with a warning that says how long it was.
base::Result<std::string, RawError> read_steam_id(const RawValue& value);

// An address of mail: at most most_email_characters characters with an "@" after the first and no control
// character or space. Any other text is left out (no address) with a warning, as no address of mail was given.
base::Result<std::optional<std::string>, RawError> read_email(const RawValue& value);

// An array of exactly three coordinates (number_limits::coordinate): a place on a map.
base::Result<std::array<double, 3>, RawError> read_coordinates(const RawValue& value);

// An object whose members each hold an array of strings. A name given twice takes the later list; the map
// iterates in byte order of the names. The first 100 members are read, and 100 strings of each: a refusal names a
// few fields with a few texts each.
base::Result<std::map<std::string, std::vector<std::string>>, RawError> read_string_list_map(const RawValue& value);

// A value read by the read_json overload of T's own namespace.
template <typename T>
base::Result<T, RawError> read_as(const RawValue& value)
{
    return read_json(value, std::type_identity<T>{});
}

namespace detail {

void warn_list_cut(const ListLimit& limit, std::size_t count);
void warn_rows_left_out(const ListLimit& limit, std::size_t count, const RawError& first);

} // namespace detail

// An array read by `Reader` in order up to `Limit.most` elements; the first of those that fails fails the whole
// list. The elements past the limit are counted, never read, so the list's records take the memory of the limit's
// rows whatever the answer holds; a cut list is logged with its name, its limit and its count.
template <const ListLimit& Limit, auto Reader>
base::Result<CutList<base::json::read_type_t<decltype(Reader)>>, RawError> read_cut_list_with(const RawValue& value)
{
    if (!value.is_array())
        return base::unexpected(RawError::invalid_type(value, "a sequence"));
    std::span<const RawValue> elements = value.elements();
    const std::size_t kept = std::min(elements.size(), Limit.most);
    auto rows = base::json::read_elements(elements.first(kept), 0, Reader);
    if (!rows)
        return base::unexpected(rows.release_error());
    if (kept < elements.size())
        detail::warn_list_cut(Limit, elements.size());
    return CutList<base::json::read_type_t<decltype(Reader)>>{rows.release_value(), elements.size() - kept};
}

// As read_cut_list_with, but an element that does not read is left out instead of failing the list, so that one
// row the service got wrong (a size past any 64-bit count) costs only itself and not the page of the rest. The
// rows left out so are logged once, with the first one's error.
template <const ListLimit& Limit, auto Reader, bool OnlyOutOfKind = false>
base::Result<CutList<base::json::read_type_t<decltype(Reader)>>, RawError>
read_cut_list_of_readable(const RawValue& value)
{
    if (!value.is_array())
        return base::unexpected(RawError::invalid_type(value, "a sequence"));
    std::span<const RawValue> elements = value.elements();
    const std::size_t kept = std::min(elements.size(), Limit.most);
    CutList<base::json::read_type_t<decltype(Reader)>> list;
    list.left_out = elements.size() - kept;
    std::optional<RawError> first;
    std::size_t unreadable = 0;
    for (std::size_t position = 0; position < kept; ++position) {
        auto row = Reader(elements[position]);
        if (row) {
            list.rows.push_back(row.release_value());
            continue;
        }
        if (OnlyOutOfKind && !detail::out_of_kind(row.error()))
            return base::unexpected(std::move(row.error()).in_element(position).at(elements[position].offset()));
        if (!first)
            first = std::move(row.error()).in_element(position);
        ++unreadable;
    }
    if (first)
        detail::warn_rows_left_out(Limit, unreadable, *first);
    if (kept < elements.size())
        detail::warn_list_cut(Limit, elements.size());
    return list;
}

// An array of T up to its limit, and the count of the rows left out; a row with a number out of its kind's range is
// left out as read_cut_list_of_readable leaves it, any other row that does not read fails the list.
template <typename T, const ListLimit& Limit>
base::Result<CutList<T>, RawError> read_cut_list(const RawValue& value)
{
    return read_cut_list_of_readable<Limit, &read_as<T>, true>(value);
}

// An array of T in order up to its limit, for a list whose page does not say what was left out (the log does); a
// row with a number out of its kind's range is left out.
template <typename T, const ListLimit& Limit>
base::Result<std::vector<T>, RawError> read_list_of(const RawValue& value)
{
    auto list = read_cut_list_of_readable<Limit, &read_as<T>, true>(value);
    if (!list)
        return base::unexpected(list.release_error());
    return std::move(list->rows);
}

// An array of strings up to its limit, each cut at its text limit, and the count of those left out.
template <const ListLimit& Limit, const TextLimit& Text>
base::Result<CutList<std::string>, RawError> read_cut_text_list(const RawValue& value)
{
    return read_cut_list_with<Limit, &read_text_within<Text>>(value);
}

// The same, each with the count of its characters left out, for a list whose every element a page shows in full.
template <const ListLimit& Limit, const TextLimit& Text>
base::Result<CutList<ShownText>, RawError> read_cut_shown_text_list(const RawValue& value)
{
    return read_cut_list_with<Limit, &read_shown_text<Text>>(value);
}

// An array of strings up to its limit, each cut at its text limit.
template <const ListLimit& Limit, const TextLimit& Text>
base::Result<std::vector<std::string>, RawError> read_text_list_of(const RawValue& value)
{
    auto list = read_cut_list_with<Limit, &read_text_within<Text>>(value);
    if (!list)
        return base::unexpected(list.release_error());
    return std::move(list->rows);
}

// An enumeration of values without content, listed in the order of E's values. With a catch-all, every unknown
// name gives it; `names` must then list the catch-all's own word too.
template <typename E>
base::Result<E, RawError> read_enumeration(const RawValue& value, std::span<const base::json::EnumVariant> names,
                                           std::optional<E> catch_all = std::nullopt)
{
    return base::json::read_enum<E>(value, names, catch_all);
}

// As read_enumeration, but a non-negative integer also selects the value at that position; beyond the last
// position it gives the catch-all where there is one and fails otherwise.
base::Result<std::size_t, RawError> read_enumeration_index(const RawValue& value,
                                                           std::span<const base::json::EnumVariant> names,
                                                           std::optional<std::size_t> catch_all);

} // namespace contract
