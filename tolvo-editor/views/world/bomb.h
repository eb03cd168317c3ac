#pragma once
// The arena's one bomb in the 3D view: the Bomb tool places it (the first placement makes the arena a defuse arena)
// and the overlay draws it with its planter's line.
#include "tolvo-editor/views/world/map_world.h"

namespace editor::view {
struct WorldInputs;
}
namespace editor::overlay {
class ViewPainter;
}

namespace editor::bomb_panel {

// Places the bomb at the point, making it when the arena has none (site "A", the win "Defused", the player CT), and
// selects it; a hidden bomb layer is shown.
void place_bomb(view::WorldInputs& in, Double3 point);

} // namespace editor::bomb_panel

namespace editor::overlay {

// The bomb's rings, cross, planter line and "C4 <site>" label; nothing while the run preview is open.
void draw_bomb(const view::WorldInputs& in, const ViewPainter& view);

} // namespace editor::overlay
