/*
 * Upper-cases UTF-8 text through ICU with the root locale, so no language's special rules, such as
 * the Turkish dotted i, apply. Both functions decode with U8_NEXT first, because the conversion to
 * UnicodeString would replace ill-formed bytes with U+FFFD instead of leaving them as they were.
 */
#include "i18n/case_mapping.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <cstdint>

std::string i18n::upper_first_character(std::string_view text)
{
    if (text.empty())
        return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t end = 0;
    UChar32 first = 0;
    // Moves `end` past the character, to 2 for "ß", which is where the unchanged rest begins;
    // `first` is negative for ill-formed bytes.
    U8_NEXT(bytes, end, length, first);
    if (first < 0)
        return std::string(text);
    std::string upper;
    // The root locale: a map or word label is no sentence of one language.
    icu::UnicodeString(first).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
    upper.append(text.substr(static_cast<std::size_t>(end)));
    return upper;
}

std::string i18n::upper_case(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (std::int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0)
            return std::string(text);
    }
    std::string upper;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length)).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
    return upper;
}
