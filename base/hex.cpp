#include "base/hex.h"

int base::hex_digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string base::HexError::to_string() const
{
    switch (kind) {
    case Kind::OddLength:
        return "hexadecimal text of odd length " + std::to_string(offset);
    case Kind::InvalidDigit:
        return "invalid hexadecimal digit at offset " + std::to_string(offset);
    }
    return "invalid hexadecimal text";
}

std::string base::hex_encode(ByteView bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0f];
    }
    return text;
}

base::Result<std::vector<std::uint8_t>, base::HexError> base::hex_decode(std::string_view text)
{
    if (text.size() % 2 != 0)
        return unexpected(HexError{HexError::Kind::OddLength, text.size()});
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int high = hex_digit_value(text[i]);
        if (high < 0)
            return unexpected(HexError{HexError::Kind::InvalidDigit, i});
        int low = hex_digit_value(text[i + 1]);
        if (low < 0)
            return unexpected(HexError{HexError::Kind::InvalidDigit, i + 1});
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}
