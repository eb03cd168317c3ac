#pragma once
// The launcher's front door: every start lands on "/", which sends the player to the sign-in page or on to the
// dashboard, and makes the page language follow the language kept in the player's account.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::root {

// GET /: without a session 303 to "/login" (the web service is not asked). Otherwise reads the account (GET v1/me)
// and, when that works, takes its language as the page language when the registry offers it (else "pl") and
// answers 303 to "/dashboard". A failed read leaves the page language alone: an expired session, a launcher too old
// and a service out of reach are answered as their page errors (sign-in, update, offline); any other failure goes
// on to "/dashboard", whose pages on this computer open without the account.
web::Response index(const state::AppState& state, web::Request& request);

} // namespace routes::root
