#pragma once
// Base64 in its two common forms: the standard alphabet with "=" padding, and the URL- and file-name-safe
// alphabet without padding (tokens in URLs). Decoding is strict: exactly one text decodes to given bytes.
#include "base/byte_view.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct Base64Error {
    enum class Kind {
        InvalidLength,    // no whole number of groups, or a group of a single character
        InvalidCharacter, // outside the alphabet, or "=" where no padding may stand
        InvalidPadding,   // padding missing, too long, or followed by data
        TrailingBits,     // the last character carries bits beyond the data, so the text is not canonical
    };
    Kind kind;
    std::size_t offset; // of the offending character; the text's length for InvalidLength

    std::string to_string() const;
};

// Standard alphabet (A-Z a-z 0-9 + /), padded with "=" to a multiple of four characters.
std::string base64_encode(ByteView bytes);

// URL-safe alphabet (A-Z a-z 0-9 - _), without padding.
std::string base64url_encode(ByteView bytes);

// Decodes the padded standard form. White space, line breaks, the other alphabet, missing or extra padding and
// non-zero unused bits are all errors.
Result<std::vector<std::uint8_t>, Base64Error> base64_decode(std::string_view text);

// Decodes the unpadded URL-safe form; "=" anywhere is an error, as are the faults base64_decode refuses.
Result<std::vector<std::uint8_t>, Base64Error> base64url_decode(std::string_view text);

} // namespace base
