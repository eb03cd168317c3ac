/*
 * Checks how a grenade-like track of sampled positions and a detonation become a timed path, and
 * how such a path is thinned. The conversion tests feed it evenly spaced tracks, so the expected
 * point counts and times follow from tick arithmetic. The thinning tests call the thinning
 * directly on hand-made points and compare which offsets survive.
 */
#include "sim/flight/from_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using sim::flight::Detonation;
using sim::flight::TrackPoint;
using sim::flight::TrackSample;

// Ticks run without gaps from `first`, two units of x apart at height 100, so a case can break one
// property and leave the rest valid.
std::vector<TrackSample> straight(std::uint32_t first, std::uint32_t count)
{
    std::vector<TrackSample> samples;
    for (std::uint32_t i = 0; i < count; ++i)
        samples.push_back({first + i, i * 2.0, 0, 100});
    return samples;
}

TEST(FlightFromTrack, Refusals)
{
    double inf = std::numeric_limits<double>::infinity();
    auto good = straight(100, 10);
    Detonation det{109, 18, 0, 100};
    // The unchanged track must pass first; otherwise a refusal below could come from the shared
    // base and not from the field its case alters.
    ASSERT_TRUE(sim::flight::from_track(good, det, 64));
    struct Case {
        const char* name;
        std::vector<TrackSample> samples;
        Detonation det;
        double rate;
    } cases[] = {
        {"NoSamples", {}, det, 64},
        {"ZeroRate", good, det, 0},
        {"NegativeRate", good, det, -64},
        {"InfiniteRate", good, det, inf},
        {"NanRate", good, det, std::nan("")},
        {"DetonationBeforeTheFirstSample", good, {99, 0, 0, 0}, 64},
        {"DetonationNotFinite", good, {109, inf, 0, 0}, 64},
        {"RepeatedTickAfterTheDetonation", [] { auto s = straight(100, 20); s[15].tick = s[14].tick; return s; }(), det, 64},
        {"FallingTick", [] { auto s = straight(100, 10); s[3].tick = 90; return s; }(), det, 64},
        {"SampleNotFinite", [&] { auto s = good; s[4].z = std::nan(""); return s; }(), det, 64},
        {"OnlyASampleAtTheDetonation", {{109, 0, 0, 0}}, det, 64},
        {"DetonationAtTheFirstTick", good, {100, 0, 0, 0}, 64},
        {"LongerThan25Seconds", straight(0, 2), {1601, 0, 0, 0}, 64.0 - 1e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(sim::flight::from_track(c.samples, c.det, c.rate));
    }
    // Exactly 25 s passes.
    EXPECT_TRUE(sim::flight::from_track(straight(0, 2), {1600, 0, 0, 0}, 64));
}

TEST(FlightFromTrack, TwoPointsAndRounding)
{
    std::vector<TrackSample> one{{7, 1.004, 2.005, -3.125}};
    auto flight = sim::flight::from_track(one, {10, 10.006, 0, 0}, 64);
    ASSERT_TRUE(flight);
    ASSERT_EQ(flight->path.size(), 2u);
    EXPECT_EQ(flight->path[0], (std::array<double, 4>{0, 1.0, 2.01, -3.13}));
    // Offset 3 at 64 per second: 0.046875 rounds to 0.0469.
    EXPECT_EQ(flight->path[1], (std::array<double, 4>{0.0469, 10.01, 0, 0}));
    EXPECT_EQ(flight->det, 0.0469);
    EXPECT_TRUE(flight->extra_members.empty());
}

TEST(FlightFromTrack, AStraightTrackKeepsEveryFourthTick)
{
    // Ticks 1000 to 1639 plus the detonation at 1640 make offsets 0 to 640. Every fourth is 640 /
    // 4 + 1 = 161 points, the second at 4 / 64 = 0.0625 s and the last at 640 / 64 = 10 s.
    auto samples = straight(1000, 640);
    auto flight = sim::flight::from_track(samples, {1640, 1280, 0, 100}, 64);
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->path.size(), 161u);
    EXPECT_EQ(flight->path[1][0], 0.0625);
    EXPECT_EQ(flight->det, 10.0);
    EXPECT_EQ(flight->path.back()[0], 10.0);
}

TEST(ThinPoints, CornersAndTheFallback)
{
    // A turn of 20 degrees at offset 5 between long segments keeps points 5 and 6 at every step.
    std::vector<TrackPoint> points;
    for (std::uint32_t i = 0; i <= 5; ++i)
        points.push_back({i, i * 10.0, 0, 0});
    double turn = 20 * M_PI / 180;
    for (std::uint32_t i = 6; i <= 9; ++i)
        points.push_back({i, 50 + (i - 5) * 10 * std::cos(turn), (i - 5) * 10 * std::sin(turn), 0});
    auto kept = sim::flight::thin_points(points);
    std::vector<std::uint32_t> offsets;
    for (const auto& p : kept)
        offsets.push_back(p.offset);
    // 0, 4 and 8 are the regular fourth ticks, 9 is the last point, and 5 and 6 are there for the
    // corner.
    EXPECT_EQ(offsets, (std::vector<std::uint32_t>{0, 4, 5, 6, 8, 9}));

    // The same turn between points under half a unit apart is no corner.
    for (auto& p : points) {
        // Segments shrink from 10 units to 0.1 while the angle stays at 20 degrees, so length
        // alone decides.
        p.x /= 100;
        p.y /= 100;
    }
    offsets.clear();
    for (const auto& p : sim::flight::thin_points(points))
        offsets.push_back(p.offset);
    EXPECT_EQ(offsets, (std::vector<std::uint32_t>{0, 4, 8, 9}));

    // A zigzag whose corners alone keep more than 512 points: every 4th tick, no corners.
    std::vector<TrackPoint> zigzag;
    for (std::uint32_t i = 0; i < 1200; ++i)
        zigzag.push_back({i, i * 10.0, (i % 2) * 10.0, 0});
    kept = sim::flight::thin_points(zigzag);
    // Offsets 0, 4, ... 1196 are 300 points, and the last point, 1199, makes 301.
    EXPECT_EQ(kept.size(), 301u);
    // The last point is left out because it is kept whatever its offset: 1199 is no multiple of 4.
    for (std::size_t j = 0; j + 1 < kept.size(); ++j)
        EXPECT_EQ(kept[j].offset % 4, 0u);
    EXPECT_EQ(kept.back().offset, 1199u);
}

} // namespace
