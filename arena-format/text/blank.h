#pragma once
// White space in the Unicode sense: the blank test that every check uses instead of trimming, and trimming where a
// text is cleaned (tags).
#include <string_view>

namespace arena::text {

// U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool is_white_space(char32_t c);

// True for the empty text and a text of white space only.
bool is_blank(std::string_view text);

// The text without white space at either end.
std::string_view trim_white_space(std::string_view text);

} // namespace arena::text
