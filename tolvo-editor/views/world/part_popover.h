#pragma once
// The popover over the view that asks what a zone or point just placed is for: it stands beside the placing click,
// writes the chosen role and, for a wake-up role, goes on to picking the bots that come out.
#include "tolvo-editor/views/world/view_area.h"

#include <string_view>

namespace editor::view {
struct WorldInputs;
}

namespace editor::view {

// Draws the popover while a placed zone or point waits for its role; a placed object that is gone closes it.
void part_popover(view::WorldInputs& in, const ViewArea& view);

// Applies a chosen role to the placed object: the popover closes; a non-empty role is written as its "Role" and
// committed; "Wake" starts the picking of the bots that come out there with the Select tool.
void choose_placed_role(view::WorldInputs& in, std::string_view role);

} // namespace editor::view
