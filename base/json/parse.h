#pragma once
// The strict JSON reader: RFC 8259 text and nothing beyond it (no byte order mark, no comments, no trailing
// commas, nothing but white space after the value), strings checked to be UTF-8, numbers kept as written, a nesting
// limit chosen by the caller, and member names written twice in one object refused when the caller asks.
#include "base/json/parse_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace base::json {

enum class DuplicateNames {
    refuse, // "the member '<name>' is written twice"
    allow, // every member is kept; readers decide
};

// The values a document may hold by default: a value of two bytes of text takes some 40 bytes of tree, so a text
// of a few hundred MB within a reader's size limit would otherwise become gigabytes. Real documents hold well under
// a million; a reader whose documents may hold more passes its own.
inline constexpr std::size_t most_values = std::size_t{1} << 22;

// The heap one parse takes: the tree kept in the document's arena, some 24 bytes a value and 40 a member with a copy
// of every string and number text, and while a container is read its values on the reader's stack, which grows by
// doubling before they move to the arena; "[0,0,...]" takes the most, some 48 bytes for each byte of text.
inline constexpr std::uint64_t parse_heap_ratio = 64;
inline constexpr std::uint64_t parse_heap_floor = 64 * 1024;
// The most one parse of `text_bytes` takes whatever its shape, as the count of values bounds it where the ratio
// would not: the strings' copies (at most the text), 40 bytes a value in the tree and twice that on the reader's
// stacks, which grow by doubling, and the tree's last block, which may stand nearly empty.
inline constexpr std::uint64_t parse_heap_ceiling(std::uint64_t text_bytes, std::uint64_t max_values)
{
    return text_bytes + 160 * max_values + (std::uint64_t{16} << 20);
}

struct ParseOptions {
    // Arrays and objects may nest this deep, the outermost counted as the first; the next opening bracket fails.
    std::size_t max_depth = 64;
    DuplicateNames duplicates = DuplicateNames::refuse;
    // Values of the whole text, every container and member value counted; the next one fails where it starts.
    std::size_t max_values = most_values;
};

// The tree of the whole text, or the first error with its line and column. The document keeps copies of what the
// tree holds; the text itself may go. Texts of 4 GiB or more are refused.
Result<RawDocument, ParseError> parse(std::string_view text, ParseOptions options = {});

} // namespace base::json
