#pragma once
// The Steam sign-in in the system browser: starting it (a new proof key, the browser opened on the service's
// sign-in page), the page shown while it is open there, and abandoning it. The deep link that comes back from the
// browser finishes it with the verifier kept here (deeplink::handle).
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include <string>
#include <string_view>

namespace routes::steam {

// The service's sign-in page for a challenge: the web address, "/launcher/auth?challenge=", the challenge,
// "&lang=" and the page language. Neither value needs encoding: both are plain letters, digits, "-" and "_".
std::string sign_in_address(std::string_view app_url, std::string_view challenge, std::string_view language);

// POST /login/steam: 303 to "/login/steam" with the new verifier waiting in place of any older one. When the browser
// could not be opened, also the flash "launcher-browser-failed", and the waiting sign-in keeps the address so that
// its page offers it to copy. When the system's random generator fails nothing is kept or opened and the answer
// is the Unexpected error (500).
web::Response start_sign_in(const state::AppState& state, web::Request& request);

// GET /login/steam: the waiting page while a sign-in waits, else 303 to "/login". Never changes what waits.
web::Response waiting_page(const state::AppState& state, web::Request& request);

// POST /login/steam/cancel: drops a waiting sign-in, if any, and answers 303 to "/login".
web::Response cancel_sign_in(const state::AppState& state, web::Request& request);

} // namespace routes::steam
