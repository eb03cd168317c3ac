#pragma once
// UTF-8 one character at a time, for the reader, the writer and error texts of this folder (not a public header).
#include <cstddef>
#include <cstdint>

namespace base::json::detail {

// Length of the well-formed UTF-8 sequence at `p` (its first byte 0x80 or above), or 0: no overlong forms, no
// surrogates, nothing above U+10FFFF, nothing past `end`.
inline std::size_t utf8_sequence_length(const char* p, const char* end)
{
    auto left = static_cast<std::size_t>(end - p);
    auto byte = [&](std::size_t i) -> unsigned { return static_cast<unsigned char>(p[i]); };
    auto continuation
        = [&](std::size_t i, unsigned low, unsigned high) { return i < left && byte(i) >= low && byte(i) <= high; };
    unsigned lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2, 0x80, 0xBF) && continuation(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// The code point of a well-formed sequence of `length` bytes at `p`.
inline char32_t decode_utf8(const char* p, std::size_t length)
{
    auto lead = static_cast<unsigned char>(p[0]);
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(p[k]) & 0x3F);
    return code;
}

// Writes the UTF-8 form of `code` (1 to 4 bytes) at `out` and gives the position after it.
inline char* encode_utf8(char* out, char32_t code)
{
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

} // namespace base::json::detail
