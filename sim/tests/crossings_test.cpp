/*
 * Checks two geometry questions of the pacing code against tables of named cases: whether a point
 * lies in a zone, and whether a move from one point to another crosses a wall. The helpers build
 * zones with just the fields a case needs, so missing corners, centres and radii can be tried as
 * well as whole shapes.
 */
#include "sim/pacing/crossings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sim::pacing::Feet;

struct ZoneCase {
    const char* name;
    arena::Zone zone;
    Feet point;
    bool inside;
};

arena::Zone box(arena::V3 min, arena::V3 max, std::optional<double> yaw = std::nullopt)
{
    arena::Zone zone;
    zone.min = min;
    zone.max = max;
    zone.yaw = yaw;
    return zone;
}

arena::Zone cylinder(arena::V3 centre, std::optional<double> radius)
{
    arena::Zone zone;
    zone.shape = arena::ZoneShape::Cylinder;
    zone.center = centre;
    zone.radius = radius;
    return zone;
}

TEST(ZoneContains, Table)
{
    double nan = std::nan("");
    // The corners may come in either order. At yaw 45 the point (100, 100) lies 70.7 from the
    // centre (50, 50) along a box axis whose half side is 50, so it falls outside. For the
    // cylinder, (30, 40) is exactly 50 away and counts.
    ZoneCase cases[] = {
        {"SwappedCornersInside", box({100, 0, 0}, {0, 100, 50}), {50, 50, 25}, true},
        {"SwappedCornersOnTheCorner", box({100, 0, 0}, {0, 100, 50}), {100, 100, 25}, true},
        {"TurnedCornerOutside", box({100, 0, 0}, {0, 100, 50}, 45), {100, 100, 25}, false},
        {"TurnedCentreStays", box({100, 0, 0}, {0, 100, 50}, 45), {50, 50, 25}, true},
        {"AboveTheBox", box({0, 0, 0}, {100, 100, 50}), {50, 50, 51}, false},
        {"NanMaxIsTheMin", box({0, 0, 0}, {nan, 100, 50}), {0, 50, 10}, true},
        {"NanMaxOffTheMin", box({0, 0, 0}, {nan, 100, 50}), {1, 50, 10}, false},
        {"BoxWithoutMax", [] { arena::Zone z; z.min = arena::V3{0, 0, 0}; return z; }(), {0, 0, 0}, false},
        {"CylinderInside", cylinder({0, 0, 0}, 50), {30, 40, 100}, true},
        {"CylinderTooHigh", cylinder({0, 0, 0}, 50), {30, 40, 129}, false},
        {"CylinderTooFar", cylinder({0, 0, 0}, 50), {30, 41, 10}, false},
        {"CylinderWithoutRadiusAboveCentre", cylinder({5, 5, 0}, std::nullopt), {5, 5, 64}, true},
        {"CylinderWithoutRadiusBeside", cylinder({5, 5, 0}, std::nullopt), {5, 5.5f, 64}, false},
        {"CylinderWithoutCentre", [] { arena::Zone z; z.shape = arena::ZoneShape::Cylinder; z.radius = 100; return z; }(), {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sim::pacing::zone_contains(c.zone, c.point), c.inside);
    }
}

TEST(WallCrossed, Table)
{
    arena::Wall wall;
    // The wall runs along x from 0 to 100. Its height has inclusive limits, as -16 and 128 still
    // count.
    wall.from = {0, 0, 0};
    wall.to = {100, 0, 0};
    struct Case {
        const char* name;
        Feet from;
        Feet to;
        bool crossed;
    } cases[] = {
        {"Across", {50, -10, 0}, {50, 10, 0}, true},
        {"BackAcross", {50, 10, 0}, {50, -10, 0}, true},
        {"AtTheLowestHeight", {50, -10, -16}, {50, 10, -16}, true},
        {"AtTheTop", {50, -10, 128}, {50, 10, 128}, true},
        {"OverTheTop", {50, -10, 130}, {50, 10, 130}, false},
        {"PastTheEnd", {101, -10, 0}, {101, 10, 0}, false},
        {"SameSide", {50, 5, 0}, {60, 10, 0}, false},
        // A move ending on the line counts from the negative side only.
        {"OntoTheLineFromBelow", {50, -10, 0}, {50, 0, 0}, true},
        {"OntoTheLineFromAbove", {50, 10, 0}, {50, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sim::pacing::wall_crossed(wall, c.from, c.to), c.crossed);
    }
    // The move passes through the middle of this wall, at (0.25, 0.25), yet doesn't count: a wall
    // only 0.71 long is too short to be crossed.
    arena::Wall stub;
    stub.from = {0, 0, 0};
    stub.to = {0.5, 0.5, 0};
    EXPECT_FALSE(sim::pacing::wall_crossed(stub, {0.25f, -10, 0}, {0.25f, 10, 0}));
}

} // namespace
