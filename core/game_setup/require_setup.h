#pragma once
// The gate of the pages that need a finished (or put off) set-up of the game.
#include "core/ports/setup.h"
#include "core/state/app_state.h"
#include "web/router.h"

namespace setup {

// A CS2 folder, a chosen server and the last step done.
bool is_complete(const ports::ServerSetup& setup);

// Put off, or complete.
bool lets_dashboard_through(const ports::ServerSetup& setup);

// Runs the route when the held set-up lets the dashboard through; otherwise answers 303 to "/setup" without
// running it. The set-up is read afresh for every request.
web::Middleware require_setup(state::AppState state);

} // namespace setup
