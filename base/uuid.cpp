/*
 * Makes random UUIDs and converts between their 16 bytes and their text forms. Parsing first picks
 * the form by the length of the text alone, then checks the wrapping, and leaves the digits and
 * hyphens to read_digits. Errors carry a position in the caller's whole text, also when only an
 * inner part of it was being read.
 */
#include "base/uuid.h"

#include "base/hex.h"
#include "base/random.h"

#include <cstring>
#include <span>

namespace {

using Kind = base::UuidParseError::Kind;

constexpr std::size_t simple_length = 32;
constexpr std::size_t hyphenated_length = 36;
constexpr std::string_view urn_prefix = "urn:uuid:";

enum class Form { Simple, Hyphenated };

// Positions in the 36-character text, hyphens included; to_string counts digits only and so breaks
// at 8, 12, 16 and 20.
bool is_hyphen_position(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Reads 32 digits from `text`, which is either the simple or the hyphenated form; `origin` is the offset of
// `text` in the caller's whole text, for error positions.
base::Result<base::Uuid, base::UuidParseError> read_digits(std::string_view text, std::size_t origin,
                                                           Form form)
{
    // The bytes must start at zero because the digits are merged in with OR. The callers pass
    // exactly 32 or 36 characters, which keeps `nibble` below 32 and the index within the 16
    // bytes.
    base::Uuid::Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (form == Form::Hyphenated && is_hyphen_position(i)) {
            if (text[i] != '-')
                return base::unexpected(base::UuidParseError{Kind::InvalidCharacter, origin + i});
            continue;
        }
        int value = base::hex_digit_value(text[i]);
        if (value < 0)
            return base::unexpected(base::UuidParseError{Kind::InvalidCharacter, origin + i});
        // The first digit of a pair fills the high half: "a5" sets 0xa0, then 0xa5.
        bytes[nibble / 2] |= static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : value);
        ++nibble;
    }
    return base::Uuid(bytes);
}

} // namespace

std::string base::UuidParseError::to_string() const
{
    switch (kind) {
    // For this kind `offset` holds the length of the text, not a position.
    case Kind::InvalidLength:
        return "invalid UUID length " + std::to_string(offset) +
               ": expected 32 hexadecimal digits, optionally in groups 8-4-4-4-12, braced or after urn:uuid:";
    case Kind::InvalidCharacter:
        return "invalid character in UUID at offset " + std::to_string(offset);
    }
    return "invalid UUID";
}

base::Result<base::Uuid, base::IoError> base::Uuid::v4()
{
    Bytes bytes;
    TRY(random_bytes(std::as_writable_bytes(std::span(bytes))));
    // These two lines overwrite 6 of the 128 random bits: 0xff becomes 0x4f in byte 6 and 0xbf in
    // byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // variant 10xx
    return Uuid(bytes);
}

base::Result<base::Uuid, base::UuidParseError> base::Uuid::parse(std::string_view text)
{
    // The accepted lengths are 32, 36, 38 with braces and 45 with the prefix. They all differ, so
    // no form has to be tried after another.
    switch (text.size()) {
    case simple_length:
        return read_digits(text, 0, Form::Simple);
    case hyphenated_length:
        return read_digits(text, 0, Form::Hyphenated);
    case hyphenated_length + 2:
        if (text.front() != '{')
            return unexpected(UuidParseError{Kind::InvalidCharacter, 0});
        if (text.back() != '}')
            return unexpected(UuidParseError{Kind::InvalidCharacter, text.size() - 1});
        // The origin of 1 accounts for the opening brace, so a bad first digit is reported at
        // offset 1.
        return read_digits(text.substr(1, hyphenated_length), 1, Form::Hyphenated);
    case urn_prefix.size() + hyphenated_length:
        // A wrong prefix is reported at offset 0, whichever of its characters differs.
        if (!starts_with_ignoring_case(text, urn_prefix))
            return unexpected(UuidParseError{Kind::InvalidCharacter, 0});
        return read_digits(text.substr(urn_prefix.size()), urn_prefix.size(), Form::Hyphenated);
    default:
        return unexpected(UuidParseError{Kind::InvalidLength, text.size()});
    }
}

std::string base::Uuid::to_string() const
{
    std::string digits = hex_encode(bytes_);
    std::string text;
    text.reserve(hyphenated_length);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            text += '-';
        text += digits[i];
    }
    return text;
}
