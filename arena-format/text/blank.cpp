/*
 * Classifies and trims Unicode white space by walking UTF-8 text one code point at a time, so that
 * a multi-byte space is tested whole. The blank test rests on the trimming.
 */
#include "arena-format/text/blank.h"

#include "arena-format/text/code_points.h"

bool arena::text::is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool arena::text::is_blank(std::string_view text)
{
    return trim_white_space(text).empty();
}

std::string_view arena::text::trim_white_space(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        CodePoint point = code_point_at(text, begin);
        if (!is_white_space(point.value))
            break;
        begin += point.length;
    }
    // White space that ends the text: every code point after the last one that is not white space.
    std::size_t end = begin;
    // Walks forward because code points are decoded from their lead byte. For " a b " `begin` is 1
    // and `end` moves to 2, then 4, which leaves "a b".
    for (std::size_t offset = begin; offset < text.size();) {
        CodePoint point = code_point_at(text, offset);
        offset += point.length;
        if (!is_white_space(point.value))
            end = offset;
    }
    return text.substr(begin, end - begin);
}
