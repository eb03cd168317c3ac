/*
 * Pins the random draws down to the bit: how a seed comes from a number, a name and a second
 * number, how one draw moves the state, and how weighted picks and integer ranges are built on a
 * draw. The tables start from state 0, whose first draw is known, so each expected result can be
 * worked out by hand. They also compare the state afterwards, because callers share one state
 * across calls and a function that took more or fewer draws would shift every later result.
 */
#include "arena-format/rng/stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using arena::rng::int_in_range;
using arena::rng::next_unit;
using arena::rng::weighted_index;

// The state that one draw leaves behind when it starts from 0. The tables below compare with it to
// show that a call moved the state just as a single draw does.
constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ull;
constexpr double first_unit = 0.8833108082136426; // the first draw of a stream whose state is 0

TEST(RandomStream, SeedsAndFirstDraw)
{
    // Fixed values catch a change in how seeds are derived even if the new way is consistent with
    // itself. The two lines differ in the first argument alone, so that argument must take part.
    EXPECT_EQ(arena::rng::stream_seed(0, "abc", 0), 0xf61e2de2573f8c15ull);
    EXPECT_EQ(arena::rng::stream_seed(1, "abc", 0), 0x8d9faed58909dc20ull);

    std::uint64_t state = 0;
    // Compared without a tolerance on purpose: a draw must give the same bits each time, or a run
    // could not be repeated from its seed.
    EXPECT_EQ(next_unit(state), first_unit);
    EXPECT_EQ(state, golden);
    EXPECT_EQ(next_unit(state), 0.43152799704850997);
}

TEST(RandomStream, NamedStreamsAreReproducibleAndApart)
{
    // Each call starts a new state from the same seed, so two calls share nothing and comparing
    // their lists compares whole sequences of eight draws.
    auto draws = [](std::string_view name) {
        std::uint64_t state = arena::rng::stream_seed(42, name, 3);
        std::vector<double> units;
        for (int i = 0; i < 8; ++i)
            units.push_back(next_unit(state));
        return units;
    };
    EXPECT_EQ(draws("run"), draws("run"));
    EXPECT_NE(draws("run"), draws("respawn"));
    // The last number alone is enough to set two streams apart.
    EXPECT_NE(arena::rng::stream_seed(42, "run", 3), arena::rng::stream_seed(42, "run", 4));
}

TEST(RandomStream, WeightedIndex)
{
    struct Case {
        const char* name;
        std::vector<double> weights;
        std::uint64_t expected; // from state 0, whose draw is 0.883...
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The draw is scaled by the sum of the weights that count, and the pick is the entry where the
    // running sum passes it. With 1, NaN, 8, 1 the sum is 10 and the mark 8.83; the running sums
    // are 1, 1, 9, 10, so index 2 wins. With nothing to pick from the answer is 0, for an empty
    // list too, so a caller must not use it as an index unchecked.
    const Case cases[] = {
        { "empty", {}, 0 },
        { "all zero", { 0, 0 }, 0 },
        { "only negative and NaN", { -1, nan }, 0 },
        { "negative skipped", { -1, 2 }, 1 },
        { "proportional", { 1, 1, 1, 1 }, 3 }, // 0.883 x 4 = 3.53
        { "picks the heavy one", { 1, 8, 1 }, 1 }, // 0.883 x 10 = 8.83, the sums are 1, 9, 10
        { "NaN counts for nothing", { 1, nan, 8, 1 }, 2 },
        { "zero weights never win", { 1, 0, 0 }, 0 },
        { "infinite weight", { 1, std::numeric_limits<double>::infinity() }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t state = 0;
        EXPECT_EQ(weighted_index(state, c.weights), c.expected);
        EXPECT_EQ(state, golden); // one step, whatever the list
    }

    // A weight of -1 never wins, whatever the draw.
    std::uint64_t state = arena::rng::stream_seed(7, "run", 0);
    const std::vector<double> weights { -1, 2 };
    // The state carries on from one pick to the next, so this covers a hundred different draws.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(weighted_index(state, weights), 1u);
}

TEST(RandomStream, IntInRange)
{
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double low;
        double high;
        std::int64_t expected; // from state 0, whose draw is 0.883...
    };
    // Both ends are rounded first, then the result is low + floor(count x draw) with count = high
    // - low + 1. For -10..-1 that is -10 + floor(10 x 0.883) = -2. A range whose high end lies
    // below its low one gives the low end.
    const Case cases[] = {
        { "one value", 5, 5, 5 },
        { "high below low", 5, 3, 5 },
        { "ten values", 0, 9, 8 }, // floor(10 x 0.883)
        { "negative range", -10, -1, -2 },
        { "ends rounded, halves away from zero", -2.5, 2.5, 3 }, // -3..3: -3 + floor(7 x 0.883)
        { "NaN ends are 0", nan, nan, 0 },
        { "NaN low", nan, 3, 3 }, // 0..3: floor(4 x 0.883)
        // The widths of these ranges do not fit 63 bits (2^64, 2^63 + 1, 2^63); with u = 0.883... exactly 53 bits
        // long, width x u is a whole number and the result is min + width x u.
        { "the whole range", -1e19, 1e19, static_cast<std::int64_t>(std::ldexp(first_unit, 64) - 0x1.0p63) },
        { "low end saturated", -1e19, 0, min + static_cast<std::int64_t>(std::ldexp(first_unit, 63)) },
        { "high end saturated", 0, 1e19, static_cast<std::int64_t>(std::ldexp(first_unit, 63)) },
        { "both ends saturated low", -1e19, -1e19, min },
        { "both ends saturated high", 1e19, 2e19, max },
        { "infinite ends", -INFINITY, INFINITY, static_cast<std::int64_t>(std::ldexp(first_unit, 64) - 0x1.0p63) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t state = 0;
        EXPECT_EQ(int_in_range(state, c.low, c.high), c.expected);
        // One draw is used up even where the answer needs none, as for 5..5 or NaN ends, so what
        // follows in the stream does not depend on the range.
        EXPECT_EQ(state, golden);
    }
}

TEST(RandomStream, IntInRangeStaysWithinItsEnds)
{
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    struct Range {
        double low;
        double high;
        // The whole-number ends expected after rounding and saturation: 2.4..2.6 becomes 2..3, and
        // -1e19, which is below the smallest 64-bit integer, becomes that integer.
        std::int64_t lo;
        std::int64_t hi;
        // Set only for the range of two values, where 2000 draws are plenty to meet both. In the
        // huge ranges an end is far too rare to wait for.
        bool both_ends_drawn;
    };
    const Range ranges[] = {
        { 2.4, 2.6, 2, 3, true },
        { -1e19, 1e19, min, max, false },
        { -1e19, -1e18, min, -1000000000000000000, false },
        { 1e18, 1e19, 1000000000000000000, max, false },
        { -1, 1e19, -1, max, false },
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.low);
        std::uint64_t state = arena::rng::stream_seed(9, "respawn", 1);
        bool saw_low = false;
        bool saw_high = false;
        for (int i = 0; i < 2000; ++i) {
            std::int64_t v = int_in_range(state, r.low, r.high);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            saw_low |= v == r.lo;
            saw_high |= v == r.hi;
        }
        if (r.both_ends_drawn) {
            EXPECT_TRUE(saw_low);
            EXPECT_TRUE(saw_high);
        }
    }
}

} // namespace
