#pragma once
// The team page and the owner's actions on it: renaming the team and making or disabling its invite link.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

namespace routes::team {

// GET /dashboard/team: every team the player is on, owned ones first. A failed team list answers its WebError.
web::Response team_page(const state::AppState& state, web::Request& request);

// POST /dashboard/team/{team_id}/name: sets the trimmed name, or removes it when nothing is left. A name the
// service refuses as a field error shows the team page again with the typed text and the error; other outcomes
// end with a flash and 303 to the team page. A malformed id is not found and sends nothing.
web::Response rename_team(const state::AppState& state, web::Request& request);

// POST /dashboard/team/{team_id}/invite-link: a new invite code, which turns the old one off.
web::Response create_invite_link(const state::AppState& state, web::Request& request);

// POST /dashboard/team/{team_id}/invite-link/delete: the team's invite link stops working.
web::Response delete_invite_link(const state::AppState& state, web::Request& request);

} // namespace routes::team
