#pragma once
// The profile page and the change of the account's e-mail address, which the service confirms through a link it
// mails to the new address.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::profile {

// GET /dashboard/profile: the page, or the page loader's error.
web::Response profile_page(const state::AppState& state, web::Request& request);

// POST /dashboard/profile/email: 303 to the profile page with "flash-email-sent"; the page again with the
// service's messages and status for a 422 or 429; the error page for any other failure.
web::Response change_email(const state::AppState& state, web::Request& request);

} // namespace routes::profile
