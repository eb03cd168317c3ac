#pragma once
// Small geometry and checks over the arena document that panels and the view share: a zone's bounding box, the
// ring a target is drawn with, a throw's release path, and why the open arena cannot take a copy of its changes.
#include "tolvo-editor/document/arena_edit.h"
#include "base/json/value.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::arena {

struct Box {
    Vec3 min;
    Vec3 max;
};
// A cylinder's box from "Center" (bottom centre), "Radius" (64) and "Height" (128); any other zone's "Min" and
// "Max" as they are. Missing points read as (0, 0, 0).
Box zone_shape(const Value& zone);

// "Format" is the whole number 2 (2.0, "2" or a missing member are not): the one test of every road that saves or
// copies an arena, so that none of them lets through what another refuses.
bool is_current_format(const Value& arena);

// "is in the old format" when "Format" is not the integer 2, "needs a player spawn" without spawns; else none.
std::optional<std::string_view> copy_refusal(const Value& arena);

using Float3 = std::array<float, 3>;
// The points centre + axis * r cos(a) + up * r sin(a), a = i / 16 of a turn, for i from first to last.
std::vector<Float3> ring_points(Float3 centre, Float3 axis, float radius, int first, int last);

// Whether a file name is a part of the package `prefix` (lower case): prefix, "_", three digits and ".vpk", the
// name's ASCII letters lowered first.
bool is_package_part(std::string_view prefix, std::string_view file_name);

} // namespace editor::arena
