#pragma once
// Small maps for the run's collision tests: axis-aligned boxes and upright walls turned into the triangle soup a
// hierarchy is built from.
#include "sim/bvh/bvh.h"

#include <array>
#include <vector>

namespace sim_test {

struct Box {
    std::array<float, 3> min {};
    std::array<float, 3> max {};
};

// The twelve triangles of the box.
inline void add_box(std::vector<sim::bvh::Triangle>& out, const Box& box)
{
    auto corner = [&](int i) {
        return std::array<float, 3> { i & 1 ? box.max[0] : box.min[0], i & 2 ? box.max[1] : box.min[1],
            i & 4 ? box.max[2] : box.min[2] };
    };
    const int faces[6][4]
        = { { 0, 1, 3, 2 }, { 4, 5, 7, 6 }, { 0, 1, 5, 4 }, { 2, 3, 7, 6 }, { 0, 2, 6, 4 }, { 1, 3, 7, 5 } };
    for (const auto& f : faces) {
        out.push_back({ corner(f[0]), corner(f[1]), corner(f[2]) });
        out.push_back({ corner(f[0]), corner(f[2]), corner(f[3]) });
    }
}

// An upright wall without thickness from (x0, y0) to (x1, y1), `height` units up from z 0.
inline void add_wall(std::vector<sim::bvh::Triangle>& out, float x0, float y0, float x1, float y1, float height)
{
    out.push_back({ { x0, y0, 0 }, { x1, y1, 0 }, { x1, y1, height } });
    out.push_back({ { x0, y0, 0 }, { x1, y1, height }, { x0, y0, height } });
}

// A floor whose top is at z 0.
inline const Box floor_box { { -2000, -2000, -16 }, { 2000, 2000, 0 } };

} // namespace sim_test
