#pragma once
// The creator programme's routes: the page, the start of a channel connection in the system browser (finished by
// the deep link that brings the player back), the removal of a connection, and the application.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include "base/result.h"

#include <string>
#include <string_view>

namespace routes::creator {

// Opens the service's authorisation address in the system browser. Only a web address of the service's kind
// (https, or http on a loopback host while the service itself is reached that way) is handed to the browser, so an
// answer cannot make the launcher open another kind of link. Fails with a reason that never holds the address.
base::Result<void, std::string> open_authorisation(const state::AppState& state, std::string_view url);

// GET /dashboard/creator.
web::Response show(const state::AppState& state, web::Request& request);

// POST /dashboard/creator/connect/{platform}: asks the service for the platform's authorisation address, opens it
// in the system browser and remembers the connection's state for the deep link; 303 to the page with a flash.
// An unknown platform word is 404 without a call.
web::Response connect(const state::AppState& state, web::Request& request);

// POST /dashboard/creator/disconnect/{platform}: 303 to the page with a flash (also when there was nothing to
// remove), or the error page.
web::Response disconnect(const state::AppState& state, web::Request& request);

// POST /dashboard/creator/apply: 303 to the page with a flash; the page again with the service's messages and
// status for a 409, 422 or 429; else the error page.
web::Response apply(const state::AppState& state, web::Request& request);

} // namespace routes::creator
