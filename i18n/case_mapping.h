#pragma once
// Letter case for texts shown to people, by the full Unicode mappings (one character may become several).
#include <string>
#include <string_view>

namespace i18n {

// The text with its first character in upper case and the rest unchanged: "dust2" gives "Dust2", "ßa" gives "SSa".
// A text that does not begin with a well-formed UTF-8 character comes back unchanged.
std::string upper_first_character(std::string_view text);
// The whole text in upper case: "Comes out" gives "COMES OUT", "straße" gives "STRASSE". Ill-formed UTF-8 comes
// back unchanged.
std::string upper_case(std::string_view text);

} // namespace i18n
