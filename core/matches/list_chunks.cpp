/*
 * Splits a match list into a first chunk drawn as rows and later parts carried as numbers alone,
 * and answers the request that brings such numbers back. number_rows has to fill view.numbers
 * first: later_chunks yields nothing without it. chunk_names and read_chunk_names are the two ends
 * of one text form; chunk_answer takes the parsed numbers through RowNumbers to keys, then to
 * places in the built list, and answer_of draws those. A BuiltList is shared as const, so a
 * request still reading one is undisturbed when another takes its place.
 */
#include "core/matches/list_chunks.h"

#include "core/matches/templates/list_row.h"

#include "html/render.h"

#include "base/json/writer.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

matches::RowRange matches::first_chunk(const MatchRows& rows)
{
    // A list shorter than a chunk gives just the places it has, an empty one none.
    std::vector<std::size_t> places(std::min(rows.size(), rows_per_chunk));
    for (std::size_t at = 0; at < places.size(); ++at)
        places[at] = at;
    return {rows.made_rows(places)};
}

std::vector<std::span<const std::uint64_t>> matches::later_chunks(const MatchListView& view)
{
    std::vector<std::span<const std::uint64_t>> chunks;
    if (!view.numbers)
        return chunks;
    // The parts returned borrow from the vector view.numbers holds and are good only as long as it
    // lives.
    const std::span<const std::uint64_t> numbers(*view.numbers);
    for (std::size_t at = rows_per_chunk; at < numbers.size();) {
        // With 2,000 rows, 40 chunks of 25 cover places 25 to 1,024; the next size is 1,000, cut
        // to the 975 rows left. at still moves by the full size, which ends the loop.
        const std::size_t size = chunks.size() < chunks_alone ? rows_per_chunk : rows_per_chunk * chunks_per_stretch;
        chunks.push_back(numbers.subspan(at, std::min(size, numbers.size() - at)));
        at += size;
    }
    return chunks;
}

std::string matches::chunk_names(std::span<const std::uint64_t> numbers)
{
    std::string names;
    for (std::size_t at = 0; at < numbers.size();) {
        std::size_t end = at + 1;
        while (end < numbers.size() && numbers[end] == numbers[end - 1] + 1)
            ++end;
        if (!names.empty())
            names += ',';
        names += std::to_string(numbers[at]);
        // A run of two saves nothing as a range, so end steps back and the second number is
        // written on the next pass: 7, 8 gives "7,8", while 7, 9, 10, 11 gives "7,9-11".
        if (end - at >= 3) {
            names += '-';
            names += std::to_string(numbers[end - 1]);
        } else {
            end = at + 1;
        }
        at = end;
    }
    return names;
}

namespace {

// A number as the page writes it: decimal digits without a leading zero, from 1.
std::optional<std::uint64_t> read_number(std::string_view text)
{
    if (text.empty() || text.front() == '0')
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as unsigned arithmetic would wrap silently: after
        // 1844674407370955161 a digit 5 still fits, a 6 is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<std::vector<std::uint64_t>> matches::read_chunk_names(std::string_view text)
{
    // Stays within rows_per_chunk, so the room left cannot wrap below zero. last - first is one
    // less than the run's count, hence the ">=": with 20 held, "31-35" (4 against a room of 5)
    // fits and "31-36" does not.
    std::vector<std::uint64_t> numbers;
    for (std::size_t at = 0;;) {
        // The last name has no comma after it and ends with the text. A trailing comma leaves an
        // empty name, which read_number refuses.
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string_view name = text.substr(at, end - at);
        const std::size_t dash = name.find('-');
        const auto first = read_number(name.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : read_number(name.substr(dash + 1));
        // A run is counted before it is spelled out: "1-99999999" names more rows than a request may.
        if (!first || !last || *last < *first || *last - *first >= rows_per_chunk - numbers.size())
            return std::nullopt;
        // Left by the break once last is stored: a test of number <= last would hold forever for
        // the largest 64-bit number.
        for (std::uint64_t number = *first;; ++number) {
            if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
                return std::nullopt;
            numbers.push_back(number);
            if (number == *last)
                break;
        }
        if (end == text.size())
            return numbers;
        at = end + 1;
    }
}

void matches::number_rows(RowNumbers& numbers, MatchListView& view)
{
    const std::weak_ptr<const void> rows = view.rows.identity();
    // Rows numbered before under the same identity take those numbers again, without a look at
    // each key.
    if (auto known = numbers.numbered(rows)) {
        view.numbers = std::move(known);
        return;
    }
    std::string scratch;
    // For 1,000 rows, numbers are let go only above 2,256; the 256 spares short lists a clearing
    // at every small change.
    if (numbers.size() > 2 * view.rows.size() + 256) {
        // The keys as texts of their own while the numbers are let go: a reported match's key is written out.
        std::vector<std::string> keys;
        keys.reserve(view.rows.size());
        for (std::size_t at = 0; at < view.rows.size(); ++at)
            keys.emplace_back(view.rows.key(at, scratch));
        std::vector<const std::string*> kept;
        kept.reserve(keys.size());
        for (const std::string& key : keys)
            kept.push_back(&key);
        numbers.retain(kept);
    }
    auto made = std::make_shared<std::vector<std::uint64_t>>();
    made->reserve(view.rows.size());
    for (std::size_t at = 0; at < view.rows.size(); ++at)
        made->push_back(numbers.number_of(view.rows.key(at, scratch)));
    // Shared with the view before made is moved from below; the other way round the view would get
    // a null pointer.
    view.numbers = made;
    numbers.keep_numbered(rows, std::move(made));
}

matches::BuiltList matches::built_list(std::string language, std::string filter, std::uint64_t revision,
                                       MatchListView view, std::uint64_t begun)
{
    // The localizer stays null for the caller to set: library_list compares it by pointer before
    // taking a kept list's rows again.
    return BuiltList{std::move(language), std::move(filter), revision, std::move(view), begun, {}};
}

bool matches::keep_built_list(std::shared_ptr<const BuiltList>& kept, std::shared_ptr<const BuiltList> built)
{
    // If list 7 is kept and list 6 finishes late, 6 is dropped here; an equal begun replaces.
    if (kept && kept->begun > built->begun)
        return false;
    kept = std::move(built);
    return true;
}

bool matches::builds(const BuiltList& built, std::string_view language, std::string_view filter,
                     std::uint64_t revision)
{
    return built.revision == revision && built.language == language && built.filter == filter;
}

namespace {

// One row a chunk's request names: as the answer's "missing" names it, and its place in the list built, if any.
struct Asked {
    std::string name;
    std::optional<std::size_t> place;
};

std::optional<std::string> answer_of(const matches::BuiltList& built, const std::vector<Asked>& asked,
                                     const std::string& prefix, const std::string& back_path)
{
    html::HtmlOut out;
    // A row's markup takes about a kilobyte: room for the chunk at once rather than by doubling.
    out.reserve_more(asked.size() * 1536);
    std::vector<const std::string*> missing;
    std::vector<std::size_t> places;
    // places keeps the order asked, so rows[i] below belongs to places[i].
    for (const Asked& one : asked) {
        if (one.place)
            places.push_back(*one.place);
        else
            missing.push_back(&one.name);
    }
    const std::vector<matches::MatchRow> rows = built.view.rows.made_rows(places);
    for (std::size_t i = 0; i < places.size(); ++i) {
        matches::templates::render_list_row(
            matches::ListRowView{rows[i], built.view.texts, prefix, back_path, built.view.number(places[i]),
                                 places[i] + 1, built.view.rows.size()},
            out);
        // One failed row gives up the whole answer rather than sending part of the chunk.
        if (out.failed())
            return std::nullopt;
    }
    base::json::Writer writer;
    writer.begin_object();
    writer.key("rows").string(std::move(out).take_text());
    writer.key("missing").begin_array();
    for (const std::string* name : missing)
        writer.string(*name);
    writer.end_array();
    writer.end_object();
    auto text = std::move(writer).finish();
    if (!text)
        return std::nullopt;
    return std::move(*text);
}

} // namespace

std::optional<std::string> matches::chunk_answer(const BuiltList& built, const std::vector<std::uint64_t>& numbers,
                                                 const RowNumbers& named, const std::string& prefix,
                                                 const std::string& back_path)
{
    std::vector<Asked> asked;
    asked.reserve(numbers.size());
    for (std::uint64_t number : numbers) {
        Asked one{std::to_string(number), std::nullopt};
        // A row counts as missing until every step finds it. If the built list numbered a key 12
        // and the key was later given 340, asking for 340 finds the row, but its number there is
        // 12, so 340 is reported missing.
        if (const std::string* key = named.key_of(number)) {
            one.place = built.view.rows.find(*key);
            // The list built names the row otherwise: numbered before its key was let go and given again.
            if (one.place && built.view.number(*one.place) != number)
                one.place.reset();
        }
        asked.push_back(std::move(one));
    }
    return answer_of(built, asked, prefix, back_path);
}
