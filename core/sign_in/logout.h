#pragma once
// Signing out: the web service is told that the session ends, then everything of the player on this computer is
// cleared and the local work run for them is stopped. Signing out always completes here, whatever the service says.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::auth {

// POST /logout: with a session, POST v1/auth/logout (a failure other than 401 is logged and passed over); then,
// in this order, the session is signed out (its token refused and removed from the store), the ticket badge
// cleared, a pending launch question dropped and the local work stopped (waited for); the next page shows
// "flash-signed-out". Always answers 303 to "/login".
web::Response logout(const state::AppState& state, web::Request& request);

} // namespace routes::auth
