#pragma once
// BCP 47 language identifiers (language, optional script and region, variants): the form in which the web
// service names the locale of a language's numbers, dates and plural rules.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace i18n {

struct LanguageId {
    std::string language;              // "pl", lower case
    std::string script;                // "Latn", title case; empty when absent
    std::string region;                // "PL" or "419"; empty when absent
    std::vector<std::string> variants; // lower case, sorted, without repeats

    // The canonical text: subtags joined by "-" in their canonical case, e.g. "sr-Latn-RS".
    std::string to_string() const;

    friend bool operator==(const LanguageId&, const LanguageId&) = default;
};

// Reads an identifier with "-" or "_" between subtags, in any case. nullopt for anything else: an empty text,
// a misshapen or misplaced subtag, or extensions and private use (a locale, not a language identifier).
std::optional<LanguageId> parse_language_id(std::string_view text);

// The base language "pl".
LanguageId base_language();

} // namespace i18n
