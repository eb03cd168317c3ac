#pragma once
// The pages open to a player without a session: sign-in, the Steam sign-in in the browser, the status pages and
// the launcher's update. None of them is behind the set-up gate.
#include "core/state/app_state.h"
#include "core/web/router.h"

namespace routes {

// GET /login, GET and POST /login/steam, POST /login/steam/cancel, GET /offline, GET /update-required,
// GET /licences, GET and POST /update.
web::RouteSet sign_in_pages(const state::AppState& state);

} // namespace routes
