/*
 * Keeps the training pages and form actions in one fixed table and hands that table out as a view.
 * Each entry ties a verb and a path to the handler that answers it, with the handler's name as
 * text and the group and gate it belongs to.
 */
#include "core/training/routes.h"

#include "core/training/play_request.h"
#include "core/training/set_actions.h"
#include "core/training/search_page.h"
#include "core/training/sets_page.h"
#include "core/training/team_library.h"
#include "core/training/zeduva_page.h"
#include "core/training/zeduvas_page.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;
namespace sets = routes::training::sets;
namespace team = routes::training::team;
namespace zeduvas = routes::training::zeduvas;

// The name text is written out by hand beside the handler, and the compiler does not compare the
// two, so a renamed or exchanged handler needs both changed. The words in braces are a contract
// too: the set actions ask the request for "id", so another word in their paths would leave them
// without a set.
constexpr routes::Route table[] = {
    // Behind the set-up gate like every dashboard route; the route checks the set-up again, as a put-off set-up
    // lets the dashboard through but plays nothing.
    {Verb::Post, "/dashboard/play", "routes::training::play::play_request", Group::Pages, Gate::Setup,
     routes::training::play::play_request},
    {Verb::Get, "/dashboard/sets", "routes::training::sets::sets_page", Group::Pages, Gate::Setup,
     sets::sets_page},
    {Verb::Get, "/dashboard/community", "routes::training::sets::community_page", Group::Pages, Gate::Setup,
     sets::community_page},
    {Verb::Post, "/dashboard/sets/{id}/copy", "routes::training::sets::copy_set", Group::Pages, Gate::Setup,
     sets::copy_set},
    {Verb::Post, "/dashboard/sets/{id}/save", "routes::training::sets::save_set", Group::Pages, Gate::Setup,
     sets::save_set},
    {Verb::Post, "/dashboard/sets/{id}/unsave", "routes::training::sets::unsave_set", Group::Pages, Gate::Setup,
     sets::unsave_set},
    {Verb::Get, "/dashboard/team/sets", "routes::training::team::team_sets_tab", Group::Pages, Gate::Setup,
     team::team_sets_tab},
    {Verb::Get, "/dashboard/team/zeduvas", "routes::training::team::team_zeduvas_tab", Group::Pages, Gate::Setup,
     team::team_zeduvas_tab},
    {Verb::Get, "/dashboard/zeduvas", "routes::training::zeduvas::zeduvas_page", Group::Pages, Gate::Setup,
     zeduvas::zeduvas_page},
    {Verb::Get, "/dashboard/zeduvas/{arena_id}/{zeduva_id}", "routes::training::zeduvas::zeduva_page", Group::Pages,
     Gate::Setup, zeduvas::zeduva_page},
    {Verb::Get, "/dashboard/community/zeduvas", "routes::training::zeduvas::community_zeduvas_page", Group::Pages,
     Gate::Setup, zeduvas::community_zeduvas_page},
    {Verb::Get, "/dashboard/search", "routes::training::search::search_page", Group::Pages, Gate::Setup,
     routes::training::search::search_page},
};

} // namespace

std::span<const routes::Route> routes::training_routes()
{
    // The table is a constant with static storage, so the returned span stays valid for the whole
    // run and copies nothing.
    return table;
}
