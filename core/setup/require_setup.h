#pragma once
// The gate of the pages that need a finished (or put off) set-up of the game.
#include "core/state/app_state.h"
#include "core/web/router.h"

namespace setup {

// Runs the route when the held set-up was put off, or has a CS2 folder, a server choice and is done; otherwise
// answers 303 to "/setup" without running it.
web::Middleware require_setup(state::AppState state);

} // namespace setup
