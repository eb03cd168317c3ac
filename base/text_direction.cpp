/*
 * Decodes UTF-8 by hand to look for a right-to-left character, and puts isolating marks around a
 * text that has one.
 */
#include "base/text_direction.h"

#include "base/shown_text.h"

#include <cstddef>

namespace {

bool right_to_left(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

} // namespace

bool base::has_right_to_left(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Every character of these scripts takes two bytes or more; ASCII, most of a page's texts, is passed over
        // byte by byte.
        if (lead < 0xC0) {
            ++at;
            continue;
        }
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
        // This also keeps the reads below inside the text. Stepping one byte, not the whole
        // length, lets the next byte be tried as a lead.
        if (length == 1 || at + length > text.size()) {
            ++at;
            continue;
        }
        // The mask keeps the lead's payload bits, 0x1F for two bytes: D7 90 gives 0x17 << 6 | 0x10
        // = U+05D0.
        char32_t c = lead & (0x7F >> length);
        bool whole = true;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            whole = whole && (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!whole) {
            ++at;
            continue;
        }
        if (right_to_left(c))
            return true;
        at += length;
    }
    return false;
}

std::string base::isolated(std::string_view text)
{
    if (!has_right_to_left(text))
        return std::string(text);
    // A pop left inside the text could close the isolate early.
    return std::string(first_strong_isolate) + without_unshown(text) + std::string(pop_directional_isolate);
}
