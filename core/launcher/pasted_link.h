#pragma once
// The end of a Steam sign-in by hand: the link the service's page gives the browser, pasted into the waiting page
// where the desktop would not hand it back to the launcher by itself.
#include "core/routes/route.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include <span>

namespace routes::steam {

// POST /login/steam/link with the field "link": a sign-in link of the launcher's schemes is finished as if the
// desktop had handed it over (deeplink::handle) and the answer is 303 to the page that follows. Any other text, or
// none, sets the flash "launcher-steam-link-unread" and answers 303 to "/login/steam", where the sign-in still
// waits. Blocks on the web API's answer: run on the blocking pool.
web::Response finish_with_pasted_link(const state::AppState& state, web::Request& request);

// The route of the pasted link.
std::span<const Route> pasted_link_routes();

} // namespace routes::steam
