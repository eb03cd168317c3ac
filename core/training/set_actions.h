#pragma once
// The form actions of the set cards and the set page: copy a set into the player's own sets, save it to the
// player's saved sets, take it out again. Each calls the web API, leaves a one-shot message for the next page and
// answers 303; a refusal the player can act on becomes an error message, any other failure the page's error.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::training::sets {

// POST /dashboard/sets/{id}/copy: to the copy's builder page with "set-flash-copied".
web::Response copy_set(const state::AppState& state, web::Request& request);
// POST /dashboard/sets/{id}/save and /unsave: back to `next` (else /dashboard/sets) with the outcome.
web::Response save_set(const state::AppState& state, web::Request& request);
web::Response unsave_set(const state::AppState& state, web::Request& request);

} // namespace routes::training::sets
