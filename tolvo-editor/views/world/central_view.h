#pragma once
// The central view: the map rendered into the image the GUI shows (the ground grid without a map), the free camera
// (mouse-look with the right button, W A S D, Space and C to fly, Shift fast), the clicks and drags handed to the
// picking, the marker boxes the renderer draws into the scene, and the overlay over all of it.
#include "tolvo-editor/views/world/view_area.h"

#include "cs2-render/gpu/renderer.h"

#include <vector>

namespace editor::view {
struct WorldInputs;
} // namespace editor::view
namespace editor::gui {
class FrameHost;
} // namespace editor::gui

namespace editor::view {

// Draws the view over `region` this frame and handles its pointer and keys.
void central_view(view::WorldInputs& in, gui::FrameHost& host, const ViewArea& region);

// The see-through boxes drawn into the scene for the arena's spawns, bots, zeduvas, zones and walls (layers hidden
// in the settings left out).
std::vector<render::gpu::OverlayVertex> marker_vertices(const view::WorldInputs& in);

// Appends the quad (a, b, c, d) as the triangles (a, b, c) and (a, c, d).
void push_quad(std::vector<render::gpu::OverlayVertex>& out, const std::array<std::array<float, 3>, 4>& corners,
               const std::array<float, 4>& colour);

} // namespace editor::view
