/*
 * Ties the paths of the dashboard, the game card and the editor button to their handlers in one
 * constant table, and hands that table out as a span. The rows sit in the Pages group behind the
 * Setup gate, except the folder pick, which has the FolderPicks group and Gate::None. Nothing runs
 * here: a row only carries its handler's address, and the handler gets the state and the request
 * when it is called.
 */
#include "core/dashboard/routes.h"

#include "core/dashboard/editor.h"
#include "core/dashboard/game_actions.h"
#include "core/dashboard/game_page.h"
#include "core/dashboard/game_status.h"
#include "core/dashboard/server_actions.h"
#include "core/dashboard/pages.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// `/dashboard/{section}` also fits the path `/dashboard/game`. The literal row stands before the
// pattern; keep that order unless the matcher is known to prefer literal paths.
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
    {Verb::Get, "/dashboard/game", "routes::game::game_page", Group::Pages, Gate::Setup, routes::game::page},
    {Verb::Post, "/dashboard/game/launch", "routes::game::launch", Group::Pages, Gate::Setup, routes::game::launch},
    {Verb::Post, "/dashboard/game/server/test", "routes::game::test_server", Group::Pages, Gate::Setup,
     routes::game::server_test},
    {Verb::Post, "/dashboard/game/autostart", "routes::game::set_autostart", Group::Pages, Gate::Setup,
     routes::game::set_autostart},
    {Verb::Post, "/dashboard/game/showcase", "routes::game::set_showcase", Group::Pages, Gate::Setup,
     routes::game::set_showcase},
    {Verb::Post, "/dashboard/game/showcase/clear", "routes::game::clear_showcase", Group::Pages, Gate::Setup,
     routes::game::clear_showcase},
    {Verb::Post, "/dashboard/game/reset", "routes::game::reset", Group::Pages, Gate::Setup, routes::game::reset},
    // The folder picks' group has no gate of its own: the handler checks the set-up like the gate would.
    {Verb::Post, "/dashboard/game/cs2/pick", "routes::game::pick_cs2", Group::FolderPicks, Gate::None,
     routes::game::pick_cs2},
    {Verb::Get, "/dashboard/{section}", "routes::dashboard::section_page", Group::Pages, Gate::Setup,
     routes::dashboard::section_page},
};

} // namespace

std::span<const routes::Route> routes::dashboard_routes()
{
    // The span owns nothing. It stays valid after the return because a constexpr array at
    // namespace scope lives as long as the program.
    return table;
}
