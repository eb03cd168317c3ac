#include "core/dashboard/routes.h"

#include "core/dashboard/editor.h"
#include "core/dashboard/game_status.h"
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
    {Verb::Get, "/dashboard/{section}", "routes::dashboard::section_page", Group::Pages, Gate::Setup,
     routes::dashboard::section_page},
};

} // namespace

std::span<const routes::Route> routes::dashboard_routes()
{
    return table;
}
