#pragma once
// Calendar dates (year, month, day in the proleptic Gregorian calendar) and the error of reading dates and
// date-times from text.
#include "base/result.h"

#include <chrono>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

struct TimeParseError {
    enum class Kind {
        Invalid,    // a character that does not belong where it stands
        TooShort,   // the text ends before the date or time is complete
        TooLong,    // text follows a complete date or time
        OutOfRange, // a field outside its range: month 13, 30 February, hour 24, offset +24:00
    };
    Kind kind;
    std::size_t offset; // where the fault was found

    std::string to_string() const;
};

// How many digits month and day may have when a date is read; years always have four.
enum class DateDigits {
    Two,      // "2024-03-07" only
    OneOrTwo, // also "2024-3-7"
};

class Date {
public:
    // `ymd` must be a valid date (ymd.ok()).
    constexpr explicit Date(std::chrono::year_month_day ymd) : ymd_(ymd) {}

    // Reads "YYYY-MM-DD" (or with DateDigits::OneOrTwo, month and day of one digit too). A date that does not
    // exist (2023-02-29) is OutOfRange; anything around the date, white space included, is an error.
    static Result<Date, TimeParseError> parse(std::string_view text, DateDigits digits = DateDigits::Two);

    constexpr std::chrono::year_month_day ymd() const { return ymd_; }

    friend constexpr bool operator==(const Date&, const Date&) = default;
    friend constexpr auto operator<=>(const Date&, const Date&) = default;

private:
    std::chrono::year_month_day ymd_;
};

} // namespace base
