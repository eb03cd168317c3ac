/*
 * Decodes and encodes UTF-8 by hand. Decoding reports malformed input as a one-byte replacement
 * instead of failing, and the UTF-16 count relies on that to reach the end of the text.
 */
#include "arena-format/text/code_points.h"

namespace {

constexpr arena::text::CodePoint replacement { U'\uFFFD', 1 };

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

arena::text::CodePoint arena::text::code_point_at(std::string_view text, std::size_t offset)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80)
        return { lead, 1 };
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return replacement;
    }
    // A sequence cut off by the end of the text is caught here, before the loop reads its
    // continuation bytes.
    if (offset + length > text.size())
        return replacement;
    for (std::size_t i = 1; i < length; ++i) {
        // Only the lead byte is consumed on a mismatch, so the byte that broke the sequence is
        // decoded next: C3 41 gives U+FFFD, then "A".
        if (!is_continuation(byte(i)))
            return replacement;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Refuses overlong forms, values above U+10FFFF and surrogates. C0 80, for example, decodes to
    // 0, which is below the two-byte minimum of 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return replacement;
    return { value, length };
}

std::size_t arena::text::utf16_length(std::string_view text)
{
    std::size_t units = 0;
    for_each_code_point(text, [&](char32_t value) { units += value > 0xFFFF ? 2 : 1; });
    return units;
}

// Picks the shortest form by range: U+00E9 becomes C3 A9. The value is not checked, so the caller
// must pass a valid code point.
void arena::text::append_utf8(char32_t value, std::string& out)
{
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}
