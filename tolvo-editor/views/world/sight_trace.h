#pragma once
// The selected bot's sight trace over the world view: its motion coloured where the player sees it, the place the
// player first sees it with the time, or a note that the player never does; and the badge the overlay labels places
// with.
#include <imgui.h>

#include <cstdint>
#include <string_view>

namespace editor::view {
struct WorldInputs;
}

namespace editor::overlay {

class ViewPainter;

// A label at the screen point (x, y): an icon of the editor's table and the text at size 11.5, in `colour`, on a
// dark rounded box centred there.
void draw_badge(ImDrawList& painter, std::string_view text, std::uint32_t colour, std::uint8_t icon, float x, float y);

// The sight trace of the view's sight lines while they belong to the selected bot: nothing for another selection,
// for lines without places or whose seen flags do not match their places in number.
void draw_sight_trace(const view::WorldInputs& in, const ViewPainter& view);

} // namespace editor::overlay
