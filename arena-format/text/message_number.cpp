#include "arena-format/text/message_number.h"

#include "arena-format/revision/canonical.h"

#include <cmath>
#include <cstdint>

std::string arena::text::message_number(double value)
{
    std::string out;
    append_message_number(value, out);
    return out;
}

void arena::text::append_message_number(double value, std::string& out)
{
    if (value == 0)
        out += std::signbit(value) ? "-0" : "0";
    else
        revision::append_number_text(value, out);
}

std::size_t arena::text::message_number_prefix(std::string_view text, double value)
{
    // Two decimals of at most 15 significant digits never read as the same double, so such a decimal that reads as
    // `value` is its shortest round-trip text, which the number form lays out plainly from 1e-4 to below 1e17.
    // Zeros that end a fraction, and then its point, change neither the decimal nor the double.
    // This runs for each number of the pretty text: each run of digits is gone through once, and the count of
    // significant digits checked at its end (a longer run only wraps the sum it then drops).
    constexpr std::ptrdiff_t most_digits = 15;
    constexpr std::ptrdiff_t most_leading_zeros = 3; // 0.0001 is the smallest written plainly
    static constexpr double powers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
        1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    auto digit_at = [](const char* at) { return static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0'; };
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* at = begin;
    bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    if (at == end || digit_at(at) > 9)
        return 0;
    std::uint64_t digits = 0;
    std::ptrdiff_t significant = 0;
    bool zero_whole = *at == '0';
    if (zero_whole) {
        ++at;
    } else {
        const char* first = at;
        for (; at != end && digit_at(at) <= 9; ++at)
            digits = digits * 10 + digit_at(at);
        significant = at - first;
        if (significant > most_digits)
            return 0;
    }
    const char* form_end = at;
    std::ptrdiff_t fraction = 0;
    if (at != end) {
        if (*at != '.' || at + 1 == end)
            return 0;
        const char* point = at++;
        // What follows `last` is zeros only, which the form leaves off.
        const char* last = end;
        while (last[-1] == '0' && last - 1 > point)
            --last;
        if (zero_whole) {
            const char* zeros = at;
            while (at != last && *at == '0')
                ++at;
            if (at - zeros > most_leading_zeros)
                return 0;
        }
        const char* first = at;
        for (; at != last; ++at) {
            unsigned digit = digit_at(at);
            if (digit > 9)
                return 0;
            digits = digits * 10 + digit;
        }
        significant += last - first;
        if (significant > most_digits)
            return 0;
        fraction = last - (point + 1);
        form_end = fraction > 0 ? last : point;
    }
    std::size_t length = static_cast<std::size_t>(form_end - begin);
    if (digits == 0)
        return fraction == 0 && value == 0 && std::signbit(value) == negative ? length : 0;
    // Both operands are exact, so the quotient is the correctly rounded value of the decimal, as a reader gives it.
    double read = static_cast<double>(digits) / powers[fraction];
    return (negative ? -read : read) == value ? length : 0;
}
