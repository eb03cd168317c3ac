/*
 * Checks the reading of year-month-day texts into calendar dates and the order of those dates. A
 * setting says whether month and day need two digits or may have one. Refused texts must give both
 * the kind of error and the offset where reading failed, so a change in the order of the parser's
 * checks can show up here.
 */
#include "base/date.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using Kind = base::TimeParseError::Kind;

TEST(Date, ReadsExistingDates)
{
    struct Case {
        const char* text;
        base::DateDigits digits;
        year_month_day expected;
    };
    // 2000 is a leap year because 400 divides it, while 1900, refused below, is not. Years 0000
    // and 9999 are the ends of what four digits can hold.
    const Case cases[] = {
        {"2024-02-29", base::DateDigits::Two, 2024y / February / 29},
        {"2000-02-29", base::DateDigits::Two, 2000y / February / 29},
        {"0000-01-01", base::DateDigits::Two, year(0) / January / 1},
        {"9999-12-31", base::DateDigits::Two, 9999y / December / 31},
        {"2024-3-7", base::DateDigits::OneOrTwo, 2024y / March / 7},
        {"2024-11-30", base::DateDigits::OneOrTwo, 2024y / November / 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto date = base::Date::parse(c.text, c.digits);
        ASSERT_TRUE(date.has_value()) << date.error().to_string();
        EXPECT_EQ(date->ymd(), c.expected);
    }
}

TEST(Date, RefusesMalformedAndNonexistentDates)
{
    struct Case {
        const char* text;
        base::DateDigits digits;
        Kind kind;
        std::size_t offset;
    };
    // OutOfRange points at the start of the field (5 for the month, 8 for the day), Invalid at the
    // character that does not fit, TooLong at the first one left over and TooShort at the text's
    // end. In "2024-003-07" the month takes "00" and the "3" at 7 stands where a dash must be.
    const Case cases[] = {
        {"2023-02-29", base::DateDigits::Two, Kind::OutOfRange, 8},
        {"1900-02-29", base::DateDigits::Two, Kind::OutOfRange, 8},
        {"2024-04-31", base::DateDigits::Two, Kind::OutOfRange, 8},
        {"2024-01-00", base::DateDigits::Two, Kind::OutOfRange, 8},
        {"2024-13-01", base::DateDigits::Two, Kind::OutOfRange, 5},
        {"2024-00-10", base::DateDigits::Two, Kind::OutOfRange, 5},
        {"2024-3-07", base::DateDigits::Two, Kind::Invalid, 6},
        {"2024-003-07", base::DateDigits::OneOrTwo, Kind::Invalid, 7},
        {"24-03-07", base::DateDigits::OneOrTwo, Kind::Invalid, 2},
        {"+2024-03-07", base::DateDigits::Two, Kind::Invalid, 0},
        {"2024/03/07", base::DateDigits::Two, Kind::Invalid, 4},
        {"2024-03-07T00:00:00Z", base::DateDigits::Two, Kind::TooLong, 10},
        {"2024-03-07 ", base::DateDigits::Two, Kind::TooLong, 10},
        {" 2024-03-07", base::DateDigits::Two, Kind::Invalid, 0},
        {"2024-03-", base::DateDigits::Two, Kind::TooShort, 8},
        {"", base::DateDigits::Two, Kind::TooShort, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto date = base::Date::parse(c.text, c.digits);
        ASSERT_FALSE(date.has_value());
        EXPECT_EQ(date.error().kind, c.kind);
        EXPECT_EQ(date.error().offset, c.offset);
    }
}

TEST(Date, OrdersByCalendar)
{
    EXPECT_LT(base::Date(2023y / December / 31), base::Date(2024y / January / 1));
    // As numbers 9 comes before 10; compared as unpadded text it would come after.
    EXPECT_LT(base::Date(2024y / February / 9), base::Date(2024y / February / 10));
    EXPECT_EQ(base::Date::parse("2024-2-9", base::DateDigits::OneOrTwo).value(), base::Date::parse("2024-02-09").value());
}

} // namespace
