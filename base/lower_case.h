#pragma once
// Lower case for UTF-8 text that people search: every character by the Unicode lower-case mapping (the capital I with
// a dot above becomes two characters), not only the ASCII letters. Bytes that are no well-formed UTF-8 stay as they
// are.
#include <string>
#include <string_view>

namespace base {

std::string lower_case(std::string_view text);

} // namespace base
