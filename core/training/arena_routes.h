#pragma once
// The training routes of the arena pages and of a set's page: the arena lists and an arena's page, a set's page,
// votes and reports, adding an arena to a set, and copies to a team or to the player.
#include "core/routes/route.h"

#include <span>

namespace routes {

std::span<const Route> arena_routes();

} // namespace routes
