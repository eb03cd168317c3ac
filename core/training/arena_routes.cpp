/*
 * Lists the training routes in one constant table and hands it out as a span. A row gives the
 * verb, the path pattern, the handler's name as text, the group, the gate and the handler itself,
 * and each row here uses Group::Pages and Gate::Setup. The handlers live in several modules, so a
 * new route needs its module's header included above.
 */
#include "core/training/arena_routes.h"

#include "core/training/arena_pages.h"
#include "core/training/copies.h"
#include "core/training/set_page.h"
#include "core/training/team_library.h"
#include "core/training/votes_reports.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;
namespace arenas = routes::training::arenas;
namespace copies = routes::training::copies;
namespace votes = routes::training::votes;
namespace reports = routes::training::reports;

// The name text and the function stand side by side with nothing tying them together, so a renamed
// or exchanged handler needs both changed. The "{id}" in a pattern is what the arena handler reads
// with request.param("id"), so the word has to stay the same on both sides.
constexpr routes::Route table[] = {
    {Verb::Get, "/dashboard/arenas", "routes::training::arenas::arenas_page", Group::Pages, Gate::Setup,
     arenas::arenas_page},
    {Verb::Get, "/dashboard/community/arenas", "routes::training::arenas::community_arenas_page", Group::Pages,
     Gate::Setup, arenas::community_arenas_page},
    {Verb::Get, "/dashboard/team/arenas", "routes::training::team::team_arenas_tab", Group::Pages, Gate::Setup,
     routes::training::team::team_arenas_tab},
    {Verb::Get, "/dashboard/arenas/{id}", "routes::training::arenas::arena_page", Group::Pages, Gate::Setup,
     arenas::arena_page},
    {Verb::Get, "/dashboard/sets/{id}", "routes::training::sets::set_page", Group::Pages, Gate::Setup,
     routes::training::sets::set_page},
    {Verb::Post, "/dashboard/arenas/{id}/vote", "routes::training::votes::vote_arena", Group::Pages, Gate::Setup,
     votes::vote_arena},
    {Verb::Post, "/dashboard/sets/{id}/vote", "routes::training::votes::vote_set", Group::Pages, Gate::Setup,
     votes::vote_set},
    {Verb::Post, "/dashboard/arenas/{id}/report", "routes::training::reports::report_arena", Group::Pages,
     Gate::Setup, reports::report_arena},
    {Verb::Post, "/dashboard/sets/{id}/report", "routes::training::reports::report_set", Group::Pages, Gate::Setup,
     reports::report_set},
    {Verb::Post, "/dashboard/arenas/{id}/add-to-set", "routes::training::builder::add_to_set", Group::Pages,
     Gate::Setup, routes::training::builder::add_to_set},
    {Verb::Post, "/dashboard/team/sets/new", "routes::training::copies::new_team_set", Group::Pages, Gate::Setup,
     copies::new_team_set},
    {Verb::Post, "/dashboard/sets/{id}/copy-to-team", "routes::training::copies::copy_set_to_team", Group::Pages,
     Gate::Setup, copies::copy_set_to_team},
    {Verb::Post, "/dashboard/arenas/{id}/copy-to-team", "routes::training::copies::copy_arena_to_team", Group::Pages,
     Gate::Setup, copies::copy_arena_to_team},
    {Verb::Post, "/dashboard/arenas/{id}/copy-to-mine", "routes::training::copies::copy_arena_to_mine", Group::Pages,
     Gate::Setup, copies::copy_arena_to_mine},
};

} // namespace

std::span<const routes::Route> routes::arena_routes()
{
    // The span points into the table, which has static storage, so it stays valid for the whole
    // run.
    return table;
}
