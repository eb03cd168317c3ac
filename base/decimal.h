#pragma once
// Whole numbers written in decimal digits, as headers, file names and console answers carry them.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace base {

// Digits only, after an optional "+"; none when the text is empty, holds anything else or names a value above `max`.
std::optional<std::uint64_t> parse_decimal(std::string_view text,
                                           std::uint64_t max = std::numeric_limits<std::uint64_t>::max());

// A number as a person types it: an optional sign, decimal digits with an optional fraction and exponent, or the
// words inf and nan; none for anything else (hexadecimal forms and white space included) or a value beyond double.
std::optional<double> parse_decimal_number(std::string_view text);

} // namespace base
