/*
 * Turns a zone's JSON into one centre, floor, size and yaw form and back, for boxes and cylinders
 * alike. shape_form reads through arena::zone_shape, and write_shape stores the form as the
 * members that suit the zone's Shape, leaving a box's angle to write_yaw. Nothing is kept between
 * calls; the zone passed in is changed in place.
 */
#include "tolvo-editor/document/zone_form.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/shapes.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace editor::zones {

namespace {

bool is_cylinder(const base::json::Value& zone) { return ::arena::json::str_field(zone, "Shape") == "Cylinder"; }

// NaN is tested first because std::max(NaN, minimum) would return the NaN.
double at_least(double value, double minimum) { return std::isnan(value) ? minimum : std::max(value, minimum); }

} // namespace

ZoneForm shape_form(const base::json::Value& zone)
{
    const arena::Box box = arena::zone_shape(zone);
    ZoneForm form;
    form.centre_x = (box.min.x + box.max.x) / 2;
    form.centre_y = (box.min.y + box.max.y) / 2;
    form.width = box.max.x - box.min.x;
    form.depth = box.max.y - box.min.y;
    // A box shorter than 16 takes its top as the floor, so its height reads 0 and not less.
    form.floor = is_cylinder(zone) ? box.min.z : std::min(box.min.z + 16, box.max.z);
    form.height = box.max.z - form.floor;
    form.yaw = arena::zone_yaw(zone);
    return form;
}

void write_shape(base::json::Value& zone, const ZoneForm& form)
{
    const double width = at_least(form.width, 8);
    const double depth = at_least(form.depth, 8);
    const double height = at_least(form.height, 16);
    if (is_cylinder(zone)) {
        arena::set_field(zone, "Center", arena::xyz_value({form.centre_x, form.centre_y, form.floor}));
        // The larger side becomes the diameter: 100 by 60 gives a radius of 50.
        arena::set_field(zone, "Radius", arena::number_value(std::max(width, depth) / 2));
        arena::set_field(zone, "Height", arena::number_value(height));
        return;
    }
    // Undoes the reader's 16: a box from z 0 to 128 reads as floor 16, height 112, and is written
    // as 0 and 128.
    arena::set_field(zone, "Min",
                     arena::xyz_value({form.centre_x - width / 2, form.centre_y - depth / 2, form.floor - 16}));
    arena::set_field(zone, "Max", arena::xyz_value({form.centre_x + width / 2, form.centre_y + depth / 2, form.floor + height}));
    write_yaw(zone, form.yaw);
}

void write_yaw(base::json::Value& zone, double degrees)
{
    if (is_cylinder(zone))
        return;
    // fmod keeps the sign of its input, so 360 is added before the second one: -200 goes to -20,
    // 340, then 160.
    const double wrapped = std::fmod(std::fmod(degrees + 180, 360) + 360, 360) - 180;
    const double rounded = std::round(wrapped * 1000) / 1000;
    auto* object = zone.get_if<base::json::Object>();
    if (!object)
        return;
    if (rounded == 0) {
        object->erase("Yaw");
        return;
    }
    base::json::Value value = arena::number_value(rounded);
    if (base::json::Value* existing = object->find("Yaw")) {
        *existing = std::move(value);
        return;
    }
    // Rebuilt from a list of members so that a new Yaw can go in the middle and the others keep
    // their order.
    std::vector<base::json::Object::Member> members(object->begin(), object->end());
    const auto max = std::find_if(members.begin(), members.end(), [](const auto& member) { return member.first == "Max"; });
    members.insert(max == members.end() ? members.end() : max + 1, {"Yaw", std::move(value)});
    *object = base::json::Object(std::move(members));
}

} // namespace editor::zones
