/*
 * Tests header values byte by byte, as unsigned char so that bytes from 0x80 up pass even where
 * char is signed.
 */
#include "net/header.h"

#include "base/ascii.h"

#include <algorithm>

bool net::is_header_value(std::string_view value)
{
    return std::all_of(value.begin(), value.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte == '\t' || (byte >= 0x20 && byte != 0x7F);
    });
}

bool net::same_header_name(std::string_view a, std::string_view b)
{
    return base::ascii_iequals(a, b);
}
