#pragma once
// Stopping what the launcher runs for the game, as signing out and an expired session do.
#include "core/state/app_state.h"

namespace server {

// Stops the game server and everything the launcher owns for it, and the showcase's render work, side by side;
// blocks until both are done (each is bounded by its own waits). A stop that breaks is logged and never reaches
// the caller; outcomes are reported by the server control and the showcase themselves.
void shutdown_all(const state::AppState& state);

} // namespace server
