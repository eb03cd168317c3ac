#pragma once
// The set-up pages of the game (before the set-up gate lets the dashboard through) and the CS2 folder pick, which
// waits for the player's folder dialog.
#include "core/routes/route.h"

#include <span>

namespace routes {

// GET /setup, POST /setup/later, GET and POST /setup/cs2, POST /setup/cs2/install, POST /setup/cs2/pick.
std::span<const Route> game_setup_routes();

} // namespace routes
