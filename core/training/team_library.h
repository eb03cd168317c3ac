#pragma once
// The team library's three tabs: GET /dashboard/team/sets, /dashboard/team/arenas and /dashboard/team/zeduvas. Each
// shows the library of one of the player's teams, chosen by the query's "team", with a switch between the player's
// teams when there are several; a player without a team is sent to the team page.
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "core/training/arena_views.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "contract/teams.h"

#include "base/result.h"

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

// The scope of a tab for the player's teams: none when the player has no team; the service's failure as the page's
// error. With two or more teams it holds one choice per team and carries the chosen team into the tab's links.
base::Result<std::optional<::training::views::TeamScope>, web::WebError>
my_teams(const state::AppState& state, const web::page::LoadedPage& page, std::string_view tab,
         std::string_view tab_path, std::optional<std::string_view> query);

web::Response team_sets_tab(const state::AppState& state, web::Request& request);
web::Response team_arenas_tab(const state::AppState& state, web::Request& request);
web::Response team_zeduvas_tab(const state::AppState& state, web::Request& request);

} // namespace routes::training::team
