/*
 * Turns the text of a number field into an integer or into the NumberError that says why not, and
 * gives each error its wording. Both parsers go digit by digit and stop at the first failure, so
 * the error names the earliest problem in the text.
 */
#include "web/forms/record_reader.h"

#include <limits>

std::string_view web::forms::to_string(NumberError error)
{
    switch (error) {
    case NumberError::Empty:
        return "cannot parse integer from empty string";
    case NumberError::InvalidDigit:
        return "invalid digit found in string";
    case NumberError::TooLarge:
        return "number too large to fit in target type";
    case NumberError::TooSmall:
        return "number too small to fit in target type";
    }
    return "invalid digit found in string";
}

base::Result<std::uint64_t, web::forms::NumberError> web::forms::parse_unsigned(std::string_view text)
{
    if (text.empty())
        return base::unexpected(NumberError::Empty);
    // A lone "+" is an invalid digit, not empty text. A "-" is not taken here, so "-5" fails in
    // the digit loop.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty())
            return base::unexpected(NumberError::InvalidDigit);
    }
    std::uint64_t value = 0;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    // Digits are checked in order, so a bad character before the overflow reports the character.
    for (char c : text) {
        if (c < '0' || c > '9')
            return base::unexpected(NumberError::InvalidDigit);
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before the multiplication, which would otherwise wrap. After 1844674407370955161
        // a digit 5 still fits and gives the maximum, while 6 lowers the bound to
        // 1844674407370955160 and is refused.
        if (value > (max - digit) / 10)
            return base::unexpected(NumberError::TooLarge);
        value = value * 10 + digit;
    }
    return value;
}

base::Result<std::int32_t, web::forms::NumberError> web::forms::parse_signed(std::string_view text)
{
    if (text.empty())
        return base::unexpected(NumberError::Empty);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
        if (text.empty())
            return base::unexpected(NumberError::InvalidDigit);
    }
    // Wider than the result, so that 2147483648 can be held and accepted after a "-" but refused
    // without one. The range check after each digit keeps this value from overflowing too.
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return base::unexpected(NumberError::InvalidDigit);
        value = value * 10 + (c - '0');
        if (!negative && value > std::numeric_limits<std::int32_t>::max())
            return base::unexpected(NumberError::TooLarge);
        if (negative && -value < std::numeric_limits<std::int32_t>::min())
            return base::unexpected(NumberError::TooSmall);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}
