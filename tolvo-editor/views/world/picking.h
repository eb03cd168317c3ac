#pragma once
// The clicks and drags of the 3D view: the floor and surface points under a ray, the arena object under the
// pointer, and the one operation that turns a primary click into an action on the open arena with the active tool
// (placing, selecting, aiming), with the drag that may follow it and the end of the gesture.
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/document/selection.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace editor::view {
struct WorldInputs;
struct ViewState;
}
namespace editor::templates {
struct ArenaTemplate;
}

namespace editor::view {

// The floor under the ray: the map's first surface settled onto the floor below it, or without a map the plane
// Z = 0 in front of the ray.
std::optional<Double3> floor_point(const view::WorldInputs& in, Float3 origin, Float3 direction);
// The first surface under the ray (to 0.001); the floor point without a map or a hit.
std::optional<Double3> surface_point(const view::WorldInputs& in, Float3 origin, Float3 direction);

struct ObjectHit {
    ObjectKind kind = ObjectKind::None;
    std::size_t index = 0;
};
// The nearest shown object along the ray (kinds in their test order, the earlier kind winning a tie; a path is
// hit near its projected line and loses to any box); none when nothing is hit.
std::optional<ObjectHit> object_under_pointer(const view::WorldInputs& in, Float3 origin, Float3 direction, float x, float y);

// Where the selection stands (a spawn's or bot's Pos, a zone's floor centre, a wall's middle, a zeduva's StandPos,
// the bomb's At, a target set's grid origin); none for nothing selected, a route, a path, a target set in a zone or
// an object without the member.
std::optional<Double3> selection_anchor(const view::WorldInputs& in);

// The template the open arena belongs to, as the tool bar shows it: its "Template", else the one its tags name
// (blank when neither does); none without a template library.
std::shared_ptr<const templates::ArenaTemplate> arena_template(const view::WorldInputs& in);

// One primary click in the view with the active tool; the pointer position is relative to the view's top-left.
void pick_in_view(view::WorldInputs& in, Float3 origin, Float3 direction, float x, float y);

// A move of the pointer while the press is held: an armed drag moves the selection to the floor point under the
// ray (keeping the grab offset of a zone or a wall); the drag from a bot just placed swings it out to that point.
void drag_to(view::WorldInputs& in, Float3 origin, Float3 direction);

// The button was released: a bot just placed takes its template's action (a Mix after a drag, a Sidestep pair after
// a plain click), then the press and its drag end (the edits of the drag become one undo step on the next idle
// frame).
void release_press(view::WorldInputs& in);
// The press and its drag end, with no action of their own.
void end_gesture(ViewState& view);

// Another arena was opened: the first corner, the path being drawn, the press, any pick mode and the bots' saved
// release rules are let go.
void arena_replaced(ViewState& view);

// The yaw of an object placed while the camera looks along `camera_yaw`: it faces the way the camera looks,
// normalised into [-180, 180).
double camera_facing(double camera_yaw);

} // namespace editor::view
