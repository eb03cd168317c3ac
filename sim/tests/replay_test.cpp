/*
 * Pins how tick_of turns a frame number and a frame rate into a tick index, rounded to the nearest
 * tick and clamped to what size_t holds.
 */
#include "sim/replay/replay.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>

namespace {

TEST(ReplayTicks, FramesMapToTheNearestTickWithinTheRange)
{
    constexpr double tick = 1.0 / 64;
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double frame;
        double rate;
        std::size_t tick;
    };
    // Frame 3 at 32 is 3/32 s, or 6 ticks of 1/64 s. Dividing 1 by 0 gives infinity and so the
    // largest tick, but 0 by 0 gives NaN and so tick 0. The largest size_t, about 1.845e19, lies
    // between 1.8e19 and 1.9e19.
    const Case cases[] = {
        { 0, 32, 0 },
        { 3, 32, 6 },
        // 1 / 128 s lies half way between two ticks: halves go away from zero.
        { 1, 128, 1 },
        { 1, 256, 0 },
        // A rate from a document may be anything.
        { 1, 1e-300, most },
        { 1, 5e-324, most },
        { 1, 0, most },
        { 0, 0, 0 },
        { 1, -32, 0 },
        { 1, -1e-300, 0 },
        { 1, inf, 0 },
        { 1, nan, 0 },
        { 1.8e19, 64, 18'000'000'000'000'000'000u },
        { 1.9e19, 64, most },
        { 1.8e19, 128, 9'000'000'000'000'000'000u },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::replay::tick_of(c.frame, c.rate, tick), c.tick) << c.frame << " frames at " << c.rate;
}

} // namespace
