#pragma once
// The match list's rows in chunks: the first drawn as rows, each other standing as the numbers its rows are named by
// on the page (row_numbers.h), which the page's script asks for as the chunk comes near the view, so that a list of
// thousands costs the engine a few bytes a row until the player scrolls through it.
#include "core/matches/list_view.h"
#include "core/matches/row_numbers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace matches {

// Also the most rows one request for a chunk's rows may name.
inline constexpr std::size_t rows_per_chunk = 25;

// Some rows of a list, in order, made again from their matches.
struct RowRange {
    std::vector<MatchRow> rows;
    std::vector<MatchRow>::const_iterator begin() const { return rows.begin(); }
    std::vector<MatchRow>::const_iterator end() const { return rows.end(); }
    std::size_t size() const { return rows.size(); }
};

// The rows of the first chunk: up to rows_per_chunk.
RowRange first_chunk(const MatchRows& rows);
// The chunks after the first that stand alone on the page; past them the page's chunks stand in stretches of
// chunks_per_stretch, each one element until the page parts it into its chunks as it comes near the view: the engine
// then holds some 140 elements for a list of 100,000 rows rather than one a chunk, and looks at each as the view
// moves.
inline constexpr std::size_t chunks_alone = 40;
inline constexpr std::size_t chunks_per_stretch = 40;

// The numbers of the rows of each part of the list after the first chunk, in order (the view's rows numbered): a
// chunk of rows_per_chunk rows each, from the chunks_alone + 1st on a stretch of chunks_per_stretch chunks' rows
// each; the last of either may hold fewer.
std::vector<std::span<const std::uint64_t>> later_chunks(const MatchListView& view);

// Whether a part of later_chunks is a stretch of several chunks.
inline bool is_stretch(std::span<const std::uint64_t> part) { return part.size() > rows_per_chunk; }

// The numbers of rows as a chunk carries them and its request names them: joined by ",", each run of three or more
// that follow one another as its first and last joined by "-" ("7,9-31"): the numbers of a list drawn once are
// mostly given in its order.
std::string chunk_names(std::span<const std::uint64_t> numbers);

// The numbers a request for a chunk's rows names, in the form chunk_names writes (a run as well of two): one to
// rows_per_chunk, each from 1 in decimal without a leading zero, none twice. None for anything else.
std::optional<std::vector<std::uint64_t>> read_chunk_names(std::string_view text);

// Numbers the rows of `view` as the page names them, each key new to `numbers` given the next; the numbers of keys no
// list holds are let go once they outnumber the rows.
void number_rows(RowNumbers& numbers, MatchListView& view);

// The list as one request built it, kept for the chunks the page asks for after it: the language, the filter and the
// library's revision it was built for; and, for the list built after it, the language's texts its rows were made in.
struct BuiltList {
    std::string language;
    std::string filter; // the list's own path with the filter's query
    std::uint64_t revision = 0;
    MatchListView view;
    // When its build began among the lists built: the rows also hold what the download service and the web service
    // said then, which no revision of the library follows.
    std::uint64_t begun = 0;
    std::shared_ptr<const i18n::Localizer> localizer;
};

BuiltList built_list(std::string language, std::string filter, std::uint64_t revision, MatchListView view,
                     std::uint64_t begun = 0);

// Keeps `built` in `kept` unless the list kept began after it; whether it did.
bool keep_built_list(std::shared_ptr<const BuiltList>& kept, std::shared_ptr<const BuiltList> built);

// Whether `built` is the list asked for: its language, filter and the library's revision.
bool builds(const BuiltList& built, std::string_view language, std::string_view filter, std::uint64_t revision);

// The answer for a chunk's rows named by their numbers on the page: {"rows": the HTML of the rows `built` holds under
// those numbers, in the order asked, "missing": the numbers of rows `built` does not hold under them, the number of a
// key let go among them}; none when the row template or the writer fails.
std::optional<std::string> chunk_answer(const BuiltList& built, const std::vector<std::uint64_t>& asked,
                                        const RowNumbers& numbers, const std::string& prefix,
                                        const std::string& back_path);

} // namespace matches
