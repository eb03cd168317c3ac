/*
 * Reads and writes calendar dates as text, and holds the scanner that does the reading. A Scanner
 * moves forward over the text one character at a time, and its position becomes the offset in an
 * error. Date::parse runs read_date and then finish; read_date itself tolerates text after the
 * date, so that a longer format can continue with the same scanner.
 */
#include "base/date.h"

#include "base/calendar_text.h"

#include <fmt/format.h>

namespace ct = base::calendar_text;
using Kind = base::TimeParseError::Kind;

std::string base::TimeParseError::to_string() const
{
    std::string at = " at offset " + std::to_string(offset);
    switch (kind) {
    case Kind::Invalid:
        return "input contains invalid characters" + at;
    case Kind::TooShort:
        return "premature end of input" + at;
    case Kind::TooLong:
        return "trailing input" + at;
    case Kind::OutOfRange:
        return "input is out of range" + at;
    }
    return "invalid date or time" + at;
}

std::optional<char> ct::Scanner::peek() const
{
    if (position_ >= text_.size())
        return std::nullopt;
    return text_[position_];
}

base::TimeParseError ct::Scanner::unexpected_here() const
{
    return error_here(position_ >= text_.size() ? Kind::TooShort : Kind::Invalid);
}

// Stops at max_digits and leaves further digits unread: one to two digits of "123" give 12. With
// too few, the error points at the first character that is no digit, or at the end of the text.
// Overflow is not checked, so max_digits must stay small.
base::Result<unsigned, base::TimeParseError> ct::Scanner::number(std::size_t min_digits, std::size_t max_digits)
{
    unsigned value = 0;
    std::size_t count = 0;
    for (; count < max_digits; ++count) {
        auto c = peek();
        if (!c || *c < '0' || *c > '9')
            break;
        value = value * 10 + static_cast<unsigned>(*c - '0');
        advance();
    }
    if (count < min_digits)
        return unexpected(unexpected_here());
    return value;
}

base::Result<void, base::TimeParseError> ct::Scanner::literal(char c)
{
    // At the end of the text peek is empty, which also compares unequal to `c`.
    if (peek() != c)
        return unexpected(unexpected_here());
    advance();
    return {};
}

base::Result<void, base::TimeParseError> ct::Scanner::finish() const
{
    if (position_ < text_.size())
        return unexpected(error_here(Kind::TooLong));
    return {};
}

base::Result<std::chrono::year_month_day, base::TimeParseError> ct::read_date(Scanner& scanner, DateDigits digits)
{
    std::size_t min_digits = digits == DateDigits::Two ? 2 : 1;
    unsigned year = TRY(scanner.number(4, 4));
    TRY(scanner.literal('-'));
    // The start of the field is kept because a range error is found only after the scanner has
    // passed it.
    std::size_t month_at = scanner.position();
    unsigned month = TRY(scanner.number(min_digits, 2));
    TRY(scanner.literal('-'));
    std::size_t day_at = scanner.position();
    unsigned day = TRY(scanner.number(min_digits, 2));
    std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(year)), std::chrono::month(month),
                                    std::chrono::day(day)};
    // The month goes first so that the offset names the right field: "2024-13-01" fails at 5.
    // After it only the day can be wrong, as in "2023-02-29", which fails at 8.
    if (!ymd.month().ok())
        return unexpected(TimeParseError{Kind::OutOfRange, month_at});
    if (!ymd.ok())
        return unexpected(TimeParseError{Kind::OutOfRange, day_at});
    return ymd;
}

void ct::append_date(std::string& out, std::chrono::year_month_day ymd)
{
    int year = static_cast<int>(ymd.year());
    // Other years carry a sign, such as "+12024" or "-0005", and read_date does not accept them.
    if (year >= 0 && year <= 9999)
        fmt::format_to(std::back_inserter(out), "{:04}", year);
    else
        fmt::format_to(std::back_inserter(out), "{:+05}", year);
    fmt::format_to(std::back_inserter(out), "-{:02}-{:02}", static_cast<unsigned>(ymd.month()),
                   static_cast<unsigned>(ymd.day()));
}

base::Result<base::Date, base::TimeParseError> base::Date::parse(std::string_view text, DateDigits digits)
{
    ct::Scanner scanner(text);
    auto ymd = TRY(ct::read_date(scanner, digits));
    // Without this, "2024-03-07x" would pass; it fails as TooLong at offset 10.
    TRY(scanner.finish());
    return Date(ymd);
}

