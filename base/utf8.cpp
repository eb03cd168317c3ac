/*
 * Walks byte strings one UTF-8 character at a time. Validation, repair and the character length
 * all rest on sequence_length, which judges the bytes at one position. Counting and cutting look
 * only at whether a byte is a continuation byte, so they accept ill-formed text without checking
 * it.
 */
#include "base/utf8.h"

#include <cstddef>

namespace base {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Length of the well-formed sequence that starts at `at`, or 0 when the bytes there are ill-formed. `consumed`
// tells how many bytes belong to the maximal ill-formed subsequence in that case (at least 1).
std::size_t sequence_length(std::string_view bytes, std::size_t at, std::size_t& consumed)
{
    auto lead = static_cast<unsigned char>(bytes[at]);
    consumed = 1;
    if (lead < 0x80)
        return 1;
    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    // C0 and C1 could only start overlong forms, and bytes above F4 only values past U+10FFFF, so
    // they fall through to 0 like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        if (lead == 0xE0)
            lower = 0xA0; // overlong
        if (lead == 0xED)
            upper = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        if (lead == 0xF0)
            lower = 0x90; // overlong
        if (lead == 0xF4)
            upper = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    std::size_t next = at + 1;
    for (std::size_t seen = 0; seen < needed; ++seen, ++next) {
        if (next >= bytes.size())
            return 0;
        auto byte = static_cast<unsigned char>(bytes[next]);
        if (byte < lower || byte > upper)
            return 0;
        // The narrowed range applies to the second byte alone; later ones may be anything from 80
        // to BF.
        lower = 0x80;
        upper = 0xBF;
        // Counts just the bytes accepted so far. For E2 82 41 it ends at 2, so the 41 is read
        // afresh as "A".
        consumed = next - at + 1;
    }
    return needed + 1;
}

} // namespace

bool is_valid_utf8(std::string_view bytes)
{
    std::size_t consumed = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = sequence_length(bytes, at, consumed);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string utf8_replace_invalid(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t consumed = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = sequence_length(bytes, at, consumed);
        if (length == 0) {
            out += replacement_character;
            // `consumed` is at least 1, so the loop moves on even when the lead byte itself is
            // bad.
            at += consumed;
            continue;
        }
        out.append(bytes.substr(at, length));
        at += length;
    }
    return out;
}

} // namespace base

// `at` must be less than bytes.size(), as the lead byte is read without a check.
std::size_t base::utf8_character_length(std::string_view bytes, std::size_t at)
{
    std::size_t consumed = 0;
    return sequence_length(bytes, at, consumed);
}

std::size_t base::utf8_character_count(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string_view base::utf8_prefix(std::string_view text, std::size_t characters)
{
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < characters; ++count) {
        // Takes a first byte and then its continuation bytes: two characters of "aéb" end at byte
        // 3. The result is a view into `text`.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}
