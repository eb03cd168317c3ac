#include "sim/timeline/sampling.h"

#include <gtest/gtest.h>

namespace {

using namespace sim::timeline;

TEST(IntervalSpeeds, CrouchWalkAndRun)
{
    auto timeline = new_timeline();
    std::vector<double> times{0, 1, 2, 3};
    EXPECT_EQ(interval_speeds(times, timeline), (std::vector<double>{215, 215, 215}));
    arena::BoolKey walk;
    walk.t = 1.5; // exactly the midpoint of the second pair: in force there
    walk.v = true;
    timeline.walk.push_back(walk);
    EXPECT_EQ(interval_speeds(times, timeline), (std::vector<double>{215, 112, 112}));
    arena::BoolKey crouch;
    crouch.t = 0;
    crouch.v = true;
    timeline.crouch.push_back(crouch);
    EXPECT_EQ(interval_speeds(times, timeline), (std::vector<double>{73, 73, 73}));
}

} // namespace
