/*
 * Finds control characters and bidirectional formatting characters in UTF-8 text, and reports or
 * removes them. The decision is made in unshown_length, which gives the byte count of the sequence
 * at one position, or 0 to keep it.
 */
#include "base/shown_text.h"

std::size_t base::unshown_length(std::string_view text, std::size_t at)
{
    // Bytes past the end read as 0, so a cut-off sequence such as a final E2 80 gives 0. `at`
    // itself must be inside the text: beyond it the lead reads as 0 and counts as a control
    // character.
    const auto byte = [&](std::size_t offset) {
        return at + offset < text.size() ? static_cast<unsigned char>(text[at + offset]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x20)
        return lead == '\t' || lead == '\n' || lead == '\r' ? 0 : 1;
    if (lead == 0x7F)
        return 1;
    // C1 in UTF-8: C2 80 to C2 9F.
    if (lead == 0xC2)
        return byte(1) >= 0x80 && byte(1) <= 0x9F ? 2 : 0;
    // U+202A to U+202E: E2 80 AA to E2 80 AE; U+2066 to U+2069: E2 81 A6 to E2 81 A9.
    if (lead == 0xE2) {
        const unsigned second = byte(1);
        const unsigned third = byte(2);
        if (second == 0x80 && third >= 0xAA && third <= 0xAE)
            return 3;
        if (second == 0x81 && third >= 0xA6 && third <= 0xA9)
            return 3;
    }
    return 0;
}

bool base::has_unshown(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at)
        if (unshown_length(text, at) != 0)
            return true;
    return false;
}

std::string base::without_unshown(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t unshown = unshown_length(text, at); unshown != 0) {
            at += unshown;
            continue;
        }
        shown += text[at];
        ++at;
    }
    return shown;
}
