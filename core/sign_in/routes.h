#pragma once
// The pages open to a player without a session: the front door, sign-in, the Steam sign-in in the browser,
// sign-out, the language switch, the status pages and the launcher's update. None of them is behind the set-up
// gate.
#include "core/routes/route.h"

#include <span>

namespace routes {

// GET /, GET /login, GET and POST /login/steam, POST /login/steam/cancel, POST /logout, POST /locale,
// GET /offline, GET /licences, GET /update-required, GET and POST /update.
std::span<const Route> sign_in_routes();

} // namespace routes
