/*
 * Writes timestamps as RFC 3339 text in UTC and reads such texts back. Parsing moves one Scanner
 * from left to right through date, time, optional fraction and offset; TRY returns the first
 * error, so the order of the calls is the grammar. Formatting splits the time into day, clock and
 * nanoseconds.
 */
#include "base/time.h"

#include "base/calendar_text.h"

#include <cstdint>
#include <fmt/format.h>

namespace ct = base::calendar_text;
using Kind = base::TimeParseError::Kind;

namespace {

constexpr std::int64_t nanos_per_milli = 1'000'000;
constexpr std::int64_t nanos_per_micro = 1'000;

// Reads a field of exactly two digits that must not exceed `max`.
base::Result<unsigned, base::TimeParseError> two_digits(ct::Scanner& scanner, unsigned max)
{
    // Taken before the digits are read, so that an OutOfRange error points at the start of the
    // field.
    std::size_t at = scanner.position();
    unsigned value = TRY(scanner.number(2, 2));
    if (value > max)
        return base::unexpected(base::TimeParseError{Kind::OutOfRange, at});
    return value;
}

// The digits after the decimal point, as nanoseconds.
base::Result<std::chrono::nanoseconds, base::TimeParseError> read_fraction(ct::Scanner& scanner)
{
    std::int64_t nanos = 0;
    int digits = 0;
    for (auto c = scanner.peek(); c && *c >= '0' && *c <= '9'; c = scanner.peek()) {
        // Digits after the ninth are read but dropped, so a longer fraction is cut, not rounded,
        // and nanos stays below one second.
        if (digits < 9) {
            nanos = nanos * 10 + (*c - '0');
            ++digits;
        }
        scanner.advance();
    }
    if (digits == 0)
        return base::unexpected(scanner.unexpected_here());
    // Scales a short fraction up to nine digits: ".5" reads 5 and becomes 500,000,000.
    for (; digits < 9; ++digits)
        nanos *= 10;
    return std::chrono::nanoseconds(nanos);
}

// The offset east of UTC: "Z" or "z" for none, else a sign and hh:mm.
base::Result<std::chrono::minutes, base::TimeParseError> read_offset(ct::Scanner& scanner)
{
    auto c = scanner.peek();
    if (c == 'Z' || c == 'z') {
        scanner.advance();
        return std::chrono::minutes(0);
    }
    if (c != '+' && c != '-')
        return base::unexpected(scanner.unexpected_here());
    scanner.advance();
    unsigned hours = TRY(two_digits(scanner, 23));
    TRY(scanner.literal(':'));
    unsigned minutes = TRY(two_digits(scanner, 59));
    std::chrono::minutes offset(hours * 60 + minutes);
    // The sign covers hours and minutes together: "-05:30" is -330 minutes.
    return c == '-' ? -offset : offset;
}

// The division cuts and does not round: 1,999,999 ns in Millis gives ".001". Auto picks the
// shortest of none, three, six or nine digits that loses nothing, so 1,000 ns gives ".000001" and
// 1,500 ns ".000001500".
void append_fraction(std::string& out, std::int64_t nanos, base::SecondsFormat format)
{
    switch (format) {
    case base::SecondsFormat::Secs:
        return;
    case base::SecondsFormat::Millis:
        fmt::format_to(std::back_inserter(out), ".{:03}", nanos / nanos_per_milli);
        return;
    case base::SecondsFormat::Micros:
        fmt::format_to(std::back_inserter(out), ".{:06}", nanos / nanos_per_micro);
        return;
    case base::SecondsFormat::Nanos:
        fmt::format_to(std::back_inserter(out), ".{:09}", nanos);
        return;
    case base::SecondsFormat::Auto:
        if (nanos == 0)
            return;
        if (nanos % nanos_per_milli == 0)
            return append_fraction(out, nanos, base::SecondsFormat::Millis);
        if (nanos % nanos_per_micro == 0)
            return append_fraction(out, nanos, base::SecondsFormat::Micros);
        return append_fraction(out, nanos, base::SecondsFormat::Nanos);
    }
}

} // namespace

base::Timestamp base::Timestamp::now()
{
    return from_sys_time(std::chrono::system_clock::now());
}

std::string base::format_rfc3339(Timestamp time, SecondsFormat seconds_format)
{
    // floor rounds towards the past, which keeps the clock from going negative before 1970: one
    // second before the epoch is 23:59:59 on 1969-12-31.
    auto day = std::chrono::floor<std::chrono::days>(time.seconds());
    std::chrono::hh_mm_ss clock(time.seconds() - day);
    std::string text;
    ct::append_date(text, std::chrono::year_month_day(day));
    fmt::format_to(std::back_inserter(text), "T{:02}:{:02}:{:02}", clock.hours().count(), clock.minutes().count(),
                   clock.seconds().count());
    append_fraction(text, static_cast<std::int64_t>(time.subsecond().count()), seconds_format);
    text += 'Z';
    return text;
}

base::Result<base::Timestamp, base::TimeParseError> base::parse_rfc3339(std::string_view text)
{
    ct::Scanner scanner(text);
    auto ymd = TRY(ct::read_date(scanner, DateDigits::Two));
    if (auto c = scanner.peek(); c != 'T' && c != 't')
        return unexpected(scanner.unexpected_here());
    scanner.advance();
    unsigned hour = TRY(two_digits(scanner, 23));
    TRY(scanner.literal(':'));
    unsigned minute = TRY(two_digits(scanner, 59));
    TRY(scanner.literal(':'));
    // 60 is let in for a leap second; the sum below carries it over, so 23:59:60 becomes 00:00:00
    // of the next day.
    unsigned second = TRY(two_digits(scanner, 60));
    std::chrono::nanoseconds fraction{0};
    if (scanner.peek() == '.') {
        scanner.advance();
        fraction = TRY(read_fraction(scanner));
    }
    auto offset = TRY(read_offset(scanner));
    TRY(scanner.finish());

    auto local = std::chrono::sys_days(ymd) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                 std::chrono::seconds(second);
    // The offset counts east of UTC, so it is subtracted: 12:00+02:00 is 10:00 UTC.
    return Timestamp::from_sys_time(local - offset) + fraction;
}
