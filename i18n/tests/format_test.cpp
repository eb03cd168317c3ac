#include "i18n/format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono;

i18n::LocaleFormats formats_of(const char* tag)
{
    return i18n::format::new_formats(i18n::parse_language_id(tag).value());
}

i18n::Instant utc(int y, unsigned m, unsigned d, int hour, int minute)
{
    return i18n::Instant(sys_days(year{y} / month{m} / day{d}) + hours{hour} + minutes{minute});
}

const std::string nbsp = "\u00A0";

TEST(LocaleFormats, IntegersFollowTheLocalesGroupingAndMinus)
{
    struct Case {
        const char* locale;
        std::int64_t value;
        std::string expected;
    } cases[] = {
        {"pl", 1234, "1234"}, // Polish groups only from five digits on
        {"pl", 12345, "12" + nbsp + "345"},
        {"pl", -1234567, "-1" + nbsp + "234" + nbsp + "567"},
        {"en", 1234, "1,234"},
        {"en", -9223372036854775807 - 1, "-9,223,372,036,854,775,808"},
        {"de", 1234, "1.234"},
        {"sv", -5, "\u22125"},
        {"en", 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.value));
        EXPECT_EQ(formats_of(c.locale).integer(c.value), c.expected);
    }
}

TEST(LocaleFormats, FixedPointShowsWholeValuesWithoutFraction)
{
    struct Case {
        const char* locale;
        std::uint32_t value;
        std::uint32_t digits;
        std::string expected;
    } cases[] = {
        {"pl", 30, 1, "3"},
        {"pl", 31, 1, "3,1"},
        {"en", 31, 1, "3.1"},
        {"pl", 0, 1, "0"},
        {"pl", 5, 0, "5"},
        {"en", 7, 1, "0.7"},
        {"en", 5, 2, "0.05"},
        {"en", 150, 2, "1.50"},
        {"pl", 123456789, 2, "1" + nbsp + "234" + nbsp + "567,89"},
        {"en", 4294967295u, 0, "4,294,967,295"},
        // 10^20 does not fit 64 bits: the value is shifted, never divided.
        {"en", 7, 20, "0.00000000000000000007"},
        {"en", 4294967295u, 10, "0.4294967295"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.value) + "/" + std::to_string(c.digits));
        EXPECT_EQ(formats_of(c.locale).fixed_point(c.value, c.digits), c.expected);
    }
}

TEST(LocaleFormats, FixedPointBeyondIcusPaddingStillHasExactlyTheDigits)
{
    for (std::uint32_t digits : {999u, 1000u, 1500u, 32767u, 40000u}) {
        SCOPED_TRACE(digits);
        std::string text = formats_of("en").fixed_point(1500, digits);
        std::uint32_t expected_digits = std::min(digits, 32767u);
        ASSERT_EQ(text.size(), 2 + expected_digits);
        EXPECT_EQ(text.substr(0, 2), "0.");
        EXPECT_EQ(text.substr(2 + expected_digits - 4), "1500");
    }
}

TEST(LocaleFormats, DatesAreWarsawCalendarDaysInTheLocalesShortForm)
{
    struct Case {
        const char* name;
        const char* locale;
        i18n::Instant instant;
        const char* expected;
    } cases[] = {
        {"WinterMidnightIsOneHourAhead", "pl", utc(2024, 12, 31, 23, 30), "1.01.2025"},
        {"BeforeWinterMidnight", "pl", utc(2024, 12, 31, 22, 59), "31.12.2024"},
        {"SummerMidnightIsTwoHoursAhead", "pl", utc(2024, 6, 30, 22, 30), "1.07.2024"},
        {"BeforeSummerMidnight", "pl", utc(2024, 6, 30, 21, 59), "30.06.2024"},
        // Clocks go forward at 01:00 UTC on 31 March 2024.
        {"LastMinuteOfWinterDay", "pl", utc(2024, 3, 30, 22, 59), "30.03.2024"},
        {"FirstMinuteOfChangeDay", "pl", utc(2024, 3, 30, 23, 0), "31.03.2024"},
        {"LastMinuteOfChangeDayInSummerTime", "pl", utc(2024, 3, 31, 21, 59), "31.03.2024"},
        {"FirstMinuteAfterSpringChange", "pl", utc(2024, 3, 31, 22, 0), "1.04.2024"},
        // Clocks go back at 01:00 UTC on 27 October 2024.
        {"LastMinuteBeforeAutumnChangeDay", "pl", utc(2024, 10, 26, 21, 59), "26.10.2024"},
        {"FirstMinuteOfAutumnChangeDay", "pl", utc(2024, 10, 26, 22, 0), "27.10.2024"},
        {"LastMinuteOfAutumnChangeDayInWinterTime", "pl", utc(2024, 10, 27, 22, 59), "27.10.2024"},
        {"FirstMinuteAfterAutumnChange", "pl", utc(2024, 10, 27, 23, 0), "28.10.2024"},
        {"English", "en", utc(2024, 12, 31, 23, 30), "1/1/25"},
        {"German", "de", utc(2024, 6, 30, 22, 30), "01.07.24"},
        {"Swedish", "sv", utc(2024, 6, 30, 22, 30), "2024-07-01"},
        {"Slovak", "sk", utc(2024, 6, 30, 22, 30), "1. 7. 2024"},
        {"BeforeTheEpoch", "en", utc(1969, 12, 31, 23, 30), "1/1/70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formats_of(c.locale).date(c.instant), c.expected);
    }
}

// One formats asked for date after date, as a list of thousands of matches asks it: a run of the same day, a day
// that comes back after others and a far day between them each read as their own.
TEST(LocaleFormats, DatesAskedOneAfterAnotherEachReadAsTheirOwnDay)
{
    auto formats = formats_of("pl");
    const std::pair<i18n::Instant, const char*> asked[] = {
        {utc(2024, 3, 30, 22, 59), "30.03.2024"}, {utc(2024, 3, 30, 8, 0), "30.03.2024"},
        {utc(2024, 3, 30, 23, 0), "31.03.2024"},  {utc(2024, 3, 31, 21, 59), "31.03.2024"},
        {utc(2024, 3, 31, 22, 0), "1.04.2024"},   {utc(12000, 3, 1, 23, 30), "1.03.12000"},
        {utc(2024, 3, 30, 22, 59), "30.03.2024"}, {utc(2024, 3, 31, 22, 0), "1.04.2024"},
    };
    for (const auto& [instant, expected] : asked)
        EXPECT_EQ(formats.date(instant), expected) << expected;
}

// One formats asked across the zone's changes of offset, forward, backward and jumping between years, gives each
// instant the day a formats asked nothing before gives it.
TEST(LocaleFormats, DatesAcrossTheZonesChangesReadAsAFreshFormatsReadsThem)
{
    std::vector<i18n::Instant> asked;
    // Around midnight in Warsaw on the days the clocks change, ten minutes apart, both ways.
    for (i18n::Instant from : {utc(2024, 3, 30, 21, 0), utc(2024, 10, 26, 21, 0), utc(2024, 10, 27, 21, 0),
                               utc(1946, 4, 13, 21, 0), utc(1915, 8, 4, 21, 0)})
        for (int step = 0; step < 24; ++step)
            asked.push_back(from + minutes(10 * step));
    for (int step = 24; step-- > 0;)
        asked.push_back(utc(2024, 3, 30, 21, 0) + minutes(10 * step));
    // The offset learnt in one year asked of another.
    asked.insert(asked.end(), {utc(2024, 6, 30, 22, 30), utc(2023, 12, 31, 23, 30), utc(2024, 6, 30, 21, 59),
                               utc(1700, 1, 1, 23, 30), utc(2024, 12, 31, 23, 30), utc(9999, 12, 31, 23, 30)});
    auto formats = formats_of("pl");
    for (i18n::Instant instant : asked)
        EXPECT_EQ(formats.date(instant), formats_of("pl").date(instant))
            << duration_cast<minutes>(instant.time_since_epoch()).count();
}

TEST(LocaleFormats, FarInstantsStillGiveADay)
{
    auto formats = formats_of("en");
    // Year 12000 lies outside the zone's range and is taken as UTC.
    EXPECT_EQ(formats.date(utc(12000, 3, 1, 23, 30)), "3/1/00");
    // Hundreds of millions of years away no calendar of ICU applies; the ISO form names the day.
    EXPECT_EQ(formats.date(i18n::Instant(milliseconds(std::numeric_limits<std::int64_t>::max()))), "292278994-08-17");
}

TEST(LocaleFormats, AnUnknownLanguageStillFormats)
{
    // "xx" has no CLDR data of its own; the root locale's format (no grouping) applies.
    EXPECT_EQ(formats_of("xx").integer(-1234567), "-1234567");
    EXPECT_EQ(formats_of("xx").fixed_point(15, 1), "1.5");
}

} // namespace
