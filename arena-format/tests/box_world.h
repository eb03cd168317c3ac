#pragma once
// A test world of solid axis-aligned boxes, optionally above an endless flat floor: the gaps, walls and ledges that
// the planners' tests and benchmarks run against. The sweep is the exact one of a box through a box (the obstacle
// grown by the hull), backed off from what it meets as the game's traces are.
#include "arena-format/movement/step.h"
#include "arena-format/values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace arena::testing {

struct SolidBox {
    V3 min;
    V3 max;
};

struct BoxWorld {
    // The height of an endless floor under everything; none for a world of boxes alone.
    std::optional<double> floor;
    std::vector<SolidBox> boxes;

    movement::World world() const { return { this, trace }; }

    static movement::TraceHit trace(const void* data, const movement::HullBox& hull, const V3& start, const V3& end)
    {
        const auto& self = *static_cast<const BoxWorld*>(data);
        movement::TraceHit best { 1, end, {}, false };
        if (self.floor)
            best = movement::flat_floor_trace(*self.floor, hull, start, end);
        if (best.started_in_solid)
            return best;
        for (const auto& box : self.boxes) {
            movement::TraceHit hit = sweep(box, hull, start, end);
            if (hit.started_in_solid)
                return hit;
            if (hit.fraction < best.fraction)
                best = hit;
        }
        return best;
    }

private:
    static double axis(const V3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

    // The hull's position sweeping through `box`, as a point through the box grown by the hull.
    static movement::TraceHit sweep(const SolidBox& box, const movement::HullBox& hull, const V3& start, const V3& end)
    {
        const movement::TraceHit miss { 1, end, {}, false };
        const V3 lo { box.min.x - hull.maxs.x, box.min.y - hull.maxs.y, box.min.z - hull.maxs.z };
        const V3 hi { box.max.x - hull.mins.x, box.max.y - hull.mins.y, box.max.z - hull.mins.z };
        bool inside = true;
        for (int a = 0; a < 3; ++a)
            inside = inside && axis(start, a) > axis(lo, a) + 1e-9 && axis(start, a) < axis(hi, a) - 1e-9;
        if (inside)
            return { 0, start, {}, true };
        double enter = -std::numeric_limits<double>::infinity();
        double leave = std::numeric_limits<double>::infinity();
        V3 normal;
        for (int a = 0; a < 3; ++a) {
            double s = axis(start, a);
            double d = axis(end, a) - s;
            if (std::abs(d) < 1e-12) {
                // Moving along a face, or beside the box, never touches it.
                if (s <= axis(lo, a) || s >= axis(hi, a))
                    return miss;
                continue;
            }
            double t0 = (axis(lo, a) - s) / d;
            double t1 = (axis(hi, a) - s) / d;
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                std::array<double, 3> n { 0, 0, 0 };
                n[static_cast<std::size_t>(a)] = d > 0 ? -1 : 1;
                normal = { n[0], n[1], n[2] };
            }
            leave = std::min(leave, t1);
        }
        if (enter >= leave || enter > 1 || leave <= 0)
            return miss;
        return movement::plane_hit(start, end, std::max(enter, 0.0), normal, false);
    }
};

} // namespace arena::testing
