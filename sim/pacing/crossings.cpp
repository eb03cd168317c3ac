/*
 * Answers whether a position lies in a zone and whether a move went through a wall, keeping no
 * state between calls. Only a zone marked as a cylinder takes the cylinder test, and missing
 * geometry gives false instead of an error. The wall test looks from above first, finds where the
 * move meets the wall's line, and then checks the height at that same point.
 */
#include "sim/pacing/crossings.h"

#include <cmath>
#include <numbers>

namespace sim::pacing {
namespace {

float f(double value) { return static_cast<float>(value); }

bool cylinder_contains(const arena::Zone& zone, const Feet& p)
{
    if (!zone.center)
        return false;
    float cx = f(zone.center->x);
    float cy = f(zone.center->y);
    float cz = f(zone.center->z);
    float height = f(zone.height.value_or(128.0));
    float radius = f(zone.radius.value_or(0.0));
    // The negated form makes a NaN height fail the test. Both ends are inclusive: centre z 0
    // without a height takes in feet from 0 to 128.
    if (!(cz <= p[2] && p[2] <= cz + height))
        return false;
    float dx = p[0] - cx;
    float dy = p[1] - cy;
    return std::sqrt(dx * dx + dy * dy) <= radius;
}

bool box_contains(const arena::Zone& zone, const Feet& p)
{
    if (!zone.min || !zone.max)
        return false;
    float mins[3] = {f(zone.min->x), f(zone.min->y), f(zone.min->z)};
    float maxs[3] = {f(zone.max->x), f(zone.max->y), f(zone.max->z)};
    float lo[3];
    float hi[3];
    for (int k = 0; k < 3; ++k) {
        // An axis whose max is NaN shrinks to the min, so it has no extent.
        if (std::isnan(maxs[k])) {
            lo[k] = hi[k] = mins[k];
            continue;
        }
        lo[k] = std::fmin(mins[k], maxs[k]);
        hi[k] = std::fmax(mins[k], maxs[k]);
    }
    float x = p[0];
    float y = p[1];
    float yaw = f(zone.yaw.value_or(0.0));
    if (yaw != 0.0f) {
        float cx = (lo[0] + hi[0]) / 2;
        float cy = (lo[1] + hi[1]) / 2;
        // The point is turned back by the yaw about the box's centre, so the box itself can stay
        // axis-aligned. With yaw 90, x -10..10 and y -2..2, the point (0, 8) becomes (8, 0) and is
        // inside.
        float theta = -yaw * std::numbers::pi_v<float> / 180.0f;
        float c = std::cos(theta);
        float s = std::sin(theta);
        x = cx + (p[0] - cx) * c - (p[1] - cy) * s;
        y = cy + (p[0] - cx) * s + (p[1] - cy) * c;
    }
    return lo[0] <= x && x <= hi[0] && lo[1] <= y && y <= hi[1] && lo[2] <= p[2] && p[2] <= hi[2];
}

} // namespace

bool zone_contains(const arena::Zone& zone, const Feet& point)
{
    if (zone.shape == arena::ZoneShape::Cylinder)
        return cylinder_contains(zone, point);
    return box_contains(zone, point);
}

bool wall_crossed(const arena::Wall& wall, const Feet& previous, const Feet& current)
{
    float ax = f(wall.from.x);
    float ay = f(wall.from.y);
    float dx = f(wall.to.x) - ax;
    float dy = f(wall.to.y) - ay;
    float length2 = dx * dx + dy * dy;
    if (length2 < 1.0f)
        return false;
    float sp = dx * (previous[1] - ay) - dy * (previous[0] - ax);
    float sq = dx * (current[1] - ay) - dy * (current[0] - ax);
    // Zero belongs to the positive side, so stopping on the line and then going on can't count as
    // two crossings. Differing sides also keep sp - sq from being zero below.
    if ((sp >= 0.0f) == (sq >= 0.0f))
        return false;
    // Share of the move done at the line: sp 30 and sq -10 give 0.75.
    float s = sp / (sp - sq);
    float cx = previous[0] + s * (current[0] - previous[0]);
    float cy = previous[1] + s * (current[1] - previous[1]);
    float w = ((cx - ax) * dx + (cy - ay) * dy) / length2;
    if (w < 0.0f || w > 1.0f)
        return false;
    float z = previous[2] + s * (current[2] - previous[2]);
    float from_z = f(wall.from.z);
    float to_z = f(wall.to.z);
    // With from z 0, to z 64 and no height, the range is -16 to 192.
    float lo = (std::isnan(to_z) ? from_z : std::fmin(from_z, to_z)) - 16.0f;
    float hi = std::fmax(from_z, to_z) + f(wall.height.value_or(128.0));
    return lo <= z && z <= hi;
}

} // namespace sim::pacing
