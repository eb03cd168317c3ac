#pragma once
// Hexadecimal text of bytes, written in lower case, and the digits of either case.
#include "base/byte_view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The value 0-15 of a hexadecimal digit of either case, or -1 for any other character.
int hex_digit_value(char c);

// Two lower-case digits per byte, most significant nibble first.
std::string hex_encode(ByteView bytes);

} // namespace base
