#pragma once
// Checking and repairing UTF-8 byte strings that arrive from outside (URL escapes, form bodies).
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every maximal ill-formed subsequence replaced by U+FFFD, the way browsers decode UTF-8, so that one
// bad byte costs one replacement character and the bytes after it are read normally. Never fails.
std::string utf8_replace_invalid(std::string_view bytes);

// The length of the well-formed character that starts at byte `at` of `bytes` (1 to 4), or 0 when the bytes there
// start none.
std::size_t utf8_character_length(std::string_view bytes, std::size_t at);

// The characters (code points) of UTF-8 text, counted as the bytes that start one: every byte but the continuation
// bytes 10xxxxxx. Ill-formed input is counted the same way and never refused.
std::size_t utf8_character_count(std::string_view text);

// The first `characters` characters of UTF-8 text (all of it when it has fewer), counted as
// `utf8_character_count` counts them, so that a cut never splits the bytes of one character.
std::string_view utf8_prefix(std::string_view text, std::size_t characters);

} // namespace base
