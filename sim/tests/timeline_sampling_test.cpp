/*
 * Checks the sampling helpers against small inputs worked out by hand. The speed test builds up
 * one timeline step by step, so its later expectations rest on the keys added before. The other
 * tests give a helper fixed numbers that reach its limits.
 */
#include "sim/timeline/sampling.h"

#include <gtest/gtest.h>

namespace {

using namespace sim::timeline;

TEST(IntervalSpeeds, CrouchWalkAndRun)
{
    auto timeline = new_timeline();
    std::vector<double> times{0, 1, 2, 3};
    // Each pair of times gets the speed in force at its midpoint, here 0.5, 1.5 and 2.5.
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
    // The walk key is still in force from 1.5 on, so this also shows that crouching wins over
    // walking.
    EXPECT_EQ(interval_speeds(times, timeline), (std::vector<double>{73, 73, 73}));
}

TEST(SnapWaits, WholeTicksAndBounds)
{
    std::vector<double> waits{0.1, 0.11, 75, -2};
    // 0.11 s is 7.04 ticks and becomes 7 / 64 = 0.109375. A wait of exactly 0.1 already counts as
    // too short.
    EXPECT_EQ(snap_waits(waits, 1.0 / 64), (std::vector<double>{0, 0.109375, 60, 0}));
}

TEST(KeyTimes, FixedAndTagged)
{
    std::vector<double> fixed{1.23456789};
    std::vector<KeyTimeSource> keys{{0, 0, 0}, {std::nullopt, 2, 1.5}, {std::nullopt, 2, -3}, {std::nullopt, 1, 4}};
    // The first key takes its time from the fixed list, rounded to six decimals. The second adds
    // its offset to 10; a negative offset leaves 10, not 7.
    EXPECT_EQ(key_times(keys, fixed, 10), (std::vector<double>{1.234568, 11.5, 10, 10}));
}

TEST(LinePoints, OnlyInnerPointsMeetTheFloor)
{
    sim::compile::FloorFinder floor = [](const arena::V3& p) -> std::optional<double> {
        if (p.x == 50)
            return std::nullopt;
        return p.x == 75 ? -100.0 : 10.0;
    };
    // The finder answers 10 at both ends too, yet they keep height 0. Inside, x = 25 takes the
    // floor's 10, while no floor at 50 and the deep one at 75 leave the line's height.
    auto points = sim::compile::line_points({0, 0, 0}, {100, 0, 0}, 4, floor, 0, 4);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].z, 0);
    EXPECT_EQ(points[1].z, 10);
    EXPECT_EQ(points[2].z, 0);
    EXPECT_EQ(points[3].z, 0);
    EXPECT_EQ(points[4].z, 0);
    EXPECT_TRUE(sim::compile::line_points({0, 0, 0}, {1, 0, 0}, 4, floor, 3, 2).empty());
}

} // namespace

namespace {

using sim::timeline::MotionKey;

TEST(WarpKeys, RoundedWarpedNarrowedAndFlagInverted)
{
    sim::timeline::TimeWarp warp;
    warp.model = {0, 1, 2};
    warp.warped = {0, 1, 3};
    // 1.5000004 is rounded before it is warped: 1.5 gives exactly 2.0, whereas rounding afterwards
    // would give 2.000001.
    std::vector<MotionKey> keys{{0.5, {0.1, 2, 3}, 0}, {1.5000004, {4, 5, 6}, 1}, {2.5, {7, 8, 9}, 1}};
    auto out = sim::timeline::warp_keys(keys, warp);
    ASSERT_EQ(out.size(), 3u);
    struct Row {
        double t;
        float x;
        std::uint8_t flag;
    };
    // Before the second from-time: linear; between 1 and 2 the segment is stretched to 1..3; after the last one
    // the offset of the last pair.
    for (auto [i, row] : {std::pair{0, Row{0.5, 0.1f, 1}}, std::pair{1, Row{2.0, 4, 0}}, std::pair{2, Row{3.5, 7, 0}}}) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(out[i].t, row.t);
        EXPECT_EQ(out[i].x, row.x);
        EXPECT_EQ(out[i].flag, row.flag);
    }
}

} // namespace
