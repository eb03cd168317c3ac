#pragma once
// The page language and visitor country that the launcher starts with, derived from the system's first preferred
// locale tag (such as "en-US" or "de_DE.UTF-8").
#include <optional>
#include <string>
#include <string_view>

namespace state {

// The two-letter code of one of the launcher's languages (en, de, fr, es, ru, uk, it, cs, sv, sk, in any ASCII
// case) named by the tag's first subtag; "pl" for any other tag and for no tag.
std::string language_of_locale(std::optional<std::string_view> tag);

// The first two-letter region subtag of the tag, upper case; nothing when the search meets a shorter or
// non-letter subtag first, finds "XX" or "ZZ", or the tag has no separator.
std::optional<std::string> country_of_locale(std::string_view tag);

} // namespace state
