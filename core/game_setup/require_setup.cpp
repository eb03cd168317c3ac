/*
 * Decides from the held set-up whether a request reaches its route or is redirected, with the
 * put-off flag counting as much as a complete set-up.
 */
#include "core/game_setup/require_setup.h"

bool setup::is_complete(const ports::ServerSetup& setup)
{
    return setup.cs2_root && setup.server && setup.done;
}

bool setup::lets_dashboard_through(const ports::ServerSetup& setup)
{
    return setup.later || is_complete(setup);
}

web::Middleware setup::require_setup(state::AppState state)
{
    // The closure owns its state, so it stays usable after require_setup has returned.
    return [state = std::move(state)](web::Request& request, const web::Handler& next) {
        if (lets_dashboard_through(state.setup->current()))
            return next(request);
        return web::Response::see_other("/setup");
    };
}
