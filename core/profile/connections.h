#pragma once
// The connected-accounts page and its four actions: linking and unlinking the FACEIT account of the player's Steam
// account, and handing the service, or taking back, the two Steam codes of the Valve match history.
#include "core/error/api_errors.h"
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "base/result.h"

#include <string>

namespace routes::connections {

// Reads both links at once and renders the page with the Valve form's messages. A 401 from either read fails the
// page with Unauthorized; any other failed read is logged and shows its card as "error".
base::Result<std::string, web::WebError> render_page(const state::AppState& state, web::page::LoadedPage page,
                                                     web::error::FormErrors valve_errors);

// GET /dashboard/connections.
web::Response show(const state::AppState& state, web::Request& request);

// POST /dashboard/connections/faceit and /dashboard/connections/faceit/disconnect: a flash and 303 back to the page,
// or the error page.
web::Response link_faceit(const state::AppState& state, web::Request& request);
web::Response unlink_faceit(const state::AppState& state, web::Request& request);

// POST /dashboard/connections/valve: a flash and 303 back; the page again with the form's messages and the
// service's status for a refusal the player can correct; else the error page.
web::Response link_valve(const state::AppState& state, web::Request& request);
// POST /dashboard/connections/valve/disconnect: a flash and 303 back, or the error page.
web::Response unlink_valve(const state::AppState& state, web::Request& request);

} // namespace routes::connections
