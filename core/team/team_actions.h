#pragma once
// What every team handler shares: finding one of the player's teams and a member of a team the player owns, ending
// an action with a flash and the way back to the team page, and rendering the team and confirmation pages.
#include "core/team/views.h"
#include "core/page/loading.h"
#include "core/state/app_state.h"
#include "web/response.h"
#include "web/web_error.h"

#include "contract/api_error.h"
#include "contract/teams.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::team {

// The team of that id among the player's teams. NotFound for an id that is not a UUID (nothing is asked then) or
// a team the player is not on; a failed team list gives the error of web::error::from_api_error.
base::Result<contract::Team, web::WebError> find_team(const state::AppState& state,
                                                      const web::page::PageContext& context, std::string_view team_id);

struct OwnedMember {
    contract::Team team;
    contract::TeamPerson member;
};

// The member of that id in a team the player owns. NotFound for a malformed id, a team the player does not own
// or a user who is not on it; otherwise fails as find_team.
base::Result<OwnedMember, web::WebError> find_owned_member(const state::AppState& state,
                                                           const web::page::PageContext& context,
                                                           std::string_view team_id, std::string_view user_id);

// The end of a team action: on success the flash `success_id` and 303 to the team page; a refusal the team pages
// know becomes its error flash and the same redirect; anything else is the page's error.
web::Response finish_team_action(const state::AppState& state, const base::Result<void, contract::ApiError>& outcome,
                                 std::string_view success_id);

// The flash and 303 to the team page.
web::Response back_to_team_page(const state::AppState& state, std::string_view flash_id);

// The team page of the player's teams, owned ones first, and below them how many more the answer held; a refused
// rename is shown in its team's field when that team is still in the list.
web::Response render_team_page(const state::AppState& state, web::page::LoadedPage loaded, contract::MyTeams teams,
                               std::optional<RefusedRename> refused);

// A confirmation page with its four texts.
web::Response render_confirm_page(web::page::LoadedPage loaded, std::string title, std::string prompt,
                                  std::string action, std::string submit);

// The id read as a UUID, or nothing.
std::optional<base::Uuid> read_id(std::string_view text);

} // namespace routes::team
