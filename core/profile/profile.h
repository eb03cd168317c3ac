#pragma once
// The profile page, the change of the account's e-mail address (which the service confirms through a link it mails
// to the new address) and the currency the account's prices are shown in.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::profile {

// GET /dashboard/profile: the page, or the page loader's error.
web::Response profile_page(const state::AppState& state, web::Request& request);

// POST /dashboard/profile/email: 303 to the profile page with "flash-email-sent"; the page again with the
// service's messages and status for a 422 or 429; the error page for any other failure.
web::Response change_email(const state::AppState& state, web::Request& request);

// POST /dashboard/profile/currency: 303 to the profile page with "profile-currency-saved"; an empty choice hands it
// back to the player's location. A code the page does not offer comes back at its field (422) without reaching the
// service; the service's refusal (422, 429) shows on the page with its status; any other failure is the error page.
web::Response change_currency(const state::AppState& state, web::Request& request);

} // namespace routes::profile
