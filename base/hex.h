#pragma once
// Hexadecimal text of bytes: written in lower case, read in either case.
#include "base/byte_view.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct HexError {
    enum class Kind {
        OddLength,    // the text cannot hold whole bytes
        InvalidDigit, // a character that is not 0-9, a-f or A-F
    };
    Kind kind;
    std::size_t offset; // of the bad digit; the text's length for OddLength

    std::string to_string() const;
};

// The value 0-15 of a hexadecimal digit of either case, or -1 for any other character.
int hex_digit_value(char c);

// Two lower-case digits per byte, most significant nibble first.
std::string hex_encode(ByteView bytes);

// The bytes that `text` spells, or the error naming the first fault.
Result<std::vector<std::uint8_t>, HexError> hex_decode(std::string_view text);

} // namespace base
