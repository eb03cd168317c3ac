#pragma once
// Unicode white space (the White_Space property) in UTF-8 text: trimming it and finding it, for values that arrive
// from outside and are compared or checked after trimming.
#include <cstddef>
#include <string_view>

namespace base {

// The byte length of the white space character at the start of `text`, or 0 when it starts with none.
std::size_t white_space_at_start(std::string_view text);

// The byte length of the white space character at the end of `text`, or 0 when it ends with none.
std::size_t white_space_at_end(std::string_view text);

// `text` without white space at either end. Bytes that are no well-formed UTF-8 are never taken for white space.
std::string_view trim_white_space(std::string_view text);

// `text` without white space at its end.
std::string_view trim_white_space_end(std::string_view text);

// True when `text` is empty or holds only white space.
bool is_blank(std::string_view text);

// True when any character of `text` is white space.
bool contains_white_space(std::string_view text);

} // namespace base
