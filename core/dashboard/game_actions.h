#pragma once
// The game page's own actions: test the saved self-hosted server, pick another CS2 folder, switch the local
// server's autostart and the showcase, clear the showcase's pictures, reset the game set-up, and launch the game
// onto the chosen server. Each answers 303 back to a page; what changed shows on the next load.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::game {

// POST /dashboard/game/server/test: tests the saved self-hosted server (its status shows the outcome); a failure is
// logged. 303 to the form's safe `next`, else "/dashboard/game".
web::Response server_test(const state::AppState& state, web::Request& request);

// POST /dashboard/game/cs2/pick: the folder dialog, storing a picked CS2 folder; 303 to "/dashboard/game" (to
// "/setup" when the set-up is neither done nor put off, as behind the set-up gate).
web::Response pick_cs2(const state::AppState& state, web::Request& request);

// POST /dashboard/game/autostart: the local server starts with the launcher exactly when `autostart` is "on"; any
// other choice is left alone. 303 to "/dashboard/game".
web::Response set_autostart(const state::AppState& state, web::Request& request);

// POST /dashboard/game/showcase: the showcase draws exactly when `render` is "on". 303 to "/dashboard/game".
web::Response set_showcase(const state::AppState& state, web::Request& request);

// POST /dashboard/game/showcase/clear: removes the showcase's pictures (keeping its settings) and leaves
// "flash-showcase-cleared". 303 to "/dashboard/game".
web::Response clear_showcase(const state::AppState& state, web::Request& request);

// POST /dashboard/game/reset: stops what the launcher runs for the game, forgets the set-up and the self-hosted
// server's passwords; 303 to "/setup".
web::Response reset(const state::AppState& state, web::Request& request);

// POST /dashboard/game/launch: starts the game onto the chosen server, unless the set-up is unfinished (303 to
// "/setup"), the server blocks it (its message as an error), a launch is under way ("play-starting" or
// "play-sending") or the player is on the server already ("launch-already"). 303 to the form's safe `next`, else
// "/dashboard/game"; the page loader's error when the player's context cannot be loaded.
web::Response launch(const state::AppState& state, web::Request& request);

} // namespace routes::game
