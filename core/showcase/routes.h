#pragma once
// The showcase's routes: POST /showcase/states, which the pages' script polls with its asks, and the four picture
// routes that serve the stills and gameplay frames of an entry to the session that asked about its arena.
#include "core/routes/route.h"
#include "core/showcase/states.h"

#include "core/state/app_state.h"

#include "web/request.h"
#include "web/response.h"

#include <span>

namespace routes {

std::span<const Route> showcase_routes();

} // namespace routes

namespace routes::showcase {

// What the answers need of the launcher's state: the clock, the API client, the CS2 install and the runtime.
::showcase::AnswerServices answer_services(const state::AppState& state);

web::Response post_states(const state::AppState& state, web::Request& request);
web::Response arena_still(const state::AppState& state, web::Request& request);
web::Response arena_frame(const state::AppState& state, web::Request& request);
web::Response zeduva_still(const state::AppState& state, web::Request& request);
web::Response zeduva_frame(const state::AppState& state, web::Request& request);

} // namespace routes::showcase
