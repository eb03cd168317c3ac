#pragma once
// The writes that the view's handles make, through an edit, one per kind of object and handle: a wall's end or
// height, a path's point, a zone's form, and the point a bot's variant swings to. Each finds its
// object by kind and index in the edit's arena, and writes nothing (false) when it is not there.
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/zone_form.h"

#include <cstddef>

namespace editor::writers {

// The start (`from`) or the end of wall `wall` at `point`.
bool set_wall_end(Edit& edit, std::size_t wall, bool from, arena::Vec3 point);
// The height of wall `wall` from its higher end up to `top`, in whole units and at least 16.
bool set_wall_top(Edit& edit, std::size_t wall, double top);
// Point `point` of path `path` at `at`.
bool set_path_point(Edit& edit, std::size_t path, std::size_t point, arena::Vec3 at);
// Zone `zone` written from its form (its centre, floor, size and turn), as the inspector writes it.
bool set_zone_form(Edit& edit, std::size_t zone, const zones::ZoneForm& form);
// The point that variant `variant` of bot `bot` swings to; false when the variant has no recipe object.
bool set_swing_point(Edit& edit, std::size_t bot, std::size_t variant, arena::Vec3 to);

// A drag of an object of `kind` by `by`: every position member it has moves (a box zone's corners, a cylinder's
// centre, a wall's ends, a zeduva's stand, the bomb's spot, any other object's "Pos"); a member that does not read
// as a point stays.
void move_object_by(base::json::Value& object, ObjectKind kind, arena::Vec3 by);

} // namespace editor::writers
