/*
 * Exercises a polyline that knows the running distance at each of its points. Building it sums the
 * leg lengths; point_at turns a distance into a position, and project turns a position back into a
 * distance, helped by a hint of where on the path to look. Paths without any leg and distances
 * supplied by the caller are covered too.
 */
#include "sim/follow/measured_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using arena::V3;
using sim::follow::MeasuredPath;

void expect_near(const V3& actual, const V3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

TEST(MeasuredPath, LengthsAndPoints)
{
    // The repeated point makes a leg of length zero, so 30 appears twice in the distances;
    // interpolating there must not divide by it.
    std::vector<V3> points { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 20, 0 }, { 10, 20, 0 }, { 10, 20, 10 } };
    auto path = sim::follow::measure(points);
    EXPECT_EQ(path.distances, (std::vector<double> { 0, 10, 30, 30, 40 }));
    EXPECT_EQ(path.length(), 40);
    struct Case {
        double distance;
        V3 point;
    };
    // Distances outside 0 to 40 clamp to the ends. 35 lies 5 into the last leg of 10, which gives
    // half its height, z = 5.
    for (auto c : { Case { -5, { 0, 0, 0 } }, Case { 5, { 5, 0, 0 } }, Case { 10, { 10, 0, 0 } },
             Case { 20, { 10, 10, 0 } }, Case { 30, { 10, 20, 0 } }, Case { 35, { 10, 20, 5 } },
             Case { 45, { 10, 20, 10 } } }) {
        SCOPED_TRACE(c.distance);
        expect_near(path.point_at(c.distance), c.point);
    }

    // With no leg to project on, the answer is 0 whatever the point and hint; an empty path yields
    // the zero vector as its point.
    MeasuredPath empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.point_at(3), (V3 {}));
    EXPECT_EQ(empty.project({ 5, 5, 5 }, 3), 0);
    auto single = sim::follow::measure(std::vector<V3> { { 1, 2, 3 } });
    EXPECT_EQ(single.length(), 0);
    EXPECT_EQ(single.point_at(7), (V3 { 1, 2, 3 }));
    EXPECT_EQ(single.project({ 9, 9, 9 }, 7), 0);
}

TEST(MeasuredPath, ProjectionSearchesNearTheHint)
{
    // There and back again, 10 units apart: the way back passes close to the start.
    auto path = sim::follow::measure(std::vector<V3> { { 0, 0, 0 }, { 200, 0, 0 }, { 200, 10, 0 }, { 0, 10, 0 } });
    // The way back is 1 unit away and the way out 9, yet hint 0 keeps the way out. Near hint 400
    // the way back wins: it starts at 210 and x = 5 lies 195 along it, so 405.
    V3 point { 5, 9, 0 };
    EXPECT_NEAR(path.project(point, 0), 5, 1e-9);
    EXPECT_NEAR(path.project(point, 400), 405, 1e-9);
    EXPECT_NEAR(path.project({ 150, -3, 0 }, 140), 150, 1e-9);
}

TEST(MeasuredPath, HeightCountsATenth)
{
    // One leg 1 unit to the side at the point's height; a later leg straight below it.
    auto path = sim::follow::measure(
        std::vector<V3> { { 0, 1, 0 }, { 10, 1, 0 }, { 10, 0, -10 }, { 0, 0, -10 } });
    struct Case {
        const char* name;
        V3 point;
        double distance;
    };
    // Ten below counts as 1, the same as one across, and the earlier leg keeps the tie. From z =
    // -1 the later leg is 9 below and counts 0.9, while the first is slightly over 1 away, so the
    // later one wins.
    const Case cases[] = {
        { "TenBelowTiesWithOneAcrossFirstKept", { 5, 0, 0 }, 5 },
        { "NineBelowWins", { 5, 0, -1 }, path.distances[2] + 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(path.project(c.point, 10), c.distance, 1e-9);
    }
}

TEST(MeasuredPathDeathTest, DistancesMustMatchThePoints)
{
    EXPECT_DEATH(sim::follow::with_distances({ { 0, 0, 0 }, { 1, 0, 0 } }, { 0 }), "2 points, 1 distances");
    // Given distances need not be the geometric lengths: this leg is 1 unit long but spans 5, so
    // 2.5 is its middle.
    auto path = sim::follow::with_distances({ { 0, 0, 0 }, { 1, 0, 0 } }, { 0, 5 });
    expect_near(path.point_at(2.5), { 0.5, 0, 0 });
}

} // namespace
