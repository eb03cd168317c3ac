#pragma once
// The overlay's drawing of the arena's spawns, zeduvas, routes, paths and points, of the zone or wall being dragged
// out, of the zeduvas a training-map import previews, and of the recorded zeduva that waits to be used.
namespace editor::view {
struct WorldInputs;
}

namespace editor::overlay {

class ViewPainter;

// Each spawn's view fan (filled when all of it is in front), its edges and dashed arc, and its stand marker.
void draw_spawns(const view::WorldInputs& in, const ViewPainter& view);
// Each zeduva's stand marker, its target's sphere and its flight (a dashed eye-to-target line without one).
void draw_zeduvas(const view::WorldInputs& in, const ViewPainter& view);
// Each route's recording as a motion path with its jump and crouch marks.
void draw_routes(const view::WorldInputs& in, const ViewPainter& view);
// Each path's line and point circles, and the rubber band from the path being drawn to the pointer's floor point.
void draw_paths(const view::WorldInputs& in, const ViewPainter& view);
// Each point as a wire sphere of its radius with a dot at its centre, yellow for a wake-up point, else grey.
void draw_points(const view::WorldInputs& in, const ViewPainter& view);
// The wall or zone that the Zone or Wall tool's first point and the pointer's floor point would make, in white.
void draw_drag_preview(const view::WorldInputs& in, const ViewPainter& view);
// The training import's zeduvas with their aim lines, the focused one in yellow.
void draw_training_zeduvas(const view::WorldInputs& in, const ViewPainter& view);
// The recorded zeduva that waits in the capture box, in yellow: its stand marker, the line from its eye to its
// target with the target's sphere, and the path the player walked while recording it.
void draw_pending_zeduva(const view::WorldInputs& in, const ViewPainter& view);

} // namespace editor::overlay
