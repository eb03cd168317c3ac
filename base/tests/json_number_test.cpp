/*
 * Pins how number text becomes a value and how floating-point values become text. One part covers
 * the choice between unsigned, signed and double and the rounding to the nearest double, with
 * std::from_chars as the reference for short decimals. The other covers the two styles of float
 * text, plain and shortest, and reads the shortest text back to show that no bits were lost.
 */
#include "base/json/number.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using base::json::NumberValue;

TEST(JsonNumber, ClassifiedByOneRule)
{
    struct Case {
        const char* text;
        NumberValue value;
    };
    // Whole numbers stay integers while they fit: 2^64 - 1 is unsigned, and one more becomes a
    // double. Negative ones are signed down to -2^63, and one less becomes a double. A point or an
    // exponent gives a double even for a whole value such as 1e2.
    const Case cases[] = {
        { "0", std::uint64_t { 0 } }, { "18446744073709551615", std::uint64_t { 18446744073709551615u } },
        { "9223372036854775808", std::uint64_t { 9223372036854775808u } }, { "-1", std::int64_t { -1 } },
        { "-9223372036854775808", std::numeric_limits<std::int64_t>::min() },
        { "18446744073709551616", 18446744073709551616.0 }, { "-9223372036854775809", -9223372036854775809.0 },
        { "1.0", 1.0 }, { "1e2", 100.0 }, { "1E2", 100.0 },
        { "000000000000000000000000000001",
            std::uint64_t { 1 } }, // digits only: read as written, no grammar check here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing variants also compares the alternative held, so a double 1.0 would not pass
        // for an unsigned 1.
        EXPECT_EQ(base::json::classify_number(c.text), c.value);
    }
    // No integer holds a negative zero, so "-0" must be a double. Its sign is tested apart because
    // -0.0 == 0.0.
    NumberValue minus_zero = base::json::classify_number("-0");
    ASSERT_TRUE(std::holds_alternative<double>(minus_zero));
    EXPECT_TRUE(std::signbit(std::get<double>(minus_zero)));
}

TEST(JsonNumber, ConvertsToTheNearestDoubleAndSaturates)
{
    struct Case {
        const char* text;
        double value;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // The exponent alone doesn't decide the range: 1000e306 is 1e309 and overflows, while
    // 0.0001e309 is 1e305 and fits. 0.001e-322 is 1e-325, under half the smallest subnormal, so it
    // rounds to zero.
    const Case cases[] = {
        { "0.1", 0.1 },
        { "9007199254740993", 9007199254740992.0 }, // halfway: to even
        { "1e400", infinity },
        { "-1e400", -infinity },
        { "1000e306", infinity },
        { "0.0001e309", 1e305 },
        { "1e99999999999999999999", infinity },
        { "1e-400", 0.0 },
        { "0.001e-322", 0.0 },
        { "1e-99999999999999999999", 0.0 },
        { "0e99999", 0.0 },
        { "4.9406564584124654e-324", 4.9406564584124654e-324 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::json::number_to_double(c.text), c.value);
    }
    // The largest double written out in full: 309 digits.
    EXPECT_EQ(base::json::number_to_double("17976931348623157" + std::string(292, '0') + ".0"), 1.7976931348623157e308);
    // The last 9 in place of 7 lies more than half a step above the largest double, so it rounds
    // to infinity.
    EXPECT_EQ(base::json::number_to_double("17976931348623159" + std::string(292, '0')), infinity);
    EXPECT_TRUE(std::signbit(base::json::number_to_double("-1e-400")));
    EXPECT_TRUE(std::signbit(base::json::number_to_double("-0")));
}

// Short decimals take a road of their own to the nearest double: it must land where the general reader does, at
// its edges (15 and 16 digits, many decimals, halfway cases of 15 digits) and for signed zeros.
TEST(JsonNumber, ShortDecimalsConvertAsTheGeneralReaderDoes)
{
    std::vector<std::string> texts = { "0", "-0", "0.0", "-0.000", "5", "-5", "123456789012345", "999999999999999",
        "9999999999999999", "1234567890123456", "0.000000000000001", "0.0000000000000001", "0.123456789012345",
        "-0.30000000000000004", "8.98846567431158", "4503599627370497.5", "1.5", "300.0", "64.015625" };
    for (int i = 0; i < 20000; ++i) {
        // Fixed arithmetic gives the same spread of numbers on each run, so a failure can be
        // repeated. The added 1 keeps zero out.
        unsigned long long digits = 1 + (static_cast<unsigned long long>(i) * 2654435761u) % 999999999999999ull;
        std::string text = std::to_string(digits);
        // For i = 1 the digits are 2654435762, giving -2.654435762, -2654.435762 and -2654435.762,
        // then 0.2654435762 and the bare digits below.
        for (std::size_t point = 1; point < text.size(); point += 3)
            texts.push_back((i % 2 ? "-" : "") + text.substr(0, point) + "." + text.substr(point));
        texts.push_back("0." + text);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        double value = base::json::number_to_double(text);
        // Comparing bits tells -0.0 from 0.0, which == would not.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(JsonNumber, PlainFloatTextIsShortestWithoutExponent)
{
    struct Case {
        double value;
        const char* text;
    };
    // Large values are the shortest digits padded with zeros, not the exact integer: 2^64 ends in
    // 552000 here and not in 551616.
    const Case cases[] = {
        { 1.0, "1.0" },
        { 0.1, "0.1" },
        { 123.45, "123.45" },
        { -0.0, "-0.0" },
        { 0.0, "0.0" },
        { 1e21, "1000000000000000000000.0" },
        { 1e-7, "0.0000001" },
        { 18446744073709551616.0, "18446744073709552000.0" },
        { -2.5e-3, "-0.0025" },
        { std::numeric_limits<double>::infinity(), "inf" },
        { -std::numeric_limits<double>::infinity(), "-inf" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base::json::plain_float_text(c.value), c.text);
    }
    EXPECT_EQ(base::json::plain_float_text(5e-324), "0." + std::string(323, '0') + "5");
}

TEST(JsonNumber, ShortestFloatTextRoundTrips)
{
    // The flag adds ".0" to a whole number so that it still reads as a float; text with an
    // exponent, such as 1e+21, gets none.
    EXPECT_EQ(base::json::shortest_float_text(2.0, true), "2.0");
    EXPECT_EQ(base::json::shortest_float_text(-1024.0, true), "-1024.0");
    EXPECT_EQ(base::json::shortest_float_text(2.0, false), "2");
    EXPECT_EQ(base::json::shortest_float_text(2.5, true), "2.5");
    EXPECT_EQ(base::json::shortest_float_text(1e21, true), "1e+21");
    EXPECT_EQ(base::json::shortest_float_text(-0.0, true), "-0.0");
    for (double value : { 0.1, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, 123456789.125 }) {
        EXPECT_EQ(base::json::number_to_double(base::json::shortest_float_text(value, true)), value);
    }
}

TEST(JsonNumber, ShortestF32TextIsThatOfTheFloat)
{
    // The digits must come from the float itself: 0.1f widened to a double would need
    // 0.10000000149011612.
    EXPECT_EQ(base::json::shortest_f32_text(0.1f, true), "0.1");
    EXPECT_EQ(base::json::shortest_f32_text(3.0f, true), "3.0");
    EXPECT_EQ(base::json::shortest_f32_text(3.0f, false), "3");
    EXPECT_EQ(base::json::shortest_f32_text(16777216.0f, true), "16777216.0");
    EXPECT_EQ(base::json::shortest_f32_text(-2.5f, true), "-2.5");
    for (float value : { 0.1f, 1.0f / 3.0f, 1e-45f, 3.4028235e38f, 0.3f }) {
        std::string text = base::json::shortest_f32_text(value, true);
        // strtof rounds straight to a float, the precision this text was made for.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

} // namespace
