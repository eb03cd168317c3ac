/*
 * Maps the team paths to their handlers in one constexpr table and hands the table out as a span.
 * Each entry pairs a verb and a path pattern with the handler's name as text and the handler
 * itself, so renaming a handler means changing both. Where a path has both a page and an action,
 * the GET and POST entries share the pattern and differ in verb and handler. The join entries
 * carry Gate::None and the dashboard entries Gate::Setup.
 */
#include "core/team/routes.h"

#include "core/team/confirmations.h"
#include "core/team/join.h"
#include "core/team/pages.h"
#include "core/team/roles.h"

namespace {

using routes::Gate;
using routes::Group;
using routes::Verb;

// The join page stands outside the dashboard's set-up gate: an invitation opened from a link must reach its page
// whatever the state of the game set-up.
constexpr routes::Route table[] = {
    {Verb::Get, "/team/join/{code}", "routes::team::join_page", Group::Pages, Gate::None, routes::team::join_page},
    {Verb::Post, "/team/join/{code}", "routes::team::join_team", Group::Pages, Gate::None, routes::team::join_team},
    {Verb::Get, "/dashboard/team", "routes::team::team_page", Group::Pages, Gate::Setup, routes::team::team_page},
    {Verb::Post, "/dashboard/team/{team_id}/name", "routes::team::rename_team", Group::Pages, Gate::Setup,
     routes::team::rename_team},
    {Verb::Post, "/dashboard/team/{team_id}/invite-link", "routes::team::create_invite_link", Group::Pages,
     Gate::Setup, routes::team::create_invite_link},
    {Verb::Post, "/dashboard/team/{team_id}/invite-link/delete", "routes::team::delete_invite_link", Group::Pages,
     Gate::Setup, routes::team::delete_invite_link},
    {Verb::Get, "/dashboard/team/{team_id}/leave", "routes::team::leave_page", Group::Pages, Gate::Setup,
     routes::team::leave_page},
    {Verb::Post, "/dashboard/team/{team_id}/leave", "routes::team::leave_team", Group::Pages, Gate::Setup,
     routes::team::leave_team},
    {Verb::Get, "/dashboard/team/{team_id}/members/{user_id}/remove", "routes::team::remove_page", Group::Pages,
     Gate::Setup, routes::team::remove_page},
    {Verb::Post, "/dashboard/team/{team_id}/members/{user_id}/remove", "routes::team::remove_member", Group::Pages,
     Gate::Setup, routes::team::remove_member},
    {Verb::Get, "/dashboard/team/{team_id}/members/{user_id}/hand-over", "routes::team::hand_over_page",
     Group::Pages, Gate::Setup, routes::team::hand_over_page},
    {Verb::Post, "/dashboard/team/{team_id}/members/{user_id}/hand-over", "routes::team::hand_over_team",
     Group::Pages, Gate::Setup, routes::team::hand_over_team},
    {Verb::Get, "/dashboard/team/{team_id}/members/{user_id}/role", "routes::team::role_page", Group::Pages,
     Gate::Setup, routes::team::role_page},
    {Verb::Post, "/dashboard/team/{team_id}/members/{user_id}/role", "routes::team::change_role", Group::Pages,
     Gate::Setup, routes::team::change_role},
};

} // namespace

// The span takes its length from the array type, so a new entry in the table needs no count
// changed here.
std::span<const routes::Route> routes::team_routes()
{
    // The table has static storage duration, so the span stays valid after the return and the
    // caller has nothing to free.
    return table;
}
