#include "base/stamp.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <vector>

namespace {

std::uint64_t texts(std::vector<std::string_view> parts)
{
    base::Stamp stamp;
    for (std::string_view part : parts)
        stamp.mix_text(part);
    return stamp.value();
}

std::uint64_t numbers(std::vector<std::uint64_t> values)
{
    base::Stamp stamp;
    for (std::uint64_t value : values)
        stamp.mix(value);
    return stamp.value();
}

std::uint64_t one_float(float value)
{
    base::Stamp stamp;
    stamp.mix_float(value);
    return stamp.value();
}

// What a stamp must tell apart for the pictures it guards to be drawn again: the split between texts, the order of
// the values, a zero mixed in, and a float's sign.
TEST(Stamp, InputsThatDrawDifferentlyGiveDifferentStamps)
{
    EXPECT_NE(texts({"ab", "c"}), texts({"a", "bc"}));
    EXPECT_NE(texts({"", "x"}), texts({"x", ""}));
    EXPECT_NE(numbers({1, 2}), numbers({2, 1}));
    EXPECT_NE(numbers({}), numbers({0}));
    EXPECT_NE(numbers({0}), numbers({0, 0}));
    EXPECT_NE(one_float(0.0f), one_float(-0.0f));
    EXPECT_EQ(texts({"bot", "A"}), texts({"bot", "A"}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(one_float(nan), one_float(nan));
}

} // namespace
