/*
 * Turns bytes that may not be valid UTF-8 into clean text or code points without ever failing.
 * Both decoding loops step through the input with one shared validator, which reports either the
 * length of a valid sequence or how many bytes a single U+FFFD should stand for. One of those two
 * counts moves the position forward, and both are at least 1 when used, so the loops end on any
 * input. Empty input gives an empty result.
 */
#include "cs2-assets/text_util.h"

void assets::append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+FFFD, for example, comes out as EF BF BD: the top 4 bits go in the lead byte, then two
        // groups of 6.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

namespace {

// The length of the valid sequence at `i` and its code point; 0 when the bytes there are no valid sequence (the
// caller then replaces the longest invalid prefix, here one byte or the valid-looking start, with U+FFFD).
std::size_t sequence(std::span<const std::uint8_t> b, std::size_t i, char32_t& code, std::size_t& bad)
{
    const std::uint8_t c = b[i];
    bad = 1;
    if (c < 0x80) {
        code = c;
        return 1;
    }
    std::size_t n;
    char32_t value;
    // Bounds for the second byte. They are narrowed below so that E0 and F0 cannot start overlong
    // forms, ED cannot encode a surrogate and F4 cannot pass U+10FFFF.
    std::uint8_t low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        value = c & 0x0F;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        value = c & 0x07;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (i + k >= b.size())
            return 0;
        const std::uint8_t d = b[i + k];
        if (d < low || d > high)
            return 0;
        // Only the second byte has a narrowed range; later ones accept any continuation byte.
        low = 0x80;
        high = 0xBF;
        value = (value << 6) | (d & 0x3F);
        // Counts the bytes accepted so far. In E2 82 41 the third byte fails with `bad` at 2, so
        // E2 82 becomes one replacement and 41 is read afresh.
        bad = k + 1;
    }
    code = value;
    return n;
}

} // namespace

std::string assets::utf8_lossy(std::span<const std::uint8_t> bytes)
{
    std::string out;
    // A starting size only: one bad byte grows to three bytes of output.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        std::size_t bad = 1;
        if (std::size_t n = sequence(bytes, i, code, bad)) {
            out.append(reinterpret_cast<const char*>(bytes.data() + i), n);
            i += n;
        } else {
            // A truncated but well-begun sequence is one replacement, as a lossy decoder does.
            append_utf8(out, 0xFFFD);
            i += bad;
        }
    }
    return out;
}

std::vector<char32_t> assets::code_points(std::string_view text)
{
    std::vector<char32_t> out;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        std::size_t bad = 1;
        if (std::size_t n = sequence(bytes, i, code, bad)) {
            out.push_back(code);
            i += n;
        } else {
            out.push_back(0xFFFD);
            i += bad;
        }
    }
    return out;
}

bool assets::is_unicode_space(char32_t c)
{
    return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
