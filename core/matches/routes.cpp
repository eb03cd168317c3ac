#include "core/matches/routes.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// The status answer is polled by the page's script and checks only the session token: no page layers, and its own
// "no-store". The form posts and the page stand behind the dashboard's set-up gate like every dashboard page.
constexpr routes::Route table[] = {
    {Verb::Get, "/dashboard/matches/status", "routes::matches::status", Group::Data, Gate::None,
     routes::matches::status},
    {Verb::Get, "/dashboard/matches", "routes::matches::list_page", Group::Pages, Gate::Setup,
     routes::matches::list_page},
    {Verb::Post, "/dashboard/matches/pick", "routes::matches::pick", Group::Pages, Gate::Setup,
     routes::matches::pick},
    {Verb::Post, "/dashboard/matches/scan", "routes::matches::scan", Group::Pages, Gate::Setup,
     routes::matches::scan},
    {Verb::Post, "/dashboard/matches/settings", "routes::matches::save_settings", Group::Pages, Gate::Setup,
     routes::matches::save_settings},
    {Verb::Post, "/dashboard/matches/download", "routes::matches::download", Group::Pages, Gate::Setup,
     routes::matches::download},
    {Verb::Post, "/dashboard/matches/download/cancel", "routes::matches::cancel_download", Group::Pages,
     Gate::Setup, routes::matches::cancel_download},
    {Verb::Post, "/dashboard/matches/{id}/forget", "routes::matches::forget", Group::Pages, Gate::Setup,
     routes::matches::forget},
};

} // namespace

std::span<const routes::Route> routes::matches_routes()
{
    return table;
}
