/*
 * Formats integers, fixed-point values and Warsaw dates with ICU objects built once per language,
 * and supplies the number hook for Fluent. Fractional values reach ICU as decimal text, so no
 * digit is lost to binary rounding on the way. A date goes from UTC instant to Warsaw wall clock,
 * then to a day number, then to text; the last offset span and the last day's text are kept
 * between calls under one mutex. ICU failures in the constructor and in number formatting go to
 * broken_contract, while the hook answers them with nullopt.
 */
#include "i18n/format.h"

#include "i18n/contract.h"
#include "i18n/fluent/formatter_cache.h"
#include "i18n/icu_decimal.h"

#include <unicode/basictz.h>
#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr std::int64_t ms_per_day = 86'400'000;
// Fraction digits beyond this are refused by the hook and capped by fixed-point formatting.
constexpr std::uint32_t max_fraction_digits = 32'767;
// The range of instants ICU's calendars accept.
constexpr double icu_min_millis = -184'303'902'528'000'000.0;
constexpr double icu_max_millis = 183'882'168'921'600'000.0;

// C++ division truncates toward zero, which would put the last moments of 1969 on day 0. This
// rounds down instead: -1 ms divided by a day gives -1. The divisor must not be zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The proleptic Gregorian date of a count of days since 1970-01-01.
CivilDate civil_from_days(std::int64_t days)
{
    // Moves the origin to 1 March of year 0, so that a leap day comes last in its counted year and
    // the month lengths before it follow one fixed pattern.
    days += 719468;
    std::int64_t era = floor_div(days, 146097);
    // An era is 400 years. Because floor_div rounds down, this stays within 0..146096 for dates
    // before the origin too, as the unsigned arithmetic below requires.
    auto day_of_era = static_cast<std::uint64_t>(days - era * 146097);
    std::uint64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400;
    std::uint64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    std::uint64_t mp = (5 * day_of_year + 2) / 153;
    auto day = static_cast<unsigned>(day_of_year - (153 * mp + 2) / 5 + 1);
    auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the counted year that began the March before, hence the added
    // year. Day 0 gives era 4, year_of_era 369, day_of_year 306 and mp 10, which is 1 January of
    // 1969 + 1.
    return {month <= 2 ? year + 1 : year, month, day};
}

icu::Locale icu_locale(const i18n::LanguageId& language)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(language.to_string(), status);
    if (U_SUCCESS(status) && !locale.isBogus())
        return locale;
    // ICU calls do nothing when handed a status that already holds a failure, so it is cleared
    // before the second try.
    status = U_ZERO_ERROR;
    locale = icu::Locale::forLanguageTag(i18n::base_language().to_string(), status);
    if (U_FAILURE(status) || locale.isBogus())
        i18n::detail::broken_contract("the base language parses");
    return locale;
}

} // namespace

struct i18n::LocaleFormats::Impl {
    icu::number::LocalizedNumberFormatter decimal;
    // ICU's date formats and zones are not documented as safe for concurrent use; a date is one short call.
    mutable std::mutex date_mutex;
    std::unique_ptr<icu::DateFormat> date;
    std::unique_ptr<icu::TimeZone> warsaw;
    // The last day formatted and its text: a list of thousands of dates, sorted, holds runs of the same day.
    std::optional<std::pair<std::int64_t, std::string>> last_day;
    // Warsaw's offset at the last time asked, and the span between the zone's two transitions around it where the
    // offset holds: the zone's own look-up is the larger part of a date.
    struct OffsetSpan {
        double from = 0; // the transition at or before, in UTC milliseconds
        double to = 0;   // the next transition
        // Standard offset plus daylight saving, in milliseconds to add to UTC: 3,600,000 for one
        // hour ahead.
        std::int64_t offset = 0;
    };
    std::optional<OffsetSpan> last_offset;
};

i18n::LocaleFormats::LocaleFormats(const LanguageId& language) : impl_(std::make_unique<Impl>())
{
    icu::Locale locale = icu_locale(language);
    impl_->decimal = detail::decimal_formatter(locale);
    impl_->date.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    if (!impl_->date)
        detail::broken_contract("compiled CLDR data covers every locale");
    // The formatter gets a wall-clock date already in Warsaw time, as midnight UTC of that day; its calendar
    // stays Gregorian before 1582 too, so every date reads as the ISO calendar has it.
    std::unique_ptr<icu::Calendar> calendar(impl_->date->getCalendar()->clone());
    // A calendar of another class fails the cast and keeps its own reckoning.
    if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(calendar.get())) {
        UErrorCode status = U_ZERO_ERROR;
        gregorian->setGregorianChange(-std::numeric_limits<double>::max(), status);
    }
    // The day arrives as midnight UTC; a calendar in a zone west of that would print the day
    // before.
    calendar->setTimeZone(*icu::TimeZone::getGMT());
    // adoptCalendar takes ownership, hence the release().
    impl_->date->adoptCalendar(calendar.release());
    impl_->warsaw.reset(icu::TimeZone::createTimeZone("Europe/Warsaw"));
    icu::UnicodeString id;
    if (!impl_->warsaw || impl_->warsaw->getID(id) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID))
        detail::broken_contract("compiled time-zone data holds Europe/Warsaw");
}

// Defined here because deleting the Impl needs its complete type, which the header does not have.
i18n::LocaleFormats::~LocaleFormats() = default;
// A moved-from object has no Impl left; it can only be destroyed or assigned to.
i18n::LocaleFormats::LocaleFormats(LocaleFormats&&) noexcept = default;
i18n::LocaleFormats& i18n::LocaleFormats::operator=(LocaleFormats&&) noexcept = default;

std::string i18n::LocaleFormats::integer(std::int64_t value) const
{
    UErrorCode status = U_ZERO_ERROR;
    std::string text = detail::to_utf8(impl_->decimal.formatInt(value, status).toString(status));
    if (U_FAILURE(status))
        detail::broken_contract("compiled CLDR data covers every locale");
    return text;
}

std::string i18n::LocaleFormats::fixed_point(std::uint32_t value, std::uint32_t digits) const
{
    std::uint64_t scale = 1;
    // The scale fits up to 19 digits. Beyond that it exceeds every 32-bit value, so no whole
    // result is possible and the first shortcut is skipped.
    bool scale_fits = true;
    for (std::uint32_t i = 0; i < digits && scale_fits; ++i) {
        if (scale > std::numeric_limits<std::uint64_t>::max() / 10)
            scale_fits = false;
        else
            scale *= 10;
    }
    if (scale_fits && value >= scale && value % scale == 0)
        return integer(static_cast<std::int64_t>(value / scale));
    // Zero never passes the test above, because scale is at least 1; it is shown without a
    // fraction for any number of digits.
    if (value == 0)
        return integer(0);
    std::uint32_t shift = std::min(digits, max_fraction_digits);
    std::string digits_text = std::to_string(value);
    std::string decimal;
    // The point is placed in the digit string: (5, 2) becomes "0." + "0" + "5", and (150, 2)
    // splits into "1" and "50". Passing shift as the minimum keeps the last zero of "1.50".
    if (digits_text.size() <= shift)
        decimal = "0." + std::string(shift - digits_text.size(), '0') + digits_text;
    else
        decimal = digits_text.substr(0, digits_text.size() - shift) + "." + digits_text.substr(digits_text.size() - shift);
    auto text = detail::format_decimal_text(impl_->decimal, decimal, shift);
    if (!text)
        detail::broken_contract("compiled CLDR data covers every locale");
    return *text;
}

std::string i18n::LocaleFormats::date(Instant instant) const
{
    std::int64_t millis = instant.time_since_epoch().count();
    std::int64_t utc_year = civil_from_days(floor_div(millis, ms_per_day)).year;
    // Held to the end, since the date format and both remembered results are shared by all
    // callers.
    std::lock_guard lock(impl_->date_mutex);
    if (utc_year >= -9999 && utc_year <= 9999) {
        const auto at = static_cast<UDate>(millis);
        auto& span = impl_->last_offset;
        if (span && span->from <= at && at < span->to) {
            millis += span->offset;
        } else {
            // Cleared first, so a failed look-up leaves no stale span; the instant is then dated
            // in UTC.
            span.reset();
            UErrorCode status = U_ZERO_ERROR;
            int32_t raw = 0;
            int32_t dst = 0;
            impl_->warsaw->getOffset(at, false, raw, dst, status);
            if (U_SUCCESS(status)) {
                const std::int64_t offset = static_cast<std::int64_t>(raw) + dst;
                millis += offset;
                if (const auto* zone = dynamic_cast<const icu::BasicTimeZone*>(impl_->warsaw.get())) {
                    icu::TimeZoneTransition before;
                    icu::TimeZoneTransition after;
                    // A side without a transition stays open to infinity.
                    Impl::OffsetSpan found{-std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::infinity(), offset};
                    // true accepts a transition exactly at this instant, while the search for the
                    // next one excludes it. This matches the half-open test from <= at < to.
                    if (zone->getPreviousTransition(at, true, before))
                        found.from = before.getTime();
                    if (zone->getNextTransition(at, false, after))
                        found.to = after.getTime();
                    if (found.from <= at && at < found.to)
                        span = found;
                }
            }
        }
    }
    // The day is taken after the offset is added: 23:30 UTC on 31 December falls on 1 January in
    // Warsaw.
    std::int64_t days = floor_div(millis, ms_per_day);
    auto midnight = static_cast<double>(days) * static_cast<double>(ms_per_day);
    if (midnight >= icu_min_millis && midnight <= icu_max_millis) {
        if (impl_->last_day && impl_->last_day->first == days)
            return impl_->last_day->second;
        icu::UnicodeString text;
        impl_->date->format(midnight, text);
        // Empty text counts as a failure: it is not remembered, and the ISO form below is used.
        if (!text.isEmpty()) {
            impl_->last_day.emplace(days, detail::to_utf8(text));
            return impl_->last_day->second;
        }
    }
    // Millions of years away ICU has no calendar; the ISO form still names the day.
    CivilDate date = civil_from_days(days);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lld-%02u-%02u", static_cast<long long>(date.year), date.month, date.day);
    return buffer;
}

i18n::LocaleFormats i18n::format::new_formats(const LanguageId& language)
{
    return LocaleFormats(language);
}

std::optional<std::string> i18n::format::fluent_number(const fluent::FluentValue& value,
                                                       fluent::FormatterCache& cache)
{
    const auto* number = std::get_if<fluent::FluentNumber>(&value);
    if (!number)
        return std::nullopt;
    // The shortest text hands ICU "0.1" and not the long binary expansion of that double.
    auto decimal = fluent::shortest_decimal(number->value);
    if (!decimal)
        return std::nullopt;
    std::uint32_t min_fraction = number->minimum_fraction_digits.value_or(0);
    if (min_fraction > max_fraction_digits)
        return std::nullopt;
    const auto* formatter = cache.decimal();
    if (!formatter)
        return std::nullopt;
    return detail::format_decimal_text(*formatter, *decimal, min_fraction);
}
