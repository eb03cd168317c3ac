/*
 * Works byte by byte, which is enough for UTF-8: a control character is either one byte or C2
 * followed by 80 to 9F.
 */
#include "core/matches/notes/clean_note_text.h"

std::string matches::notes::clean_note_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t') {
            out += ' ';
        } else if (byte == '\n' || byte == '\r') {
            out += '\n';
        } else if (byte < 0x20 || byte == 0x7F) {
            continue;
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // C2 A0, the no-break space, falls outside this range and is kept.
            ++i; // U+0080 to U+009F
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}
