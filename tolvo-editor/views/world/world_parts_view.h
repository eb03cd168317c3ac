#pragma once
// The arena's world parts over the 3D view: fires and smokes as rings, doors, vents and windows as their map
// entity's box in the colour of their state (or a ring and a small cube where no entity is found), each with its
// label; and, while the Door or Vent tool is active, the boxes of every entity the tool can take.
#include <cstdint>
#include <string_view>

namespace editor::view {
struct WorldInputs;
}
namespace editor::overlay {
class ViewPainter;
}

namespace editor::world {

// The colour (0xRRGGBB) of a door's or vent's "State": Open green, Closed amber, Locked and Broken red, else grey.
std::uint32_t state_colour(std::string_view state);

void draw_parts(const view::WorldInputs& in, const overlay::ViewPainter& view);

} // namespace editor::world
