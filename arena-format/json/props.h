#pragma once
// The arena-side geometry of props that the simulation and the editor's world view share: a prop's box, its placed
// corners, the triangles of all enabled props and a fingerprint that tells when they changed.
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace arena::json {

using Point3 = std::array<float, 3>;

// A box at scale 1 relative to the prop's origin.
struct PropBox {
    Point3 min;
    Point3 max;
    bool operator==(const PropBox&) const = default;
};

// The eight corners of a placed box: the bottom face, then the top face, each counter-clockwise seen from above,
// starting at the minimum corner.
using PropCorners = std::array<Point3, 8>;

using PropTriangle = std::array<Point3, 3>;

// A built-in "Model"'s box, else the box "Size" gives standing on z = 0; none when neither reads.
std::optional<PropBox> prop_model_box(const base::json::Value& prop);
// The box scaled by "Scale", turned by "Yaw" about Z and moved to "Pos"; none without a box or a position, or
// with a scale outside (0, 16].
std::optional<PropCorners> prop_world_box(const base::json::Value& prop);
// The triangles of every enabled prop of the arena's "Props" whose placed box reads, twelve per prop.
std::vector<PropTriangle> prop_triangles(const base::json::Value& arena);
// A fingerprint of prop_triangles, compared only with earlier ones in memory; 0 when there are no triangles, else
// odd.
std::uint64_t props_fingerprint(const base::json::Value& arena);

} // namespace arena::json
