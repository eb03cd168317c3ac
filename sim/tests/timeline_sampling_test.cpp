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

TEST(SnapWaits, WholeTicksAndBounds)
{
    std::vector<double> waits{0.1, 0.11, 75, -2};
    EXPECT_EQ(snap_waits(waits, 1.0 / 64), (std::vector<double>{0, 0.109375, 60, 0}));
}

TEST(KeyTimes, FixedAndTagged)
{
    std::vector<double> fixed{1.23456789};
    std::vector<KeyTimeSource> keys{{0, 0, 0}, {std::nullopt, 2, 1.5}, {std::nullopt, 2, -3}, {std::nullopt, 1, 4}};
    EXPECT_EQ(key_times(keys, fixed, 10), (std::vector<double>{1.234568, 11.5, 10, 10}));
}

TEST(LinePoints, OnlyInnerPointsMeetTheFloor)
{
    sim::compile::FloorFinder floor = [](const arena::V3& p) -> std::optional<double> {
        if (p.x == 50)
            return std::nullopt;
        return p.x == 75 ? -100.0 : 10.0;
    };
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

TEST(SampleKeys, LastKeyAtOrBeforeEachTickAndWrappedYaw)
{
    std::vector<MotionKey> keys{{0, {1, 2, 3}, 0}, {0.0625, {4, 5, 6}, 1}, {0.1, {7, 8, 9}, 0}};
    std::vector<double> yaw{190, -180, 540};
    std::vector<double> extra{0.5};
    std::vector<std::uint8_t> first{1, 2, 3};
    std::vector<std::uint8_t> second{4, 5, 6};
    auto samples = sim::recipes::sample_keys(0, 5, keys, {yaw, extra, first, second});
    ASSERT_EQ(samples.size(), 5u);
    struct Row {
        float x;
        float yaw;
        float extra;
        std::uint8_t flag;
        std::uint8_t first;
    };
    // Ticks at 0, 1/32, 2/32 (the second key exactly: in force), 3/32 (still the second), 4/32.
    std::vector<Row> rows{{1, -170, 0.5f, 1, 1}, {1, -170, 0.5f, 1, 1}, {4, -180, 0, 0, 2}, {4, -180, 0, 0, 2},
                          {7, 180 - 360, 0, 1, 3}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].x, rows[i].x);
        EXPECT_EQ(samples[i].yaw, rows[i].yaw);
        EXPECT_EQ(samples[i].extra, rows[i].extra);
        EXPECT_EQ(samples[i].flag, rows[i].flag);
        EXPECT_EQ(samples[i].first, rows[i].first);
    }
    // Before the first key the first one holds.
    std::vector<MotionKey> late{{1, {1, 1, 1}, 1}};
    std::vector<double> one_yaw{0};
    std::vector<std::uint8_t> zero{0};
    EXPECT_EQ(sim::recipes::sample_keys(0, 1, late, {one_yaw, {}, zero, zero})[0].x, 1);
}

TEST(CompactFrames, Float32RoundingAndAbsentFlags)
{
    std::vector<sim::compile::ThrowCheckSample> samples{{0.1f, 1.005f, -2.346f, 12.34f, -179.96f, 1, 0},
                                                         {0, 0, 0, 0.05f, 0, 0, 1}};
    auto frames = sim::compile::compact_frames(samples);
    ASSERT_EQ(frames.size(), 2u);
    // Stored as the 32-bit values, widened.
    EXPECT_EQ(frames[0].x, 0.10000000149011612);
    EXPECT_EQ(frames[0].x, static_cast<double>(0.1f));
    EXPECT_EQ(frames[0].z, static_cast<double>(-2.35f));
    EXPECT_EQ(frames[0].p, static_cast<double>(12.3f));
    EXPECT_EQ(frames[0].w, static_cast<double>(-180.0f));
    EXPECT_EQ(frames[0].d, true);
    EXPECT_EQ(frames[0].a, std::nullopt);
    EXPECT_EQ(frames[0].i, std::nullopt);
    EXPECT_EQ(frames[1].d, std::nullopt);
    EXPECT_EQ(frames[1].a, true);
    EXPECT_TRUE(frames[1].extra_members.empty());
}

} // namespace
