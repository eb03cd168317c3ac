#pragma once
// Alt+click in the 3D view: the selected spawn, bot or zone turns to face the floor point, or, while the timeline is
// open, the selected bot gets a look key toward the surface point at the playhead (a recipe variant with a kind takes
// the point as its aim instead).
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/document/document.h"

#include <cstddef>
#include <string_view>

namespace editor::view {
struct WorldInputs;
}

namespace editor::view {

// The Alt step of a click: true when the click is taken (aimed, refused or without the point it needs); false when
// the selection is nothing that can aim, or is gone, so the click goes on as without Alt.
bool aim_selection(view::WorldInputs& in, Float3 origin, Float3 direction);

// Turns the selection to `yaw` degrees: a zone to whole degrees, anything else to [-180, 180) at 0.001; a bot's
// variants also start facing that way (their yaw keys of the first frame that aim at no point). One edit, named
// `name`, or for the kind ("Turn bot") without one; nothing for no selection, a gone object or a bomb not at index 0.
void set_selection_yaw(OpenDocument& document, double yaw, std::string_view name = {});

// A look key on bot `bot`'s shown timeline at the playhead (snapped to a frame), facing `point` from where the bot
// stands then, and selected; a key already within half a frame is turned instead of a new one added.
void aim_look_key(view::WorldInputs& in, std::size_t bot, Double3 point);

} // namespace editor::view
