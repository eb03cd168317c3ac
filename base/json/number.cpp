#include "base/json/number.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// No 16-digit text overflows 64 bits, so shorter texts are read without checks.
constexpr std::size_t unchecked_digits = 16;

[[noreturn]] void not_a_json_number()
{
    std::fputs("a JSON number\n", stderr);
    std::abort();
}

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Whether a number too large or too small for a double is large. The decimal place of its first significant digit
// decides: a double's range ends near 1e308 on one side and near 1e-324 on the other.
bool overflows(std::string_view text)
{
    if (text[0] == '-')
        text.remove_prefix(1);
    std::size_t exponent_mark = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, exponent_mark);
    long long exponent = 0;
    if (exponent_mark != std::string_view::npos) {
        std::string_view digits = text.substr(exponent_mark + 1);
        bool negative = digits[0] == '-';
        if (digits[0] == '-' || digits[0] == '+')
            digits.remove_prefix(1);
        for (char c : digits)
            exponent = std::min<long long>(exponent * 10 + (c - '0'), 1LL << 40);
        if (negative)
            exponent = -exponent;
    }
    std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return false;
    std::size_t point = mantissa.find('.');
    auto integer_digits = static_cast<long long>(point == std::string_view::npos ? mantissa.size() : point);
    auto index = static_cast<long long>(point != std::string_view::npos && first > point ? first - 1 : first);
    return integer_digits - 1 - index + exponent > 0;
}

// A decimal of digits, at most 15 of them, with or without a fraction and without an exponent: the digits and the
// power of ten are both exact doubles, so their quotient is the correctly rounded value that from_chars gives, at a
// fraction of its cost. Most numbers of most documents are such decimals, and this runs for each of them: one pass
// over the characters, the count of digits checked once at the end (a longer run only wraps the sum it then drops).
bool short_decimal(std::string_view text, double& out)
{
    constexpr std::ptrdiff_t most_digits = 15;
    static constexpr double powers[]
        = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    const char* at = text.data();
    const char* end = at + text.size();
    bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    const char* first = at;
    std::uint64_t digits = 0;
    for (; at != end; ++at) {
        auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
        if (digit > 9)
            break;
        digits = digits * 10 + digit;
    }
    std::ptrdiff_t count = at - first;
    if (count == 0)
        return false;
    std::ptrdiff_t fraction = 0;
    if (at != end) {
        if (*at != '.' || at + 1 == end)
            return false;
        const char* fraction_first = ++at;
        for (; at != end; ++at) {
            auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
            if (digit > 9)
                return false;
            digits = digits * 10 + digit;
        }
        fraction = at - fraction_first;
        count += fraction;
    }
    if (count > most_digits)
        return false;
    double value = static_cast<double>(digits) / powers[fraction];
    out = negative ? -value : value;
    return true;
}

// Every other number: the general reader, kept out of the short road so that it saves no registers for it.
[[gnu::noinline]] double long_number_to_double(std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() || text.empty() || text[0] == '+')
        not_a_json_number();
    if (error == std::errc::result_out_of_range) {
        bool negative = text[0] == '-';
        double magnitude = overflows(text) ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    if (error != std::errc())
        not_a_json_number();
    return value;
}

} // namespace

bool base::json::has_fraction_or_exponent(std::string_view text)
{
    return text.find_first_of(".eE") != std::string_view::npos;
}

std::optional<std::uint64_t> base::json::unsigned_digits(std::string_view text)
{
    if (!all_digits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    if (text.size() <= unchecked_digits) {
        for (char c : text)
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        return value;
    }
    for (char c : text) {
        if (__builtin_mul_overflow(value, 10u, &value)
            || __builtin_add_overflow(value, static_cast<std::uint64_t>(c - '0'), &value))
            return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> base::json::negative_digits(std::string_view text)
{
    if (text.empty() || text[0] != '-' || !all_digits(text.substr(1)))
        return std::nullopt;
    std::string_view digits = text.substr(1);
    std::int64_t value = 0;
    // Accumulated downwards, so that -9223372036854775808 fits.
    if (digits.size() < unchecked_digits) {
        for (char c : digits)
            value = value * 10 - (c - '0');
        return value;
    }
    for (char c : digits) {
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, c - '0', &value))
            return std::nullopt;
    }
    return value;
}

base::json::NumberValue base::json::classify_number(std::string_view text)
{
    if (has_fraction_or_exponent(text) || text == "-0")
        return number_to_double(text);
    if (!text.empty() && text[0] == '-') {
        if (auto value = negative_digits(text))
            return *value;
        return number_to_double(text);
    }
    if (auto value = unsigned_digits(text))
        return *value;
    return number_to_double(text);
}

double base::json::number_to_double(std::string_view text)
{
    double value;
    if (short_decimal(text, value))
        return value;
    return long_number_to_double(text);
}

std::string base::json::plain_float_text(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The shortest digits come from the exponent form; laid out plainly they are padded with zeros, not with the
    // further exact digits of the double.
    std::array<char, 40> buffer;
    auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    assert(error == std::errc());
    std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    std::string text;
    if (scientific[0] == '-') {
        text += '-';
        scientific.remove_prefix(1);
    }
    std::size_t mark = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, mark)) {
        if (c != '.')
            digits += c;
    }
    int exponent = 0;
    std::string_view exponent_text = scientific.substr(mark + 1);
    if (exponent_text[0] == '+')
        exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    auto count = static_cast<int>(digits.size());
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else if (exponent < count - 1) {
        text += digits.substr(0, static_cast<std::size_t>(exponent + 1));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        text += digits;
        text.append(static_cast<std::size_t>(exponent - count + 1), '0');
        text += ".0";
    }
    return text;
}

namespace {

template <typename Float> std::string shortest_text(Float value, bool point_zero)
{
    assert(std::isfinite(value));
    std::array<char, 32> buffer;
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    assert(error == std::errc());
    std::string text(buffer.data(), end);
    if (point_zero && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace

std::string base::json::shortest_float_text(double value, bool point_zero)
{
    return shortest_text(value, point_zero);
}

std::string base::json::shortest_f32_text(float value, bool point_zero)
{
    return shortest_text(value, point_zero);
}
