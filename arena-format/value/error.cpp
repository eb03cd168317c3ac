/*
 * Builds the texts of reading errors as owned strings, so a message does not depend on the input
 * staying alive. The factory functions set what was found and what was expected into fixed
 * sentences. The overload that takes a value describes it through found(), which sends numbers
 * through one visitor and floating-point numbers on to float_text().
 */
#include "arena-format/value/error.h"

#include "base/json/raw_error.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <variant>

namespace {

// One overload for each number alternative, so the stored type decides the text: 2 held as an
// integer gives "integer `2`", 2 held as a double gives "floating point `2.0`".
struct Describe {
    std::string operator()(std::uint64_t n) const { return fmt::format("integer `{}`", n); }
    std::string operator()(std::int64_t n) const { return fmt::format("integer `{}`", n); }
    std::string operator()(double n) const { return fmt::format("floating point `{}`", arena::value::float_text(n)); }
};

} // namespace

arena::value::ValueError arena::value::ValueError::invalid_type(Input found_value, std::string_view expected)
{
    return invalid_type(found(found_value), expected);
}

arena::value::ValueError arena::value::ValueError::invalid_type(std::string_view found, std::string_view expected)
{
    return { fmt::format("invalid type: {}, expected {}", found, expected) };
}

arena::value::ValueError arena::value::ValueError::invalid_value(std::string_view found, std::string_view expected)
{
    return { fmt::format("invalid value: {}, expected {}", found, expected) };
}

arena::value::ValueError arena::value::ValueError::invalid_length(std::uint64_t count, std::string_view expected)
{
    return { fmt::format("invalid length {}, expected {}", count, expected) };
}

arena::value::ValueError arena::value::ValueError::missing_field(std::string_view name)
{
    return { fmt::format("missing field `{}`", name) };
}

arena::value::ValueError arena::value::ValueError::duplicate_field(std::string_view name)
{
    return { fmt::format("duplicate field `{}`", name) };
}

arena::value::ValueError arena::value::ValueError::unknown_variant(
    std::string_view name, std::span<const std::string_view> known)
{
    // Borrows the wording of RawError, so that both kinds of reader name unknown variants alike;
    // only the message is kept.
    return { base::json::RawError::unknown_variant(name, known).message };
}

std::string arena::value::found(Input value)
{
    switch (value.kind()) {
    case Kind::null:
        return "null";
    case Kind::boolean:
        return value.boolean() ? "boolean `true`" : "boolean `false`";
    case Kind::number:
        return std::visit(Describe {}, value.number());
    case Kind::string:
        return base::json::found_string(value.string());
    case Kind::array:
        return "sequence";
    case Kind::object:
        return "map";
    }
    return "null";
}

std::string arena::value::float_text(double value)
{
    // NaN and the infinities must leave early: their to_chars text has no 'e', which the splitting
    // below relies on.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // signbit also catches negative zero, which comes out as "-0.0"; a comparison with 0 would
    // miss it.
    std::string sign = std::signbit(value) ? "-" : "";
    double size = std::fabs(value);
    // Zero lies below the plain decimal range and would otherwise end up in the exponent form.
    if (size == 0)
        return sign + "0.0";
    // The shortest round-trip digits and the decimal exponent of the first one.
    std::array<char, 64> buffer {};
    auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), size, std::chars_format::scientific);
    std::string text(buffer.data(), end);
    std::size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1); // the point after the first digit
    // atoi accepts the sign and the padding zero of the exponent: "-07" gives -7.
    int exponent = std::atoi(text.c_str() + e + 1);
    if (size >= 1e-5 && size < 1e16) {
        int point = exponent + 1; // digits before the point
        // The three cases by example: 0.00123 has digits "123" and point -2, so two zeros go in
        // front; 1500 has "15" and point 4, so two zeros follow and give "1500.0"; 12.5 has "125"
        // and point 2, so the digits are split.
        if (point <= 0)
            return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        if (static_cast<std::size_t>(point) >= digits.size())
            return sign + digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0') + ".0";
        return sign + digits.substr(0, static_cast<std::size_t>(point)) + "."
            + digits.substr(static_cast<std::size_t>(point));
    }
    // A single digit takes no point: 1e20 gives "1e+20", 2.5e20 gives "2.5e+20". The exponent is
    // written without padding zeros.
    std::string mantissa = digits.size() > 1 ? digits.substr(0, 1) + "." + digits.substr(1) : digits;
    return sign + mantissa + "e" + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
}
