#include "core/text/white_space.h"

#include <cstdint>

namespace {

bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Length in bytes of the White_Space character at the start of `text`, or 0.
std::size_t leading_space(std::string_view text)
{
    if (text.empty())
        return 0;
    auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80)
        return is_white_space(b0) ? 1 : 0;
    std::size_t length = b0 >= 0xE0 ? 3 : 2;
    if (b0 < 0xC2 || b0 > 0xE3 || text.size() < length)
        return 0; // every White_Space character above ASCII has two or three bytes
    char32_t c = b0 & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    return is_white_space(c) ? length : 0;
}

// Length in bytes of the White_Space character at the end of `text`, or 0.
std::size_t trailing_space(std::string_view text)
{
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        auto b = static_cast<unsigned char>(text[text.size() - length]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: the character starts further back
        return leading_space(text.substr(text.size() - length)) == length ? length : 0;
    }
    return 0;
}

} // namespace

std::string_view text::trim_white_space(std::string_view text)
{
    while (std::size_t n = leading_space(text))
        text.remove_prefix(n);
    while (std::size_t n = trailing_space(text))
        text.remove_suffix(n);
    return text;
}
