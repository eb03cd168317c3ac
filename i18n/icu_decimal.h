#pragma once
// Private to the i18n library (includes ICU): making CLDR decimal formatters and formatting exact decimal texts
// with them, shared by the localizer's formats and the Fluent bundles' formatter caches.
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace i18n::detail {

// The decimal formatter of a locale with the locale's grouping, separators and minus sign, and no rounding:
// every digit of the value is shown.
icu::number::LocalizedNumberFormatter decimal_formatter(const icu::Locale& locale);

// The ICU number of an exact decimal text ("12.5", "-3", "0.000001"), shown with at least `min_fraction` fraction
// digits; nullopt when ICU refuses the text.
std::optional<icu::number::FormattedNumber> format_decimal_number(
    const icu::number::LocalizedNumberFormatter& formatter, std::string_view decimal, std::uint32_t min_fraction);

// The same as text; fraction digits beyond what ICU pads itself (999) are appended here.
std::optional<std::string> format_decimal_text(const icu::number::LocalizedNumberFormatter& formatter,
                                               std::string_view decimal, std::uint32_t min_fraction);

std::string to_utf8(const icu::UnicodeString& text);

} // namespace i18n::detail
