#pragma once
// The triangle hierarchy behind every geometric question about a map: the nearest surface along a ray, whether a
// line of sight is free, and how far a box can move before it touches something. A binary tree of axis-aligned boxes
// over a triangle soup; props ride along as an optional second hierarchy that every query searches after the map.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sim::bvh {

using Vec3 = std::array<float, 3>;
using Vec3d = std::array<double, 3>;

struct Triangle {
    Vec3 a{};
    Vec3 b{};
    Vec3 c{};
    bool operator==(const Triangle&) const = default;
};

// An inner node has count 0 and its children at index and index + 1; a leaf holds `count` (1 to 4) triangles from
// position `index` of the hierarchy's triangle list. The box covers every corner below the node.
struct Node {
    Vec3 min{};
    Vec3 max{};
    std::uint32_t index = 0;
    std::uint32_t count = 0;
    bool operator==(const Node&) const = default;
};

struct Hit {
    float t = 0;
    Vec3 point{};
    // The unit normal of the triangle, turned to face back along the ray; zero for a triangle without one.
    Vec3 normal{};
};

enum class ContactKind : std::uint8_t { Touch, StartSolid, Clear };

// What one triangle does to a moving box.
struct Contact {
    double t = 0;
    // From the triangle towards the box.
    Vec3d normal{};
    ContactKind kind = ContactKind::Clear;
};

struct Sweep {
    double fraction = 1;
    Vec3d position{};
    Vec3d normal{};
    bool start_solid = false;
};

class Bvh {
public:
    // Never fails; an empty list gives one all-zero node and no triangles, which every query reports nothing from.
    static Bvh build(std::vector<Triangle> triangles);

    // Attaches the hierarchy that every query searches after this one (the arena's props); none, or one without
    // triangles, empties the slot.
    void set_extra(std::optional<Bvh> extra);

    // The nearest triangle along origin + direction * t with 1e-6 < t < max_t, in this hierarchy or its extra one
    // (this one's triangle wins a tie).
    std::optional<Hit> cast_ray(const Vec3& origin, const Vec3& direction, float max_t) const;
    // True when no triangle blocks the segment; the last 0.5 units (1 % of a segment under 50 units) are not tested,
    // so a surface the far point stands on does not block it.
    bool line_clear(const Vec3& from, const Vec3& to) const;
    // Moves the box (min, max relative to the position) from start to end and stops it 1/32 unit short of the first
    // surface it would touch.
    Sweep sweep_box(const Vec3d& box_min, const Vec3d& box_max, const Vec3d& start, const Vec3d& end) const;
    // False when no leaf box of this hierarchy or its extra one meets the box from `low` to `high` (faces touching
    // count): then no query confined to that box can meet a triangle, and a search of many probes there can stop.
    bool may_meet_box(const Vec3& low, const Vec3& high) const;

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Triangle>& triangles() const { return triangles_; }
    const Bvh* extra() const { return extra_.get(); }

private:
    std::vector<Node> nodes_;
    std::vector<Triangle> triangles_;
    std::unique_ptr<Bvh> extra_;
};

// The separating-axis test of a box (centre c0, half extents h) moving by d against one triangle.
Contact sweep_triangle(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& c0, const Vec3d& h,
                       const Vec3d& d);

} // namespace sim::bvh
