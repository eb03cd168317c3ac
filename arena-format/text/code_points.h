#pragma once
// Walking a UTF-8 text by code point. Texts of the arena come from the strict reader and are valid UTF-8; a byte
// that starts no valid sequence is taken as U+FFFD, one byte long, so that a walk always moves on.
#include <cstddef>
#include <string>
#include <string_view>

namespace arena::text {

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0; // bytes
};

// The code point at `offset` (which must lie inside the text).
CodePoint code_point_at(std::string_view text, std::size_t offset);

// Calls `visit(char32_t)` for each code point of the text in order.
template <typename Visit> void for_each_code_point(std::string_view text, Visit&& visit)
{
    for (std::size_t offset = 0; offset < text.size();) {
        CodePoint point = code_point_at(text, offset);
        visit(point.value);
        offset += point.length;
    }
}

// The text's length in UTF-16 code units: 2 for a character above U+FFFF, 1 for every other.
std::size_t utf16_length(std::string_view text);

// Appends the UTF-8 form of a code point.
void append_utf8(char32_t value, std::string& out);

} // namespace arena::text
