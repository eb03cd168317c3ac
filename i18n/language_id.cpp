/*
 * Splits a tag at its separators, then walks the pieces once from left to right, taking language,
 * script and region by shape and treating the rest as variants. The predicates test only length
 * and character class, so a well-shaped but unregistered subtag passes. Case is folded while the
 * fields are filled, so two spellings of one tag compare equal.
 */
#include "i18n/language_id.h"

#include "i18n/languages.h"
#include "base/ascii.h"

#include <algorithm>

namespace {

bool all_of(std::string_view text, bool (*pred)(char))
{
    return std::all_of(text.begin(), text.end(), pred);
}
bool is_alpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_alnum(char c)
{
    return is_alpha(c) || is_digit(c);
}

bool is_language(std::string_view s)
{
    return ((s.size() >= 2 && s.size() <= 3) || (s.size() >= 5 && s.size() <= 8)) && all_of(s, is_alpha);
}
bool is_script(std::string_view s)
{
    return s.size() == 4 && all_of(s, is_alpha);
}
bool is_region(std::string_view s)
{
    return (s.size() == 2 && all_of(s, is_alpha)) || (s.size() == 3 && all_of(s, is_digit));
}
bool is_variant(std::string_view s)
{
    // A four-character variant must start with a digit, which keeps it apart from a script: "1996"
    // is a variant, "Latn" is not.
    return all_of(s, is_alnum) && ((s.size() >= 5 && s.size() <= 8) || (s.size() == 4 && is_digit(s[0])));
}

std::vector<std::string_view> split(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last piece is pushed too. Empty text therefore gives
    // one empty piece, and the caller may read the first element unchecked.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '-' || text[i] == '_') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

std::string i18n::LanguageId::to_string() const
{
    std::string text = language;
    for (const std::string* part : {&script, &region})
        if (!part->empty())
            text += "-" + *part;
    for (const auto& variant : variants)
        text += "-" + variant;
    return text;
}

std::optional<i18n::LanguageId> i18n::parse_language_id(std::string_view text)
{
    auto parts = split(text);
    std::size_t i = 0;
    if (!is_language(parts[i]))
        return std::nullopt;
    LanguageId id;
    id.language = base::ascii_lower(parts[i++]);
    if (i < parts.size() && is_script(parts[i])) {
        id.script = base::ascii_lower(parts[i++]);
        id.script[0] = static_cast<char>(id.script[0] - 'a' + 'A');
    }
    // A piece that fits no optional field stays for the variant loop, which enforces order: in
    // "en-US-Latn" the script comes too late and the text is refused.
    if (i < parts.size() && is_region(parts[i]))
        id.region = base::ascii_upper(parts[i++]);
    for (; i < parts.size(); ++i) {
        if (!is_variant(parts[i]))
            return std::nullopt;
        std::string variant = base::ascii_lower(parts[i]);
        // Inserting at the lower bound keeps the list sorted, and a repeated variant is dropped,
        // not refused.
        auto at = std::lower_bound(id.variants.begin(), id.variants.end(), variant);
        if (at == id.variants.end() || *at != variant)
            id.variants.insert(at, std::move(variant));
    }
    return id;
}

i18n::LanguageId i18n::base_language()
{
    return LanguageId{std::string(base_language_code), {}, {}, {}};
}
