#pragma once
// Stopping what the launcher runs for the game, as signing out and an expired session do.
#include "core/state/app_state.h"

namespace server {

// Stops the local game server and everything the launcher owns for it; blocks until it is done. Failures are
// reported by the server control itself.
void shutdown_all(const state::AppState& state);

} // namespace server
