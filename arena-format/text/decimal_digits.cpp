/*
 * Splits the scientific text that `std::to_chars` writes into bare digits and a numeric exponent.
 * For 1500 the text is "1.5e+03", which gives the digits "15" and the exponent 3.
 */
#include "arena-format/text/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <string_view>

arena::text::DecimalDigits arena::text::decimal_digits(double value, std::optional<int> significant)
{
    // "d.ddde+XX" in either case.
    char buffer[48];
    // The precision counts digits after the point, so one is taken off for the digit before it.
    char* end = significant
        ? std::to_chars(
            buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, *significant - 1)
              .ptr
        : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific).ptr;
    std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t e_at = scientific.find('e');
    DecimalDigits result;
    for (char c : scientific.substr(0, e_at)) {
        if (c != '.')
            result.digits.push_back(c);
    }
    std::string_view exponent = scientific.substr(e_at + 1);
    // `std::from_chars` does not accept a leading plus sign.
    if (exponent.starts_with('+'))
        exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.exponent);
    return result;
}
