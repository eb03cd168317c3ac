#include "core/dashboard/routes.h"

#include "core/dashboard/editor.h"
#include "core/dashboard/game_status.h"
#include "core/dashboard/server_actions.h"
#include "core/dashboard/pages.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

constexpr routes::Route table[] = {
    {Verb::Post, "/editor/open", "routes::editor::open", Group::Pages, Gate::Setup, routes::editor::open},
    {Verb::Get, "/dashboard", "routes::dashboard::overview_page", Group::Pages, Gate::Setup,
     routes::dashboard::overview_page},
    {Verb::Get, "/dashboard/game/status", "routes::game::status", Group::Pages, Gate::Setup, routes::game::status},
    {Verb::Post, "/dashboard/game/server/start", "routes::game::server_start", Group::Pages, Gate::Setup,
     routes::game::server_start},
    {Verb::Post, "/dashboard/game/server/stop", "routes::game::server_stop", Group::Pages, Gate::Setup,
     routes::game::server_stop},
    {Verb::Post, "/dashboard/game/server/check", "routes::game::server_check", Group::Pages, Gate::Setup,
     routes::game::server_check},
    {Verb::Post, "/dashboard/game/repair", "routes::game::repair", Group::Pages, Gate::Setup, routes::game::repair},
    {Verb::Get, "/dashboard/{section}", "routes::dashboard::section_page", Group::Pages, Gate::Setup,
     routes::dashboard::section_page},
};

} // namespace

std::span<const routes::Route> routes::dashboard_routes()
{
    return table;
}
