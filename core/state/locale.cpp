/*
 * Derives the start-up page language and the visitor country from a locale tag by slicing string
 * views. The two are worked out independently, so "pt-BR" gives the language "pl" and the country
 * "BR".
 */
#include "core/state/locale.h"

#include "base/ascii.h"

#include <array>

namespace {

bool is_ascii_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string state::language_of_locale(std::optional<std::string_view> tag)
{
    constexpr std::array<std::string_view, 10> offered = {"en", "de", "fr", "es", "ru", "uk", "it", "cs", "sv", "sk"};
    if (!tag)
        return "pl";
    // "de_DE.UTF-8" gives "de"; "C.UTF-8" gives "C", which is not two characters long and so falls
    // back to "pl".
    std::string_view first = tag->substr(0, tag->find_first_of("-_."));
    if (first.size() != 2)
        return "pl";
    std::string code{base::ascii_lower(first[0]), base::ascii_lower(first[1])};
    for (auto language : offered) {
        if (code == language)
            return code;
    }
    return "pl";
}

std::optional<std::string> state::country_of_locale(std::string_view tag)
{
    // The encoding goes first, since the hyphen in "UTF-8" would otherwise count as a subtag
    // separator.
    tag = tag.substr(0, tag.find_first_of(".@"));
    auto separator = tag.find_first_of("-_");
    if (separator == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = tag.substr(separator + 1);
    for (;;) {
        auto next = rest.find_first_of("-_");
        std::string_view subtag = rest.substr(0, next);
        // Longer subtags are passed over: "zh-Hant-TW" skips "Hant" and gives "TW", while "es-419"
        // runs out and gives nothing. The empty subtag of "en-" ends the search here.
        if (subtag.size() < 3) {
            if (subtag.size() != 2 || !is_ascii_letter(subtag[0]) || !is_ascii_letter(subtag[1]))
                return std::nullopt;
            std::string country{base::ascii_upper(subtag[0]), base::ascii_upper(subtag[1])};
            if (country == "XX" || country == "ZZ")
                return std::nullopt;
            return country;
        }
        if (next == std::string_view::npos)
            return std::nullopt;
        rest = rest.substr(next + 1);
    }
}
