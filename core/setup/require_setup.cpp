/*
 * Asks for the held set-up on each request, not when the gate is built, then passes on or
 * redirects.
 */
#include "core/setup/require_setup.h"

web::Middleware setup::require_setup(state::AppState state)
{
    return [state = std::move(state)](web::Request& request, const web::Handler& next) {
        ports::ServerSetup held = state.setup->current();
        if (held.later || (held.cs2_root && held.server && held.done))
            return next(request);
        return web::Response::see_other("/setup");
    };
}
