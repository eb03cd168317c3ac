#pragma once
// The one form a zone is edited through in the inspector: its middle, floor, size and yaw, whatever its shape. The
// writers are the exact inverse of the reader, so a box read and written back unchanged keeps its corners.
#include "base/json/value.h"

#include <array>
#include <string_view>

namespace editor::zones {

struct ZoneForm {
    double centre_x = 0;
    double centre_y = 0;
    double floor = 0;
    double width = 0;
    double depth = 0;
    double height = 0;
    double yaw = 0;
};

// The letters the inspector shows over the form's three sizes: width, depth and height.
inline constexpr std::array<std::string_view, 3> size_letters = {"W", "D", "H"};

// The form of a box ("Min", "Max", "Yaw") or a cylinder ("Center", "Radius" 64, "Height" 128). A box's floor is 16
// above its lowest corner (not above its top): boxes reach 16 units below the floor shown to the author.
ZoneForm shape_form(const base::json::Value& zone);

// Writes a form back into the zone's own members, sizes raised to 8 wide and deep and 16 high; a cylinder keeps its
// "Min", "Max" and "Yaw" untouched. Does not commit.
void write_shape(base::json::Value& zone, const ZoneForm& form);

// Sets a box zone's "Yaw" in [-180, 180) rounded to 0.001; an angle that rounds to 0 removes it, a new one goes right
// after "Max" (last without "Max"). Cylinders have no yaw. Does not commit.
void write_yaw(base::json::Value& zone, double degrees);

} // namespace editor::zones
