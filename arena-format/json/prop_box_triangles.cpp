/*
 * Lists the box triangles of the enabled props in prop order, twelve for each; a prop that is
 * disabled or has no box adds none, so a triangle's position does not give its prop's index.
 */
#include "arena-format/json/prop_box_triangles.h"

#include "arena-format/json/access.h"

#include <array>
#include <cstddef>

namespace {

// Corner numbers of the twelve triangles: bottom, top, then the four sides going round.
constexpr std::array<std::array<std::size_t, 3>, 12> faces { {
    { 0, 1, 2 }, { 0, 2, 3 }, { 4, 5, 6 }, { 4, 6, 7 }, { 0, 1, 5 }, { 0, 5, 4 },
    { 1, 2, 6 }, { 1, 6, 5 }, { 2, 3, 7 }, { 2, 7, 6 }, { 3, 0, 4 }, { 3, 4, 7 },
} };

} // namespace

std::vector<arena::json::PropTriangle> arena::json::prop_box_triangles(std::span<const base::json::Value> props)
{
    std::vector<arena::json::PropTriangle> triangles;
    for (const auto& prop : props) {
        if (!arena::json::enabled_of(prop))
            continue;
        auto corners = arena::json::prop_world_box(prop);
        if (!corners)
            continue;
        // Relies on the corner order: 0 to 3 go round the bottom, with 4 to 7 above them.
        for (const auto& face : faces)
            triangles.push_back({ (*corners)[face[0]], (*corners)[face[1]], (*corners)[face[2]] });
    }
    return triangles;
}
