#pragma once
// Read views of the arena's points ("Points"): a spot with a radius that wakes bots when the player sees it, or
// only marks a place.
#include "tolvo-editor/document/arena_edit.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

class PointRef {
public:
    explicit PointRef(const Value& point) : point_(&point) {}
    // "Id"; empty when missing.
    std::string_view id() const;
    // "Pos"; none unless it holds three numbers.
    std::optional<::arena::V3> position() const;
    // The radius around it; 16 when missing or not a number.
    double radius() const;
    // Whether seeing it wakes bots (a "Role" of "Wake").
    bool wakes() const;
    // The role as the rows show it: "Marker" for a point without one.
    std::string_view run_role() const;
    const Value& value() const { return *point_; }

private:
    const Value* point_;
};

// The points in order; none when "Points" is missing or not a list.
std::vector<PointRef> points_of(const Value& arena);
// A new point at `at` that only marks a place (point_value with the role Marker).
Value new_marker_point(Vec3 at);
// Appends a point to "Points", made when missing, and gives its place.
std::size_t add_point(Value& arena, Value point);
// The Radius row's write: at least 1, by the number rule.
void set_point_radius(Value& point, double radius);
// The Position row's write: the point's "Pos".
void set_point_position(Value& point, Value position);

} // namespace editor::arena
