/*
 * Turns bytes into base64 text and back through one encoder and one decoder, both steered by an
 * Alphabet that pairs the symbols with a padding rule. The public functions at the end only choose
 * the alphabet and, for decoding, the reverse table built from the same symbols at compile time.
 * Decoding stops at the first fault it finds and returns its kind and offset, never partial bytes.
 */
#include "base/base64.h"

#include <array>

namespace {

enum class Padding { Required, Refused };

struct Alphabet {
    const char* symbols; // 64 characters
    Padding padding;
};

constexpr Alphabet standard{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", Padding::Required};
constexpr Alphabet url_safe{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", Padding::Refused};

constexpr std::array<signed char, 256> reverse_table(const char* symbols)
{
    std::array<signed char, 256> table{};
    // Zero is the value of the first symbol, so characters outside the alphabet need -1 to stand
    // apart.
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(symbols[i])] = static_cast<signed char>(i);
    return table;
}

std::string encode(base::ByteView bytes, const Alphabet& alphabet)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    const unsigned char* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 3; p += 3, left -= 3) {
        std::uint32_t group = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text += alphabet.symbols[(group >> shift) & 0x3f];
    }
    if (left == 0)
        return text;
    // One or two bytes remain, and p[1] is read only when there are two. The low bits without a
    // byte stay zero, as decode demands.
    std::uint32_t group = std::uint32_t{p[0]} << 16 | (left == 2 ? std::uint32_t{p[1]} << 8 : 0);
    text += alphabet.symbols[group >> 18];
    text += alphabet.symbols[(group >> 12) & 0x3f];
    if (left == 2)
        text += alphabet.symbols[(group >> 6) & 0x3f];
    // One byte left gives two characters and two "=", two bytes give three characters and one "=".
    if (alphabet.padding == Padding::Required)
        text.append(3 - left, '=');
    return text;
}

// `table` must come from the same alphabet: characters are looked up in it alone, and `alphabet`
// supplies just the padding rule.
base::Result<std::vector<std::uint8_t>, base::Base64Error> decode(std::string_view text, const Alphabet& alphabet,
                                                                  const std::array<signed char, 256>& table)
{
    using Kind = base::Base64Error::Kind;
    auto fail = [](Kind kind, std::size_t offset) { return base::unexpected(base::Base64Error{kind, offset}); };

    std::size_t data_length = text.size();
    if (alphabet.padding == Padding::Required) {
        if (text.size() % 4 != 0)
            return fail(Kind::InvalidLength, text.size());
        // Up to two "=" may close the last group; a third would leave a group of one character.
        while (data_length > 0 && text.size() - data_length < 2 && text[data_length - 1] == '=')
            --data_length;
        // In "A===" the loop drops two signs and data_length is 2, so the remaining one is
        // reported at offset 1.
        if (data_length > 0 && text[data_length - 1] == '=')
            return fail(Kind::InvalidPadding, data_length - 1);
    }
    // A single character holds six bits, too few for a byte. Only unpadded text can fail here: a
    // multiple of four less at most two signs leaves a remainder of 0, 3 or 2.
    if (data_length % 4 == 1)
        return fail(Kind::InvalidLength, text.size());

    std::vector<std::uint8_t> bytes;
    bytes.reserve(data_length / 4 * 3 + 2);
    std::uint32_t group = 0;
    int bits = 0;
    for (std::size_t i = 0; i < data_length; ++i) {
        // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
        signed char value = table[static_cast<unsigned char>(text[i])];
        if (value < 0)
            return fail(text[i] == '=' && alphabet.padding == Padding::Required ? Kind::InvalidPadding
                                                                                : Kind::InvalidCharacter,
                        i);
        group = group << 6 | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
            // Keeps only the bits not yet written out. For "QQ" the values 16 and 16 make 1040:
            // byte 65 goes out and the low four bits are 0, while "QR" leaves 1 and is refused.
            group &= (1u << bits) - 1;
        }
    }
    // A final group of two or three characters has 4 or 2 bits that belong to no byte; they must be zero, or
    // several texts would decode to the same bytes.
    if (group != 0)
        return fail(Kind::TrailingBits, data_length - 1);
    return bytes;
}

constexpr auto standard_table = reverse_table(standard.symbols);
constexpr auto url_safe_table = reverse_table(url_safe.symbols);

} // namespace

std::string base::Base64Error::to_string() const
{
    switch (kind) {
    case Kind::InvalidLength:
        return "invalid base64 length " + std::to_string(offset);
    case Kind::InvalidCharacter:
        return "invalid base64 character at offset " + std::to_string(offset);
    case Kind::InvalidPadding:
        return "invalid base64 padding at offset " + std::to_string(offset);
    case Kind::TrailingBits:
        return "invalid last base64 character at offset " + std::to_string(offset);
    }
    return "invalid base64 text";
}

std::string base::base64_encode(ByteView bytes)
{
    return encode(bytes, standard);
}

std::string base::base64url_encode(ByteView bytes)
{
    return encode(bytes, url_safe);
}

base::Result<std::vector<std::uint8_t>, base::Base64Error> base::base64_decode(std::string_view text)
{
    return decode(text, standard, standard_table);
}

base::Result<std::vector<std::uint8_t>, base::Base64Error> base::base64url_decode(std::string_view text)
{
    return decode(text, url_safe, url_safe_table);
}
