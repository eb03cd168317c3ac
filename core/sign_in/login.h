#pragma once
// The login page that a player without a session sees.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::auth {

// GET /login: 303 to "/dashboard" when a session token is held; else the login page (a render failure answers
// the Unexpected error, 500). Asks the web API nothing.
web::Response login_page(const state::AppState& state, web::Request& request);

} // namespace routes::auth
