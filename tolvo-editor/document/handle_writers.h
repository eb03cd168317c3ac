#pragma once
// The writes that the view's handles make, through an edit, one per kind of object and handle: a wall's end or
// height, a path's point, a zone's top, turn, place or sides, and the point a bot's variant swings to. Each finds its
// object by kind and index in the edit's arena, and writes nothing (false) when it is not there.
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"

#include <cstddef>

namespace editor::writers {

// The start (`from`) or the end of wall `wall` at `point`.
bool set_wall_end(Edit& edit, std::size_t wall, bool from, arena::Vec3 point);
// The height of wall `wall` from its higher end up to `top`, at least 8.
bool set_wall_top(Edit& edit, std::size_t wall, double top);
// Point `point` of path `path` at `at`.
bool set_path_point(Edit& edit, std::size_t path, std::size_t point, arena::Vec3 at);
// The top of zone `zone` at `top`, at least 8 over its bottom.
bool set_zone_top(Edit& edit, std::size_t zone, double top);
// The turn of a box zone in degrees, as zones::write_yaw writes it.
bool set_zone_yaw(Edit& edit, std::size_t zone, double degrees);
// Zone `zone` moved across by (dx, dy): a cylinder by its bottom centre, a box by both corners.
bool move_zone(Edit& edit, std::size_t zone, double dx, double dy);
// The sides of box zone `zone` through the corners (x0, y0) and (x1, y1), in either order; its bottom and top kept.
bool set_zone_sides(Edit& edit, std::size_t zone, double x0, double y0, double x1, double y1);
// The point that variant `variant` of bot `bot` swings to; false when the variant has no recipe object.
bool set_swing_point(Edit& edit, std::size_t bot, std::size_t variant, arena::Vec3 to);

} // namespace editor::writers
