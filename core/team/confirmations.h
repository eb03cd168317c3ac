#pragma once
// Leaving a team, removing a member and handing a team over: each asks on a page first, and its form's post acts
// through the web API and returns to the team page with a flash. The pages check who may do what (not found
// otherwise); the actions leave that to the web API.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::team {

// GET /dashboard/team/{team_id}/leave: not found for the team's owner.
web::Response leave_page(const state::AppState& state, web::Request& request);
// POST /dashboard/team/{team_id}/leave.
web::Response leave_team(const state::AppState& state, web::Request& request);
// GET /dashboard/team/{team_id}/members/{user_id}/remove: only the owner, never for the owner's own entry.
web::Response remove_page(const state::AppState& state, web::Request& request);
// POST /dashboard/team/{team_id}/members/{user_id}/remove.
web::Response remove_member(const state::AppState& state, web::Request& request);
// GET /dashboard/team/{team_id}/members/{user_id}/hand-over: as the remove page.
web::Response hand_over_page(const state::AppState& state, web::Request& request);
// POST /dashboard/team/{team_id}/members/{user_id}/hand-over.
web::Response hand_over_team(const state::AppState& state, web::Request& request);

} // namespace routes::team
