#pragma once
// Where the camera stands when a map opens: Mirage's own view, else the generic one high over the map's origin; and,
// once a map has loaded while the camera still stands there, a view that looks at the arena's player spawn, or at
// the floor in the middle of the map: a fixed spot knows nothing of the map's own size and place, and may look over
// nothing but the sky.
#include "cs2-render/gpu/camera.h"
#include "sim/bvh/bvh.h"
#include "base/json/value.h"

#include <string_view>

namespace editor::view {

// Sets the camera's start view for a map: Mirage has its own, every other map the generic one.
void set_start_view(render::Camera& camera, std::string_view map_name);

// True while the camera stands at the map's start view (nothing moved it, no override set it).
bool at_start_view(const render::Camera& camera, std::string_view map_name);

// Turns the camera to the first player spawn of `arena` with a "Pos" (its eyes, along its "Yaw"), else to the floor
// under the middle of `map`'s bounds: from behind and above it, the eye kept short of the first surface in between so
// that nothing hides the spot. Nothing changes when there is no spawn and the map has no triangles.
void frame_start_view(render::Camera& camera, const base::json::Value& arena, const sim::bvh::Bvh& map);

} // namespace editor::view
