/*
 * Reads the arena's points through PointRef, a view that points into the arena's JSON and must not
 * outlive it, and builds, appends and edits points as JSON values. Defaults are applied on reading
 * and are not written back.
 */
#include "tolvo-editor/document/objects/point.h"

#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/value_builders.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include <algorithm>

namespace editor::arena {

namespace {

namespace json = ::arena::json;

std::span<const Value> point_list(const Value& arena) { return json::array_field(arena, "Points"); }

} // namespace

std::string_view PointRef::id() const { return json::id_of(*point_); }

std::optional<::arena::V3> PointRef::position() const { return json::xyz_field(*point_, "Pos"); }

// The stored number is returned as it is; the lower limit of 1 applies only in set_point_radius.
double PointRef::radius() const { return json::number_field(*point_, "Radius").value_or(16); }

bool PointRef::wakes() const
{
    return json::str_field(*point_, "Role") == ::arena::enum_name(::arena::PointRole::Wake);
}

std::string_view PointRef::run_role() const
{
    const std::string_view role = json::str_field(*point_, "Role");
    // Role text outside the known names is returned unchanged, and wakes() is false for it.
    return role.empty() ? ::arena::enum_name(::arena::PointRole::Marker) : role;
}

std::vector<PointRef> points_of(const Value& arena)
{
    std::vector<PointRef> points;
    for (const Value& point : point_list(arena))
        points.emplace_back(point);
    return points;
}

Value new_marker_point(Vec3 at) { return point_value(at, ::arena::enum_name(::arena::PointRole::Marker)); }

std::size_t add_point(Value& arena, Value point)
{
    auto& points = add_object(arena, "Points");
    points.push_back(std::move(point));
    return points.size() - 1;
}

// A radius of 0.25 is stored as 1, while 40 stays 40.
void set_point_radius(Value& point, double radius) { set_field(point, "Radius", number_value(std::max(radius, 1.0))); }

void set_point_position(Value& point, Value position) { set_field(point, "Pos", std::move(position)); }
} // namespace editor::arena
