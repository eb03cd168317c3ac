#include "base/json/readers.h"

#include "base/json/number.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace {

using base::json::RawError;
using base::json::RawValue;

// A number that reads as a double where an integer is wanted.
RawError refused_as_float(const RawValue& value, std::string_view expected)
{
    return RawError::invalid_type(base::json::found_float(base::json::number_to_double(value.number_text())), expected)
        .at(value.offset());
}

// A number without fraction or exponent within [min, max]; what fits no 64-bit integer is refused as the floating
// point it reads as, an integer outside the range as the integer it is.
base::Result<__int128, RawError> read_whole(
    const RawValue& value, __int128 min, __int128 max, std::string_view name, base::json::MinusZero minus_zero)
{
    using base::json::found_integer;
    if (!value.is_number())
        return base::unexpected(RawError::invalid_type(value, name));
    std::string_view text = value.number_text();
    if (base::json::has_fraction_or_exponent(text))
        return base::unexpected(refused_as_float(value, name));
    if (text == "-0") {
        if (minus_zero == base::json::MinusZero::is_zero)
            return __int128 { 0 };
        return base::unexpected(refused_as_float(value, name));
    }
    __int128 number = 0;
    bool negative = text[0] == '-';
    if (negative) {
        auto digits = base::json::negative_digits(text);
        if (!digits)
            return base::unexpected(refused_as_float(value, name));
        number = *digits;
    } else {
        auto digits = base::json::unsigned_digits(text);
        if (!digits)
            return base::unexpected(refused_as_float(value, name));
        number = *digits;
    }
    // The text of the integer found is made only for the refusal, not for every integer read.
    if (number < min || number > max) {
        std::string found = negative ? found_integer(static_cast<std::int64_t>(number))
                                     : found_integer(static_cast<std::uint64_t>(number));
        return base::unexpected(RawError::invalid_value(found, name).at(value.offset()));
    }
    return number;
}

} // namespace

base::Result<std::string, RawError> base::json::read_text(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a string"));
    return std::string(value.string());
}

base::Result<bool, RawError> base::json::read_bool(const RawValue& value)
{
    if (!value.is_boolean())
        return base::unexpected(RawError::invalid_type(value, "a boolean"));
    return value.boolean();
}

namespace {

// Out of line, so that reading a number, which runs for each number of a document, saves no registers for the refusal.
[[gnu::noinline]] base::Result<double, RawError> refused_as_not_a_number(const RawValue& value)
{
    return base::unexpected(RawError::invalid_type(value, "f64"));
}

} // namespace

base::Result<double, RawError> base::json::read_number(const RawValue& value)
{
    if (!value.is_number())
        return refused_as_not_a_number(value);
    return number_to_double(value.number_text());
}

base::Result<double, RawError> base::json::read_finite_number(const RawValue& value)
{
    double number = TRY(read_number(value));
    if (!std::isfinite(number))
        return base::unexpected(RawError::invalid_value(found_float(number), "a finite f64").at(value.offset()));
    return number;
}

base::Result<float, RawError> base::json::read_f32(const RawValue& value)
{
    if (!value.is_number())
        return base::unexpected(RawError::invalid_type(value, "f32"));
    std::string_view text = value.number_text();
    // Read straight into a float: going through the nearest double first would round twice, and a text halfway
    // between two floats after the first rounding would then land on the wrong one.
    float number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range) {
        double wide = number_to_double(text);
        float magnitude = std::fabs(wide) >= 1 ? std::numeric_limits<float>::infinity() : 0.0f;
        return std::copysign(magnitude, static_cast<float>(std::signbit(wide) ? -1 : 1));
    }
    return number;
}

base::Result<std::uint64_t, RawError> base::json::read_u64(const RawValue& value)
{
    if (!value.is_number())
        return base::unexpected(RawError::invalid_type(value, "u64"));
    std::string_view text = value.number_text();
    if (has_fraction_or_exponent(text) || text[0] == '-')
        return base::unexpected(refused_as_float(value, "u64"));
    if (auto number = unsigned_digits(text))
        return *number;
    return base::unexpected(refused_as_float(value, "u64"));
}

base::Result<std::int64_t, RawError> base::json::detail::read_signed(
    const RawValue& value, std::int64_t min, std::int64_t max, std::string_view name, MinusZero minus_zero)
{
    return read_whole(value, min, max, name, minus_zero).transform([](__int128 n) {
        return static_cast<std::int64_t>(n);
    });
}

base::Result<std::uint64_t, RawError> base::json::detail::read_unsigned(
    const RawValue& value, std::uint64_t max, std::string_view name, MinusZero minus_zero)
{
    return read_whole(value, 0, max, name, minus_zero).transform([](__int128 n) {
        return static_cast<std::uint64_t>(n);
    });
}

RawError base::json::detail::fixed_array_refused(const RawValue& value, std::size_t length)
{
    return RawError::invalid_type(value, fmt::format("an array of length {}", length));
}

RawError base::json::detail::fixed_array_short(const RawValue& value, std::size_t count, std::size_t length)
{
    return RawError::invalid_length(count, fmt::format("an array of length {}", length))
        .at(value.end_offset() == 0 ? 0 : value.end_offset() - 1);
}

RawError base::json::detail::tuple_refused(const RawValue& value, std::size_t size)
{
    return RawError::invalid_type(value, fmt::format("a tuple of size {}", size));
}

RawError base::json::detail::tuple_short(const RawValue& value, std::size_t count, std::size_t size)
{
    return RawError::invalid_length(count, fmt::format("a tuple of size {}", size))
        .at(value.end_offset() == 0 ? 0 : value.end_offset() - 1);
}

base::Result<std::vector<std::string>, RawError> base::json::read_text_list(const RawValue& value)
{
    return read_list(value, read_text);
}
