#include "base/time.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using Kind = base::TimeParseError::Kind;

template <typename Duration>
base::Timestamp at(sys_time<Duration> time)
{
    return base::Timestamp::from_sys_time(time);
}

TEST(Rfc3339, ReadsAnyOffsetAsTheSameInstantInUtc)
{
    struct Case {
        const char* text;
        base::Timestamp expected;
    };
    const Case cases[] = {
        {"2024-05-01T12:34:56Z", at(sys_days{2024y / May / 1} + 12h + 34min + 56s)},
        {"2024-05-01t12:34:56z", at(sys_days{2024y / May / 1} + 12h + 34min + 56s)},
        {"2024-05-01T14:34:56+02:00", at(sys_days{2024y / May / 1} + 12h + 34min + 56s)},
        {"2024-05-01T12:34:56-00:00", at(sys_days{2024y / May / 1} + 12h + 34min + 56s)},
        // Offsets that move the instant across midnight, a month, a year and a leap day.
        {"2024-01-01T01:30:00+02:00", at(sys_days{2023y / December / 31} + 23h + 30min)},
        {"2023-12-31T22:30:00-01:45", at(sys_days{2024y / January / 1} + 15min)},
        {"2024-03-01T00:30:00+01:00", at(sys_days{2024y / February / 29} + 23h + 30min)},
        {"2023-03-01T00:30:00+01:00", at(sys_days{2023y / February / 28} + 23h + 30min)},
        {"2024-02-29T23:00:00-01:00", at(sys_days{2024y / March / 1})},
        {"2024-06-30T00:00:00+23:59", at(sys_days{2024y / June / 29} + 1min)},
        {"2024-06-30T23:59:59-23:59", at(sys_days{2024y / July / 1} + 23h + 58min + 59s)},
        // Fractions of any length; digits past nanoseconds are dropped.
        {"2024-05-01T12:34:56.5Z", at(sys_days{2024y / May / 1} + 12h + 34min + 56s + 500ms)},
        {"2024-05-01T12:34:56.000000001Z", at(sys_days{2024y / May / 1} + 12h + 34min + 56s + 1ns)},
        {"2024-05-01T12:34:56.1234567898765Z", at(sys_days{2024y / May / 1} + 12h + 34min + 56s + 123456789ns)},
        {"2024-01-01T00:00:00.25+00:30", at(sys_days{2023y / December / 31} + 23h + 30min + 250ms)},
        // A leap second is held as the first second of the next minute.
        {"2016-12-31T23:59:60Z", at(sys_days{2017y / January / 1})},
        {"2016-12-31T23:59:60.5Z", at(sys_days{2017y / January / 1} + 500ms)},
        // The ends of the four-digit years, pushed past them by the offset.
        {"0000-01-01T00:00:00+00:01", at(sys_days{year(-1) / December / 31} + 23h + 59min)},
        // (Built from whole seconds: a nanosecond count from 1970 ends in 2262.)
        {"9999-12-31T23:59:59.999999999-23:59",
         at(sys_days{year(10000) / January / 1} + 23h + 58min + 59s) + 999999999ns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = base::parse_rfc3339(c.text);
        ASSERT_TRUE(parsed.has_value()) << parsed.error().to_string();
        EXPECT_EQ(*parsed, c.expected) << base::format_rfc3339(*parsed, base::SecondsFormat::Nanos);
    }
}

TEST(Rfc3339, RefusesMalformedText)
{
    struct Case {
        const char* text;
        Kind kind;
        std::size_t offset;
    };
    const Case cases[] = {
        {"", Kind::TooShort, 0},
        {"2024-05-01", Kind::TooShort, 10},
        {"2024-05-01T12:34:56", Kind::TooShort, 19},
        {"2024-05-01T12:34:56.", Kind::TooShort, 20},
        {"2024-05-01T12:34:56+02", Kind::TooShort, 22},
        {"2024-05-01 12:34:56Z", Kind::Invalid, 10},
        {"2024-05-01T12:34Z", Kind::Invalid, 16},
        {"2024-05-01T2:34:56Z", Kind::Invalid, 12},
        {"2024-05-01T12:34:56.Z", Kind::Invalid, 20},
        {"2024-05-01T12:34:56,5Z", Kind::Invalid, 19},
        {"2024-05-01T12:34:56+0200", Kind::Invalid, 22},
        {"2024-05-01T12:34:56UTC", Kind::Invalid, 19},
        {"2024-5-01T12:34:56Z", Kind::Invalid, 6},
        {" 2024-05-01T12:34:56Z", Kind::Invalid, 0},
        {"2024-05-01T12:34:56Z ", Kind::TooLong, 20},
        {"2024-05-01T12:34:56+02:00Z", Kind::TooLong, 25},
        {"2024-13-01T12:34:56Z", Kind::OutOfRange, 5},
        {"2023-02-29T12:34:56Z", Kind::OutOfRange, 8},
        {"2024-05-01T24:00:00Z", Kind::OutOfRange, 11},
        {"2024-05-01T12:60:00Z", Kind::OutOfRange, 14},
        {"2024-05-01T12:34:61Z", Kind::OutOfRange, 17},
        {"2024-05-01T12:34:56+24:00", Kind::OutOfRange, 20},
        {"2024-05-01T12:34:56-02:60", Kind::OutOfRange, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = base::parse_rfc3339(c.text);
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(parsed.error().kind, c.kind);
        EXPECT_EQ(parsed.error().offset, c.offset);
    }
}

TEST(Rfc3339, WritesUtcWithTheRequestedFraction)
{
    using F = base::SecondsFormat;
    struct Case {
        base::Timestamp time;
        F format;
        const char* expected;
    };
    const auto noon = sys_days{2025y / March / 1} + 18h + 4min + 9s;
    const Case cases[] = {
        {at(noon), F::Auto, "2025-03-01T18:04:09Z"},
        {at(noon + 250ms), F::Auto, "2025-03-01T18:04:09.250Z"},
        {at(noon + 1500us), F::Auto, "2025-03-01T18:04:09.001500Z"},
        {at(noon + 1ns), F::Auto, "2025-03-01T18:04:09.000000001Z"},
        {at(noon + 999999999ns), F::Secs, "2025-03-01T18:04:09Z"},
        {at(noon + 999999999ns), F::Millis, "2025-03-01T18:04:09.999Z"},
        {at(noon + 999999999ns), F::Micros, "2025-03-01T18:04:09.999999Z"},
        {at(noon), F::Millis, "2025-03-01T18:04:09.000Z"},
        {at(noon), F::Nanos, "2025-03-01T18:04:09.000000000Z"},
        // Before 1970 the fraction still counts forward from the whole second.
        {at(sys_days{1969y / December / 31} + 23h + 59min + 59s + 250ms), F::Auto, "1969-12-31T23:59:59.250Z"},
        {at(sys_days{year(99) / January / 2}), F::Auto, "0099-01-02T00:00:00Z"},
        {at(sys_days{year(-1) / December / 31}), F::Auto, "-0001-12-31T00:00:00Z"},
        {at(sys_days{year(10000) / January / 1}), F::Auto, "+10000-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(base::format_rfc3339(c.time, c.format), c.expected);
    }
}

TEST(Rfc3339, WrittenTextReadsBackAsTheSameInstant)
{
    const base::Timestamp times[] = {
        base::Timestamp::now(),
        at(sys_days{1969y / July / 20} + 20h + 17min + 40s + 123us),
        at(sys_days{2024y / February / 29} + 23h + 59min + 59s + 999999999ns),
        at(sys_days{year(0) / January / 1}),
    };
    for (const auto& time : times) {
        for (auto format : {base::SecondsFormat::Auto, base::SecondsFormat::Nanos}) {
            auto text = base::format_rfc3339(time, format);
            SCOPED_TRACE(text);
            EXPECT_EQ(base::parse_rfc3339(text).value(), time);
        }
    }
}

TEST(Timestamp, StepsCarryAcrossSecondsBothWays)
{
    auto start = at(sys_days{2024y / December / 31} + 23h + 59min + 59s + 900ms);
    EXPECT_EQ(start + 200ms, at(sys_days{2025y / January / 1} + 100ms));
    EXPECT_EQ(start - 1950ms, at(sys_days{2024y / December / 31} + 23h + 59min + 57s + 950ms));
    EXPECT_EQ(start + -1950ms, start - 1950ms);
    EXPECT_EQ((start + 24h).seconds(), start.seconds() + 24h);
    EXPECT_LT(start, start + 1ns);
    EXPECT_LT(start - 1ns, start);
    EXPECT_EQ((start - 900ms).subsecond(), 0ns);
}

} // namespace
