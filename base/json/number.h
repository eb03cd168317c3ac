#pragma once
// Numbers of a JSON text are kept as written and classified only when read, by one rule: a text with '.', 'e' or
// 'E', and the text "-0", is a double; a text beginning with '-' is a signed 64-bit integer when it fits; any
// other text is an unsigned 64-bit integer when it fits; what does not fit is a double.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace base::json {

using NumberValue = std::variant<std::uint64_t, std::int64_t, double>;

// The number rule above, for a text of the JSON number grammar.
NumberValue classify_number(std::string_view text);

// The nearest double, halfway cases to even; beyond the range of a double it is infinity with the number's sign,
// below the smallest subnormal zero with the number's sign. A text outside the JSON number grammar is a fault of the
// program (the parser admits none) and stops it with "a JSON number".
double number_to_double(std::string_view text);

// True when the text has a fraction or an exponent.
bool has_fraction_or_exponent(std::string_view text);

// The digits of an unsigned text as a 64-bit integer; none when it has a sign, a non-digit or does not fit.
std::optional<std::uint64_t> unsigned_digits(std::string_view text);
// A text "-" followed by digits as a 64-bit integer; none when it has another form or does not fit.
std::optional<std::int64_t> negative_digits(std::string_view text);

// The shortest decimal that reads back as the same double, in plain notation without an exponent (1e21 is a 1
// followed by twenty-one zeros), ".0" appended when it has no point, "-" for negative values and negative zero;
// "inf", "-inf" and "NaN" for the values that are not finite. The form quoted by "floating point `{}`".
std::string plain_float_text(double value);

// The shortest decimal that reads back as the same double, in the shorter of plain and exponent notation
// ("1e+21"), with ".0" on whole values when `point_zero` is set. Only for finite values.
std::string shortest_float_text(double value, bool point_zero);
// The same for a 32-bit float: the shortest decimal that reads back as the same float (0.1f is "0.1", not the
// digits of the double it widens to).
std::string shortest_f32_text(float value, bool point_zero);

} // namespace base::json
