/*
 * Runs decimal text through an ICU number formatter and returns UTF-8. format_decimal_number
 * applies the formatter with a minimum of fraction digits, and format_decimal_text converts its
 * result and adds by hand the zeros that lie past ICU's limit. Both answer an ICU failure with
 * nullopt.
 */
#include "i18n/icu_decimal.h"

#include <algorithm>

namespace {

// ICU pads at most this many fraction digits itself.
constexpr std::uint32_t icu_max_fraction = 999;

std::size_t fraction_digits_of(std::string_view decimal)
{
    auto point = decimal.find('.');
    if (point == std::string_view::npos)
        return 0;
    // Trailing zeros do not count: "1.50" gives 1. In "3.00" the search stops at the point itself,
    // which gives 0.
    auto last = decimal.find_last_not_of('0');
    return last > point ? last - point : 0;
}

} // namespace

icu::number::LocalizedNumberFormatter i18n::detail::decimal_formatter(const icu::Locale& locale)
{
    // ICU's default rounds to six fraction digits; CLDR's decimal format itself does not round.
    return icu::number::NumberFormatter::withLocale(locale).precision(icu::number::Precision::unlimited());
}

std::optional<icu::number::FormattedNumber> i18n::detail::format_decimal_number(
    const icu::number::LocalizedNumberFormatter& formatter, std::string_view decimal, std::uint32_t min_fraction)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::StringPiece piece(decimal.data(), static_cast<int32_t>(decimal.size()));
    std::optional<icu::number::FormattedNumber> number;
    if (min_fraction == 0) {
        number = formatter.formatDecimal(piece, status);
    } else {
        // precision() returns a changed copy, so the caller's formatter keeps its unlimited
        // precision. minFraction pads but does not round.
        auto padded = formatter.precision(
            icu::number::Precision::minFraction(static_cast<int32_t>(std::min(min_fraction, icu_max_fraction))));
        number = padded.formatDecimal(piece, status);
    }
    if (U_FAILURE(status))
        return std::nullopt;
    return number;
}

std::optional<std::string> i18n::detail::format_decimal_text(const icu::number::LocalizedNumberFormatter& formatter,
                                                             std::string_view decimal, std::uint32_t min_fraction)
{
    auto number = format_decimal_number(formatter, decimal, min_fraction);
    if (!number)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    std::string text = to_utf8(number->toString(status));
    if (U_FAILURE(status))
        return std::nullopt;
    // For "1.5" with a minimum of 1200, ICU shows 999 fraction digits and the loop adds 201 zeros.
    // If the text itself has more than 999 significant fraction digits, that larger count is the
    // start.
    std::size_t shown = std::max<std::size_t>(fraction_digits_of(decimal), std::min(min_fraction, icu_max_fraction));
    if (min_fraction > shown) {
        // Past ICU's limit the missing zeros go at the end, in the locale's own zero digit.
        UErrorCode zero_status = U_ZERO_ERROR;
        std::string zero = to_utf8(formatter.formatInt(0, zero_status).toString(zero_status));
        if (U_FAILURE(zero_status))
            return std::nullopt;
        for (std::size_t i = shown; i < min_fraction; ++i)
            text += zero;
    }
    return text;
}

std::string i18n::detail::to_utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}
