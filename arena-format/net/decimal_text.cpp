/*
 * Formats a double by working on its decimal digit string: special values leave early, then the
 * digits are cut and rounded, stripped of trailing zeros and given a decimal point. point counts
 * the digits before the decimal point and may be zero or negative.
 */
#include "arena-format/net/decimal_text.h"

#include "arena-format/text/decimal_digits.h"

#include <cmath>

std::string arena::net::decimal_text(double value, std::size_t decimals)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return sign + "0";

    // Fifteen significant digits, correctly rounded from the double.
    text::DecimalDigits decimal = text::decimal_digits(value, 15);
    std::string& digits = decimal.digits;
    long point = decimal.exponent + 1;
    long keep = point + static_cast<long>(decimals);
    // For 0.0004 at 2 decimals, point is -3 and keep is -1, so even the first digit is too small
    // to round up. A keep of 0 goes on, as that digit may still round to 1.
    if (keep < 0)
        return sign + "0";
    if (keep < static_cast<long>(digits.size())) {
        bool round_up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (round_up) {
            // Add one to the last kept digit; a 9 that takes the carry is dropped and passes it on.
            while (!digits.empty() && digits.back() == '9')
                digits.pop_back();
            // 9.96 at 1 decimal keeps 99, which both drop out; a single 1 with point raised to 2
            // then prints as 10.
            if (digits.empty()) {
                digits.assign(1, '1');
                ++point;
            } else {
                ++digits.back();
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return sign + "0";

    std::string out = sign;
    if (point > 0) {
        auto whole = static_cast<std::size_t>(point);
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole);
            out.push_back('.');
            out += digits.substr(whole);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    }
    return out;
}
