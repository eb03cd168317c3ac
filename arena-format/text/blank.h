#pragma once
// The blank test that every check uses instead of trimming, and trimming where a text is cleaned (tags). White
// space is Unicode's: U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F
// and U+3000.
#include "base/white_space.h"

#include <string_view>

namespace arena::text {

// True for the empty text and a text of white space only.
inline bool is_blank(std::string_view text)
{
    // An ASCII byte is a character of its own and never part of a longer white space character, so one that is not
    // white space answers at once: validation asks this of every id and name, nearly all of which start with one.
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && byte != ' ' && (byte < '\t' || byte > '\r'))
            return false;
    }
    return base::is_blank(text);
}

// The text without white space at either end.
inline std::string_view trim_white_space(std::string_view text)
{
    return base::trim_white_space(text);
}

} // namespace arena::text
