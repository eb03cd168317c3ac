#pragma once
// The target sets in the 3D view: where each set puts its targets (a grid's cells, a zone's band), its facing and
// swing, its name tag, the spheres the view's click test hits a grid through, and the point that stands for a set.
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace editor::view {
struct WorldInputs;
}
namespace editor::overlay {
class ViewPainter;
}

namespace editor::targets_panel {

// The set's drawing colour as the painter takes it: "Color" ("#RRGGBB", else 0xFF8C00), opaque when selected, else
// premultiplied at 153 (enabled) or 76 (disabled) and turned back to straight alpha; and the line width.
struct SetStyle {
    std::uint32_t colour = 0;
    float width = 1;
};
SetStyle set_style(const base::json::Value& set, bool selected);

// The centres of a grid's cells (at most 1024), row 0 at the origin's height, columns centred on the origin along
// the width direction (-sin yaw, cos yaw); empty for a set without a grid.
std::vector<std::array<float, 3>> cell_centres(const base::json::Value& set);
// The cells as spheres (centre, radius = max(Size, 8), 8 without a Size) for the click test.
std::vector<std::array<float, 4>> cell_spheres(const base::json::Value& set);
// A grid's origin, else the top centre of the box of the zone the set names; none otherwise.
std::optional<std::array<double, 3>> anchor_point(const base::json::Value& arena, const base::json::Value& set);

// Draws every target set over the view (nothing while the run preview is open).
void draw_sets(const view::WorldInputs& in, const overlay::ViewPainter& view);

} // namespace editor::targets_panel
