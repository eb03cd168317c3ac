#pragma once
// Text from bytes that may not be valid UTF-8, and the Unicode white space that splits words of map texts.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

// `bytes` as UTF-8 with every invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::span<const std::uint8_t> bytes);
inline std::string utf8_lossy(std::string_view text)
{
    return utf8_lossy(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
// Appends the UTF-8 form of `code`.
void append_utf8(std::string& out, char32_t code);
// Decodes valid UTF-8 into code points (the text must come from utf8_lossy or be known valid).
std::vector<char32_t> code_points(std::string_view text);
// ASCII white space 9 to 13 and space, and the Unicode white-space characters.
bool is_unicode_space(char32_t c);

} // namespace assets
