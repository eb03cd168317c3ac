#pragma once
// Training content put somewhere else: an arena into one of the player's sets (or a new set holding it), an arena
// or a set into a team's library, an arena into the player's own arenas, a new empty set in a team's library; and
// the teams the copy-to-team menus offer. The web service does the copying and refuses what it does not allow.
#include "core/state/app_state.h"
#include "core/training/arena_views.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include "i18n/localizer.h"

#include "contract/api_error.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/teams.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::training::copies {

// The teams whose library is open, the ones the player owns first (otherwise in the answer's order), each labelled
// by its name or "team-unnamed" with its owner's display name.
std::vector<::training::views::TeamChoice> team_choices(const contract::MyTeams& teams,
                                                        const i18n::Localizer& localizer);

// GET v1/me/teams as copy-to-team choices, only when `wanted`. A 401 or 426 is the page's error; any other failure
// is logged as a part left out and gives no teams.
base::Result<std::vector<::training::views::TeamChoice>, web::WebError> load_my_teams(
    const contract::client::ApiClient& client, const contract::client::RequestContext& context,
    const i18n::Localizer& localizer, bool wanted);

// A failed copy: a 429 or a refusal the player can act on becomes its flash and 303 to `next` when it is a safe
// path, else to `fallback`; any other failure is the page's error.
web::Response copy_failed_redirect(const state::AppState& state, const contract::ApiError& error,
                                   const std::optional<std::string>& next, std::string_view fallback);

// POST /dashboard/team/sets/new, /dashboard/sets/{id}/copy-to-team, /dashboard/arenas/{id}/copy-to-team and
// /dashboard/arenas/{id}/copy-to-mine.
web::Response new_team_set(const state::AppState& state, web::Request& request);
web::Response copy_set_to_team(const state::AppState& state, web::Request& request);
web::Response copy_arena_to_team(const state::AppState& state, web::Request& request);
web::Response copy_arena_to_mine(const state::AppState& state, web::Request& request);

} // namespace routes::training::copies

namespace routes::training::builder {

// The arena list of a set document with the arena appended, or none when the set already lists it (byte for byte).
std::optional<std::vector<std::string>> arena_ids_with(const base::json::Value& document, std::string_view arena);

// The document's "Revision" when it is a JSON integer within the signed 32-bit range.
std::optional<std::int32_t> document_revision(const base::json::Value& document);

// The body that writes the set back with `ids` as its "ArenaIds": the document without the members the service
// keeps, "ArenaIds" replaced in its place or added last.
base::json::Value body_with_arena_ids(base::json::Value document, const std::vector<std::string>& ids);

// POST /dashboard/arenas/{id}/add-to-set: appends the arena to the set the form names, or makes a new set of it
// ("new"), and returns to the posting page with a message.
web::Response add_to_set(const state::AppState& state, web::Request& request);

} // namespace routes::training::builder
