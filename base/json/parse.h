#pragma once
// The strict JSON reader: RFC 8259 text and nothing beyond it (no byte order mark, no comments, no trailing
// commas, nothing but white space after the value), strings checked to be UTF-8, numbers kept as written, a nesting
// limit chosen by the caller, and member names written twice in one object refused when the caller asks.
#include "base/json/parse_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstddef>
#include <string_view>

namespace base::json {

enum class DuplicateNames {
    refuse, // "the member '<name>' is written twice"
    allow, // every member is kept; readers decide
};

struct ParseOptions {
    // Arrays and objects may nest this deep, the outermost counted as the first; the next opening bracket fails.
    std::size_t max_depth = 64;
    DuplicateNames duplicates = DuplicateNames::refuse;
};

// The tree of the whole text, or the first error with its line and column. The document keeps copies of what the
// tree holds; the text itself may go. Texts of 4 GiB or more are refused.
Result<RawDocument, ParseError> parse(std::string_view text, ParseOptions options = {});

} // namespace base::json
