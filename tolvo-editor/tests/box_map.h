#pragma once
// Maps for the view's tests made of axis-aligned boxes, as hierarchies the picking and the checks cast against.
#include "sim/bvh/bvh.h"

#include <array>
#include <vector>

namespace editor::testing {

// The twelve triangles of an axis-aligned box.
inline void add_box(std::vector<sim::bvh::Triangle>& out, std::array<float, 3> lo, std::array<float, 3> hi)
{
    const std::array<float, 3> c[8] = {{lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]},
                                       {lo[0], hi[1], lo[2]}, {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]},
                                       {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    for (const auto& f : faces) {
        out.push_back({c[f[0]], c[f[1]], c[f[2]]});
        out.push_back({c[f[0]], c[f[2]], c[f[3]]});
    }
}

} // namespace editor::testing
