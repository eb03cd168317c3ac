#include "core/profile/routes.h"

#include "core/profile/connections.h"
#include "core/profile/creator.h"
#include "core/profile/profile.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

constexpr routes::Route table[] = {
    {Verb::Get, "/dashboard/profile", "routes::profile::profile_page", Group::Pages, Gate::Setup,
     routes::profile::profile_page},
    {Verb::Post, "/dashboard/profile/email", "routes::profile::change_email", Group::Pages, Gate::Setup,
     routes::profile::change_email},
    {Verb::Post, "/dashboard/profile/currency", "routes::profile::change_currency", Group::Pages, Gate::Setup,
     routes::profile::change_currency},
    {Verb::Get, "/dashboard/connections", "routes::connections::show", Group::Pages, Gate::Setup,
     routes::connections::show},
    {Verb::Post, "/dashboard/connections/faceit", "routes::connections::link_faceit", Group::Pages, Gate::Setup,
     routes::connections::link_faceit},
    {Verb::Post, "/dashboard/connections/faceit/disconnect", "routes::connections::unlink_faceit", Group::Pages,
     Gate::Setup, routes::connections::unlink_faceit},
    {Verb::Post, "/dashboard/connections/valve", "routes::connections::link_valve", Group::Pages, Gate::Setup,
     routes::connections::link_valve},
    {Verb::Post, "/dashboard/connections/valve/disconnect", "routes::connections::unlink_valve", Group::Pages,
     Gate::Setup, routes::connections::unlink_valve},
    {Verb::Get, "/dashboard/creator", "routes::creator::show", Group::Pages, Gate::Setup, routes::creator::show},
    {Verb::Post, "/dashboard/creator/connect/{platform}", "routes::creator::connect", Group::Pages, Gate::Setup,
     routes::creator::connect},
    {Verb::Post, "/dashboard/creator/disconnect/{platform}", "routes::creator::disconnect", Group::Pages,
     Gate::Setup, routes::creator::disconnect},
    {Verb::Post, "/dashboard/creator/apply", "routes::creator::apply", Group::Pages, Gate::Setup,
     routes::creator::apply},
};

} // namespace

std::span<const routes::Route> routes::profile_routes()
{
    return table;
}
