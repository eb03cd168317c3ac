#pragma once
// Instants in UTC with nanosecond precision, read from RFC 3339 text with any offset and written in UTC with "Z".
#include "base/date.h"
#include "base/result.h"

#include <chrono>
#include <compare>
#include <concepts>
#include <string>
#include <string_view>

namespace base {

// Whole seconds since 1970-01-01T00:00:00Z and a sub-second part, so that every year from 0000 to 9999 fits
// (a single 64-bit count of nanoseconds would end in 2262).
class Timestamp {
public:
    // 1970-01-01T00:00:00Z.
    constexpr Timestamp() = default;

    template <typename Duration>
        requires std::integral<typename Duration::rep>
    static constexpr Timestamp from_sys_time(std::chrono::sys_time<Duration> time)
    {
        auto seconds = std::chrono::floor<std::chrono::seconds>(time);
        return Timestamp(seconds, std::chrono::duration_cast<std::chrono::nanoseconds>(time - seconds));
    }
    static Timestamp now();

    constexpr std::chrono::sys_seconds seconds() const { return seconds_; }
    // From 0 up to, not including, one second.
    constexpr std::chrono::nanoseconds subsecond() const { return subsecond_; }

    template <typename Rep, typename Period>
    constexpr Timestamp operator+(std::chrono::duration<Rep, Period> step) const
    {
        auto whole = std::chrono::floor<std::chrono::seconds>(step);
        auto sum = subsecond_ + std::chrono::duration_cast<std::chrono::nanoseconds>(step - whole);
        auto carry = std::chrono::floor<std::chrono::seconds>(sum);
        return Timestamp(seconds_ + whole + carry, sum - carry);
    }
    template <typename Rep, typename Period>
    constexpr Timestamp operator-(std::chrono::duration<Rep, Period> step) const
    {
        return *this + -step;
    }

    friend constexpr auto operator<=>(const Timestamp&, const Timestamp&) = default;

private:
    constexpr Timestamp(std::chrono::sys_seconds seconds, std::chrono::nanoseconds subsecond)
        : seconds_(seconds), subsecond_(subsecond)
    {
    }

    std::chrono::sys_seconds seconds_{};
    std::chrono::nanoseconds subsecond_{}; // normalised to [0, 1s), which makes the member-wise order right
};

// How format_rfc3339 writes the fraction of a second.
enum class SecondsFormat {
    Secs,   // never; a fraction is dropped
    Millis, // always 3 digits, further digits dropped
    Micros, // always 6 digits, further digits dropped
    Nanos,  // always 9 digits
    Auto,   // only when not zero, with 3, 6 or 9 digits, the fewest that hold it exactly
};

// "YYYY-MM-DDTHH:MM:SS[.fraction]Z" in UTC.
std::string format_rfc3339(Timestamp time, SecondsFormat seconds_format = SecondsFormat::Auto);

// Reads "YYYY-MM-DDTHH:MM:SS[.fraction]" followed by "Z" or an offset "+hh:mm" / "-hh:mm" (at most 23:59 either
// way), and gives the same instant in UTC. "T" and "Z" may be lower case. The fraction may have any number of
// digits; those past the ninth are dropped. Second 60 (a leap second) is accepted and, as POSIX time has no
// room for it, held as the first second of the next minute. Any other deviation is an error.
Result<Timestamp, TimeParseError> parse_rfc3339(std::string_view text);

} // namespace base
