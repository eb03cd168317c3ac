/*
 * Builds the errors of typed reading and the phrases they quote. The found_ functions describe a
 * value, the static builders put such a phrase into a message, and each enclosing level then adds
 * its path segment as the error passes outward. At the end either `to_string` renders the path
 * with the message, or `located` turns the offset into a line and column. Strings, floating point
 * texts and path names are cut by the same helper, so one long value cannot swell a message.
 */
#include "base/json/raw_error.h"

#include "base/json/number.h"
#include "base/json/utf8_sequence.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace {

// Both ends are part of the range; a single character has `first` equal to `last`.
struct Range {
    char32_t first;
    char32_t last;
};

// Characters an error text shows as escapes because they would not show, or would not show on their own: spaces
// other than U+0020, line and paragraph separators, format characters, private use, non-characters and the common
// combining marks. Sorted, for a binary search.
constexpr Range escaped_ranges[] = {
    { 0x00A0, 0x00A0 },
    { 0x00AD, 0x00AD },
    { 0x0300, 0x036F },
    { 0x0483, 0x0489 },
    { 0x0591, 0x05BD },
    { 0x0600, 0x0605 },
    { 0x0610, 0x061A },
    { 0x061C, 0x061C },
    { 0x064B, 0x065F },
    { 0x0670, 0x0670 },
    { 0x06D6, 0x06DD },
    { 0x06DF, 0x06E4 },
    { 0x06E7, 0x06E8 },
    { 0x06EA, 0x06ED },
    { 0x070F, 0x070F },
    { 0x0890, 0x0891 },
    { 0x08E2, 0x08E2 },
    { 0x1680, 0x1680 },
    { 0x180E, 0x180E },
    { 0x1AB0, 0x1AFF },
    { 0x1DC0, 0x1DFF },
    { 0x2000, 0x200F },
    { 0x2028, 0x202F },
    { 0x205F, 0x2064 },
    { 0x2066, 0x206F },
    { 0x20D0, 0x20FF },
    { 0x3000, 0x3000 },
    { 0x302A, 0x302F },
    { 0x3099, 0x309A },
    { 0xE000, 0xF8FF },
    { 0xFDD0, 0xFDEF },
    { 0xFE00, 0xFE0F },
    { 0xFE20, 0xFE2F },
    { 0xFEFF, 0xFEFF },
    { 0xFFF9, 0xFFFB },
    { 0xFFFE, 0xFFFF },
    { 0x110BD, 0x110BD },
    { 0x110CD, 0x110CD },
    { 0x13430, 0x1343F },
    { 0x1BCA0, 0x1BCA3 },
    { 0x1D173, 0x1D17A },
    { 0x1FFFE, 0x1FFFF },
    { 0x2FFFE, 0x2FFFF },
    { 0x3FFFE, 0x3FFFF },
    { 0xE0001, 0xE0001 },
    { 0xE0020, 0xE007F },
    { 0xE0100, 0xE01EF },
    { 0xEFFFE, 0xEFFFF },
    { 0xF0000, 0xFFFFF },
    { 0x100000, 0x10FFFF },
};

// Control characters are tested first, as the table does not list them. For the rest, the search
// finds the first range starting after `c`, so only the range before it can hold `c`: U+200B stops
// at 0x2028 and lies in 0x2000 to 0x200F, while U+2010 stops at the same place but is past that
// range's end.
bool shown_as_escape(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    auto it = std::upper_bound(std::begin(escaped_ranges), std::end(escaped_ranges), c,
        [](char32_t value, const Range& range) { return value < range.first; });
    // A character below the first range, such as 'A', has no range before it, and `std::prev` must
    // not run then.
    return it != std::begin(escaped_ranges) && c <= std::prev(it)->last;
}

// Decodes one character of UTF-8 at `i`, advancing `i`; a byte that starts no valid character reads as U+FFFD.
char32_t next_character(std::string_view text, std::size_t& i)
{
    // The cast matters where plain char is signed: a byte of 0x80 or more would be negative there
    // and pass as ASCII.
    if (static_cast<unsigned char>(text[i]) < 0x80)
        return static_cast<unsigned char>(text[i++]);
    std::size_t length = base::json::detail::utf8_sequence_length(text.data() + i, text.data() + text.size());
    if (length == 0) {
        // Stepping over one byte guarantees progress for the caller's loop, and lets a valid
        // character right after the bad byte still be read.
        ++i;
        return 0xFFFD;
    }
    char32_t c = base::json::detail::decode_utf8(text.data() + i, length);
    i += length;
    return c;
}

// The part of a value an error text shows, cut at a character's start, and the count of the bytes left out.
std::pair<std::string_view, std::size_t> shown_part(std::string_view text)
{
    if (text.size() <= base::json::quoted_value_limit)
        return {text, 0};
    // `text[end]` is the first byte left out, and it exists because the text is longer than the
    // limit. While it is a continuation byte the cut would split a character, so the cut moves
    // back to that character's lead byte. In a text of 300 bytes with a three-byte character at
    // 255, the cut moves from 256 to 255 and 45 bytes are left out.
    std::size_t end = base::json::quoted_value_limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return {text.substr(0, end), text.size() - end};
}

// Empty when nothing was cut, so callers can append it without a test of their own.
std::string left_out_note(std::size_t bytes)
{
    return bytes == 0 ? std::string() : fmt::format(" ({} more bytes)", bytes);
}

// Expects at least one name; an empty list would read "one of " with nothing after it, which is
// why `unknown_variant` handles that case first.
std::string backquoted_list(std::span<const std::string_view> names)
{
    if (names.size() == 1)
        return fmt::format("`{}`", names[0]);
    if (names.size() == 2)
        return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string text = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += fmt::format("`{}`", names[i]);
    }
    return text;
}

} // namespace

base::json::RawError base::json::RawError::custom(std::string message)
{
    return { .message = std::move(message), .path = {}, .offset = std::nullopt };
}

base::json::RawError base::json::RawError::invalid_type(std::string_view found, std::string_view expected)
{
    return custom(fmt::format("invalid type: {}, expected {}", found, expected));
}

base::json::RawError base::json::RawError::invalid_value(std::string_view found, std::string_view expected)
{
    return custom(fmt::format("invalid value: {}, expected {}", found, expected));
}

base::json::RawError base::json::RawError::missing_field(std::string_view name)
{
    return custom(fmt::format("missing field `{}`", name));
}

base::json::RawError base::json::RawError::invalid_length(std::uint64_t count, std::string_view expected)
{
    return custom(fmt::format("invalid length {}, expected {}", count, expected));
}

base::json::RawError base::json::RawError::duplicate_field(std::string_view name)
{
    return custom(fmt::format("duplicate field {}", backquoted_name(name)));
}

base::json::RawError base::json::RawError::unknown_variant(
    std::string_view name, std::span<const std::string_view> known)
{
    if (known.empty())
        return custom(fmt::format("unknown variant {}, there are no variants", backquoted_name(name)));
    return custom(fmt::format("unknown variant {}, expected {}", backquoted_name(name), backquoted_list(known)));
}

// The place is set here from the value itself, so a later `at` by an enclosing level changes
// nothing.
base::json::RawError base::json::RawError::invalid_type(const RawValue& found, std::string_view expected)
{
    return invalid_type(found_value(found), expected).at(found.offset());
}

// Callable only on an expiring error and returns a reference to that same object, so the result
// must be used or moved from while the error still lives. For the path "Bots[2].Pos.X" the calls
// run X, Pos, 2, Bots.
base::json::RawError&& base::json::RawError::in_member(std::string_view name) &&
{
    path.push_back(PathSegment::member(std::string(name)));
    return std::move(*this);
}

base::json::RawError&& base::json::RawError::in_element(std::uint64_t position) &&
{
    path.push_back(PathSegment::index(position));
    return std::move(*this);
}

base::json::RawError&& base::json::RawError::at(std::size_t place) &&
{
    if (!offset)
        offset = place;
    return std::move(*this);
}

std::string base::json::RawError::to_string() const
{
    if (path.empty())
        return message;
    std::string text;
    // Segments were appended from the inside out, so walking backwards gives the reading order.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (it->is_index()) {
            text += fmt::format("[{}]", it->position());
        } else {
            // A dot goes before each member name except at the start; an index follows directly,
            // giving "Bots[2].Pos".
            if (it != path.rbegin())
                text += '.';
            // Each name is cut on its own, so the note on left out bytes can stand in the middle
            // of a path.
            auto [shown, left_out] = shown_part(it->name());
            text += shown;
            if (left_out > 0)
                text += "\xE2\x80\xA6" + left_out_note(left_out);
        }
    }
    text += ": ";
    text += message;
    return text;
}

// Leaves the path out of the result. `text` must be the text the offset was taken from, or the
// line and column mean nothing.
base::json::ParseError base::json::RawError::located(std::string_view text) const
{
    if (!offset)
        return { message, std::nullopt };
    return { message, text_position(text, *offset) };
}

std::string base::json::found_integer(std::uint64_t value)
{
    return fmt::format("integer `{}`", value);
}

std::string base::json::found_integer(std::int64_t value)
{
    return fmt::format("integer `{}`", value);
}

std::string base::json::found_float(double value)
{
    // The plain form of a double near either end of its range runs to some 320 digits: cut as a text is.
    const std::string plain = plain_float_text(value);
    auto [shown, left_out] = shown_part(plain);
    return fmt::format("floating point `{}{}`{}", shown, left_out > 0 ? "\xE2\x80\xA6" : "", left_out_note(left_out));
}

std::string base::json::backquoted_name(std::string_view name)
{
    auto [shown, left_out] = shown_part(name);
    return fmt::format("`{}{}`{}", shown, left_out > 0 ? "\xE2\x80\xA6" : "", left_out_note(left_out));
}

// The limit counts bytes of the source, not of the result, so escapes can make the phrase longer:
// 256 line feeds give 512 characters between the quotes.
std::string base::json::found_string(std::string_view whole)
{
    auto [text, left_out] = shown_part(whole);
    std::string out = "string \"";
    // No increment here, since `next_character` moves `i` past what it read.
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = next_character(text, i);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case 0:
            out += "\\0";
            break;
        default:
            if (shown_as_escape(c)) {
                out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
            } else {
                // Four bytes hold the longest UTF-8 sequence. A malformed byte arrives here as
                // U+FFFD, which is in no escaped range, and so is shown as that character.
                char bytes[4];
                out.append(bytes, base::json::detail::encode_utf8(bytes, c));
            }
        }
    }
    // The ellipsis goes inside the closing quote and the byte count after it, so the count cannot
    // be taken for part of the string.
    if (left_out > 0)
        out += "\xE2\x80\xA6";
    out += '"';
    return out + left_out_note(left_out);
}

std::string base::json::found_value(const RawValue& value)
{
    switch (value.kind()) {
    case RawKind::number: {
        NumberValue number = classify_number(value.number_text());
        // Both integer forms are tried before the double, so a number that fits an integer is
        // described as one.
        if (const auto* u = std::get_if<std::uint64_t>(&number))
            return found_integer(*u);
        if (const auto* i = std::get_if<std::int64_t>(&number))
            return found_integer(*i);
        return found_float(std::get<double>(number));
    }
    // Numbers have returned by now, so the other function's float wording for them is not reached
    // from here.
    default:
        return found_value_as_float(value);
    }
}

std::string base::json::found_value_as_float(const RawValue& value)
{
    switch (value.kind()) {
    case RawKind::null:
        return "unit value";
    case RawKind::boolean:
        return fmt::format("boolean `{}`", value.boolean());
    case RawKind::number:
        return found_float(number_to_double(value.number_text()));
    case RawKind::string:
        return found_string(value.string());
    case RawKind::array:
        return "sequence";
    case RawKind::object:
        return "map";
    }
    // Reached only if the kind is none of the enumerators. Without a default case, compilers can
    // warn when a new kind is not handled above.
    return {};
}
