#pragma once
// The status pages of the sign-in shell that open without a session and without the web API: the service out of
// reach, the launcher too old for it, and the notices of the open-source components.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::status {

// GET /offline?back=<path>: the offline page whose retry link is `back` when web::safe_back_path accepts it, else
// "/dashboard". A query that does not read (`back` twice) is answered 400.
web::Response offline_page(const state::AppState& state, web::Request& request);

// GET /update-required?min=<version>: the update-required page, with the minimum version in its sentence when
// one is given, the update button and the download link of the service's web site. A query that does not read
// (`min` twice) is answered 400.
web::Response update_required_page(const state::AppState& state, web::Request& request);

// GET /licences: the notices that the licences of the components built into the launcher ask to be shown.
web::Response licences_page(const state::AppState& state, web::Request& request);

} // namespace routes::status
