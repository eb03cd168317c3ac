#pragma once
// The one entry through which an arena document enters: its text in; the typed, checked document with the texts and
// lists that go with it, or the list of problems that refuses it.
#include "arena-format/arena.h"
#include "base/json/parse.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arena {

struct CheckedArena {
    Arena arena;
    // The document laid out with two spaces per level, free JSON as the author wrote it.
    std::string pretty_text;
    // Trimmed, lower-cased, without empty and repeated tags.
    std::vector<std::string> tags;
    // 16 lower-case hexadecimal digits.
    std::string revision;
    // Remarks on allowed content that may not do what the author expects; may be empty.
    std::vector<std::string> warnings;
    // "aim", "awp", "utility" or "movement"; none without a Ranking that names a kind.
    std::optional<std::string> ranked;
};

// The longest document text read, in bytes; a longer one is refused before it is parsed.
inline constexpr std::size_t longest_document = 64 * 1024 * 1024;
// The refusal of a longer text, by this reader or by one that meets the limit on a file's size before reading it.
inline constexpr std::string_view too_long_text = "the text is too long: more than 64 MiB";

// The values a document may hold, every container and member value counted: the JSON reader's own. It is met before
// the counts of bots and keys: a document of the longest length may hold some thirty million values, which the
// reader's memory ceiling could not take, and the most bots, each with a few hundred keys, already reach it. Every
// reader of arena documents holds to it, and the editor saves only what stays within it.
inline constexpr std::size_t most_document_values = base::json::most_values;
// The refusal of a document with more values, said as the arena's own limit rather than as JSON gone wrong.
std::string too_many_values_text();
// The refusal of a text that the strict reader refuses, as read_document gives it: the reader's error with its line
// and column, a count of values past most_document_values said with too_many_values_text. For whoever reads an
// arena's text with the reader's own options (nesting 64, names written twice refused, most_document_values).
std::string parse_refusal(base::json::ParseError error);

// Reads, gates and checks a document, stopping at the first step that fails:
// - a text longer than longest_document: "the text is too long: more than 64 MiB";
// - the strict reader (nesting at most 64, a member name written twice refused): its error with line and column;
//   past most_document_values, "the arena holds more than 4194304 values (the most an arena document may hold) at
//   line L column C";
// - the value must be an object: "the body must be a JSON object";
// - the first member named Format must be the integer 2: "Format is required: only Format 2 arenas can be written
//   (docs/FORMAT2.md)" when it is missing or no integer of 32 bits, "Format N can't be written: only Format 2 (old
//   arenas are read-only)" for any other integer N;
// - the top-level service members Owner, RulesRevision and Revision are removed, whatever they hold;
// - the counts of its lists (arena::validate::over_count_limit): "1000000 zones is more than an arena holds (4096)";
// - typed reading: the reading error, as its path and message;
// - validation: every problem found, in the order of the checks;
// - the pretty text and the revision: "a number that is not finite can't be stored".
// Every refusal is a non-empty list of texts. Warnings never refuse a document.
base::Result<CheckedArena, std::vector<std::string>> read_document(std::string_view text);
// An arena's text read as a general JSON value, for whoever holds an arena so (the editor, the simulation's callers).
struct OpenedValue {
    base::json::Value value;
    // The places of numbers too large for a double, which the value holds as null (base/json/too_large.h).
    std::vector<std::string> too_large_numbers;
};
// The road of an arena's text to its JSON value: the door of read_document up to the typed reading, met in its order
// before the value is made, with its refusals in its words (a text too long, the JSON reader's error, "the body must
// be a JSON object", a count past its limit); then the value, whatever members it holds or lacks.
base::Result<OpenedValue, std::string> read_arena_value(std::string_view text);

// The heap of one read: the text's JSON tree, its general value and the typed records read from it, with the pretty
// text and the revision written from them.
inline constexpr std::uint64_t read_heap_ratio = 256;
inline constexpr std::uint64_t read_heap_floor = std::uint64_t{1} << 20;
// The most one read takes, whatever the document holds: the ratio bounds honest documents, this the worst of the
// longest.
inline constexpr std::uint64_t read_heap_ceiling = std::uint64_t{1} << 30;

} // namespace arena
