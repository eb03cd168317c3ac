#pragma once
// Trimming of Unicode White_Space (not only ASCII blanks) from UTF-8 text, as typed addresses and shared files need.
#include <string_view>

namespace text {

// The text without the White_Space characters at both ends. Bytes that are not valid UTF-8 end the trimming.
std::string_view trim_white_space(std::string_view text);

} // namespace text
