#pragma once
// Character-wise upper-casing by the full Unicode mappings: a character may become several ("ß" gives "SS", "ﬁ"
// gives "FI"). No context or language rules.
#include <string>

namespace arena::text {

// The upper-case form of one character, appended to `out` in UTF-8.
void append_upper_case(char32_t c, std::string& out);

} // namespace arena::text
