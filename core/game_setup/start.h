#pragma once
// The way into the game set-up: GET /setup sends the player to the first step not done yet, and POST /setup/later
// opens the dashboard before the set-up is finished. Neither needs a session nor asks the web service.
#include "core/ports/setup.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include <string_view>

namespace routes::setup {

// The step of the set-up: "/setup/cs2" without a CS2 folder, "/dashboard" once a server is chosen and the last
// step is done, "/setup/server/local" while a local server is not finished, else "/setup/server". Whether the
// set-up was put off plays no part.
std::string_view next_step(const ports::ServerSetup& setup);

// GET /setup: 303 to the next step of the held set-up.
web::Response start(const state::AppState& state, web::Request& request);

// POST /setup/later: remembers that the set-up was put off and answers 303 to "/dashboard"; when that cannot be
// stored, logs it, leaves "server-error-write-denied" for the next page and answers 303 to "/setup".
web::Response later(const state::AppState& state, web::Request& request);

} // namespace routes::setup
