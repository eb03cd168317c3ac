#pragma once
// The game card's server actions: start, stop, check and repair the chosen game server. Each asks the game server
// control and answers 303 back to the page; what changed shows on the next load and through the card's polling.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::game {

// POST /dashboard/game/server/start, /stop and /check: 303 to the form's `next` when it is a same-site path, else
// "/dashboard/game".
web::Response server_start(const state::AppState& state, web::Request& request);
web::Response server_stop(const state::AppState& state, web::Request& request);
web::Response server_check(const state::AppState& state, web::Request& request);
// POST /dashboard/game/repair: 303 to "/dashboard/game".
web::Response repair(const state::AppState& state, web::Request& request);

} // namespace routes::game
