#pragma once
// Joining a team through an invite code: the join page says which team it is and whose, and offers the notice and
// the Join button, or why the player cannot join here; its post joins through the web API.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include <cstdint>

namespace routes::team {

// The version of the notice for new members that this launcher shows; invites that need a newer one are not
// joined from here.
inline constexpr std::uint16_t join_notice_version = 1;

// GET /team/join/{code}. A malformed code shows the inactive page without asking the service.
web::Response join_page(const state::AppState& state, web::Request& request);

// POST /team/join/{code}: 303 to the team page with "flash-team-joined", or the join page with the refusal.
web::Response join_team(const state::AppState& state, web::Request& request);

} // namespace routes::team
