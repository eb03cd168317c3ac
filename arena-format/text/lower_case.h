#pragma once
// Character-wise lower-casing: a character whose Unicode lower-case form is one character becomes that character;
// one whose lower-case form has several (only U+0130) stays as it is. No context rules (a final sigma is σ).
#include <string>
#include <string_view>

namespace arena::text {

char32_t lower_case(char32_t c);
std::string lower_case(std::string_view text);

} // namespace arena::text
