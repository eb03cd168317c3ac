/*
 * Lists the overlay's routes, two pages and a catch-all for other paths below "/overlay/", and
 * hands them out as a view.
 */
#include "core/overlay/routes.h"

#include "core/overlay/guard.h"
#include "core/overlay/pages.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// The lambda drops the state, which not_found does not take.
constexpr routes::Route table[] = {
    {Verb::Get, "/overlay", "routes::overlay::overlay_page", Group::Pages, Gate::Overlay,
     routes::overlay::overlay_page},
    {Verb::Get, "/overlay/play/{kind}/{id}", "routes::overlay::play_page", Group::Pages, Gate::Overlay,
     routes::overlay::play_page},
    {Verb::Any, "/overlay/{*rest}", "routes::overlay::not_found", Group::Pages, Gate::Overlay,
     [](const state::AppState&, web::Request& request) { return routes::overlay::not_found(request); }},
};

} // namespace

std::span<const routes::Route> routes::overlay_routes()
{
    // The table has static storage, so the span stays valid after the call.
    return table;
}
