/*
 * Lists the set-up routes in one fixed table and hands it out as a span.
 */
#include "core/game_setup/routes.h"

#include "core/game_setup/cs2.h"
#include "core/game_setup/remote_pages.h"
#include "core/game_setup/server_pages.h"
#include "core/game_setup/start.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// Each row names its handler twice, once as text and once as the function, and the compiler does
// not compare the two, so change them together. A path may appear once per verb, as "/setup/cs2"
// does for showing and for choosing. The rows carry no gate because a gate like require_setup
// sends an unfinished set-up to "/setup", which would then redirect to itself.
constexpr routes::Route table[] = {
    {Verb::Get, "/setup", "routes::setup::start", Group::Pages, Gate::None, routes::setup::start},
    {Verb::Post, "/setup/later", "routes::setup::later", Group::Pages, Gate::None, routes::setup::later},
    {Verb::Get, "/setup/cs2", "routes::setup::cs2::show_page", Group::Pages, Gate::None,
     routes::setup::cs2::show_page},
    {Verb::Post, "/setup/cs2", "routes::setup::cs2::choose_found", Group::Pages, Gate::None,
     routes::setup::cs2::choose_found},
    {Verb::Post, "/setup/cs2/install", "routes::setup::cs2::install", Group::Pages, Gate::None,
     routes::setup::cs2::install},
    {Verb::Get, "/setup/server", "routes::setup::server::choice_page", Group::Pages, Gate::None,
     routes::setup::server::choice_page},
    {Verb::Get, "/setup/server/local", "routes::setup::server::local_page", Group::Pages, Gate::None,
     routes::setup::server::local_page},
    {Verb::Post, "/setup/server/local", "routes::setup::server::choose_local", Group::Pages, Gate::None,
     routes::setup::server::choose_local},
    {Verb::Get, "/setup/server/remote", "routes::setup::remote::show", Group::Pages, Gate::None,
     routes::setup::remote::show},
    {Verb::Post, "/setup/server/remote", "routes::setup::remote::save", Group::Pages, Gate::None,
     routes::setup::remote::save},
    {Verb::Post, "/setup/server/remote/test", "routes::setup::remote::test", Group::Pages, Gate::None,
     routes::setup::remote::test},
    {Verb::Post, "/setup/cs2/pick", "routes::setup::cs2::pick", Group::FolderPicks, Gate::None,
     routes::setup::cs2::pick},
};

} // namespace

std::span<const routes::Route> routes::game_setup_routes()
{
    // The span only points at the table, which lives as long as the program, so callers may keep
    // it.
    return table;
}
