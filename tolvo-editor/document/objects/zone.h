#pragma once
// Read views of the arena's zones ("Zones"): a box given by its corners, or a cylinder given by its bottom centre,
// radius and height, with the role a zone plays in a run.
#include "tolvo-editor/document/shapes.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

class ZoneRef {
public:
    explicit ZoneRef(const Value& zone) : zone_(&zone) {}
    // The zone's Id and name; empty when missing or not a text.
    std::string_view id() const;
    std::string_view name() const;
    // Whether the zone is a cylinder: a "Shape" of exactly "Cylinder"; any other zone is a box.
    bool is_cylinder() const;
    // "Role" as written; empty when missing or not a text (the run takes it as Fail).
    std::string_view role() const;
    // The role as the run takes it: "Fail" for a zone without one.
    std::string_view run_role() const;
    // Whether the zone fails the run (its run role is Fail).
    bool fails() const;
    // A box's corners and a cylinder's bottom centre; none unless the member holds three numbers.
    std::optional<::arena::V3> min() const;
    std::optional<::arena::V3> max() const;
    std::optional<::arena::V3> center() const;
    // A cylinder's radius; none when missing or not a number.
    std::optional<double> radius() const;
    // "Yaw" in degrees as written, 0 when missing or not a number (a cylinder's is not used).
    double yaw() const;
    // The zone's bounding box (zone_shape).
    Box box() const { return zone_shape(*zone_); }
    const Value& value() const { return *zone_; }

private:
    const Value* zone_;
};

// The zones in order; none when "Zones" is missing or not a list.
std::vector<ZoneRef> zones_of(const Value& arena);
// The first zone whose Id is `id`; none for an empty id or when no zone has it.
std::optional<ZoneRef> zone_with_id(const Value& arena, std::string_view id);

// Writes the role of a zone, a point or a wall as set_field does (in place, or last when new). A value that is no
// object is left as it is.
void write_role(Value& object, std::string_view role);
// Whether a role wakes bots: "Wake", the role of zones and points that bots come out on.
bool wakes_bots(std::string_view role);
// Appends a zone (made by box_zone_value) to "Zones", made when missing, and gives its place.
std::size_t add_zone(Value& arena, Value zone);
// The role a zone drawn with the Zone tool starts with, Fail, as box_zone_value takes it.
std::string_view drawn_zone_role();

} // namespace editor::arena
