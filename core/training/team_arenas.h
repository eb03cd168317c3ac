#pragma once
// The team library's arenas tab (GET /dashboard/team/arenas): the arena list of one of the player's teams, chosen by
// the query's "team", with a switch between the player's teams when there are several.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include "contract/teams.h"

#include <optional>
#include <string_view>
#include <vector>

namespace routes::training::team {

// The teams in the order the tabs list them: the ones the player owns first, the rest in the answer's order.
std::vector<contract::Team> ordered_teams(std::vector<contract::Team> teams);

// The team the query's first "team" pair names among the ordered teams; the first team when it names none of them;
// none without teams.
std::optional<contract::Team> choose_team(const std::vector<contract::Team>& ordered,
                                          std::optional<std::string_view> query);

web::Response team_arenas_tab(const state::AppState& state, web::Request& request);

} // namespace routes::training::team
