#include "base/random.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Random, BytesAreSpreadOverAllValues)
{
    auto bytes = base::random_bytes(std::size_t{1} << 20);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), std::size_t{1} << 20);
    std::array<int, 256> counts{};
    for (std::byte b : *bytes)
        ++counts[std::to_integer<unsigned>(b)];
    // Each value is expected 4096 times with a standard deviation of 64; a part of the buffer left unfilled, a
    // stuck bit or a masked range would put some values far outside this band.
    for (int count : counts) {
        EXPECT_GT(count, 4096 - 640);
        EXPECT_LT(count, 4096 + 640);
    }
}

TEST(Random, SuccessiveValuesDiffer)
{
    auto a = base::random_bytes(std::size_t{16});
    auto b = base::random_bytes(std::size_t{16});
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(base::random_bytes(std::size_t{0}).has_value());
}

} // namespace
