#pragma once
// The owner's page for a member's role and the action that sets it.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::team {

// GET /dashboard/team/{team_id}/members/{user_id}/role: only the team's owner, for any member (their own entry
// included); not found otherwise.
web::Response role_page(const state::AppState& state, web::Request& request);

// POST /dashboard/team/{team_id}/members/{user_id}/role: sends the chosen role ("coach", "player", anything else
// as "unknown", which the web API refuses) and returns to the team page with a flash.
web::Response change_role(const state::AppState& state, web::Request& request);

} // namespace routes::team
