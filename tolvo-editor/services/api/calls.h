#pragma once
// The editor's web calls. Each takes a copy of the App's handle, makes its request(s) with the web API client on
// the calling thread (a request thread, never the GUI thread while the window runs), and gives the answer or an
// ApiFailure. None retries and none touches the App.
#include "tolvo-editor/services/api/handle.h"

#include "contract/account.h"
#include "contract/arena_list.h"
#include "contract/list_query.h"
#include "contract/notices.h"
#include "contract/session.h"
#include "contract/set_list.h"
#include "contract/teams.h"
#include "contract/client/conditional.h"
#include "base/json/value.h"
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace editor::api {

// The document, its entity tag and the rules revision the service answered with, and where the document held
// numbers too large for a double, null in `document` (contract::client::ArenaDocument).
struct FetchedDocument {
    base::json::Value document;
    std::optional<std::int32_t> revision;
    std::optional<std::string> rules_revision;
    std::vector<std::string> too_large_numbers;
};

// A team library the player may choose: its label, its trimmed name, its id.
struct TeamChoice {
    std::string label;
    std::optional<std::string> name;
    base::Uuid id;
    friend bool operator==(const TeamChoice&, const TeamChoice&) = default;
};

CallResult<contract::Me> get_me(const ApiHandle& handle);
// Every arena of the sections mine, team, official and community, 200 a page and at most 25 pages a section, each
// id once (the first wins). A team section refused with 400, 404 or 422 ends that section only.
CallResult<std::vector<contract::ArenaSummary>> list_arenas(const ApiHandle& handle);
// 304 is a failure of status 304 (the call never sends a known revision).
CallResult<FetchedDocument> get_arena_document(const ApiHandle& handle, const std::string& arena_id);
CallResult<std::vector<contract::SetSummary>> list_sets_with_arena(const ApiHandle& handle,
                                                                   const std::string& arena_id,
                                                                   contract::ListSection section);
CallResult<void> logout(const ApiHandle& handle);
// Without bearer token or language: the one call made before there is a session.
CallResult<contract::SessionResponse> redeem(const ApiHandle& handle, const std::string& code,
                                             const std::string& verifier);

CallResult<contract::ArenaSaved> copy_arena(const ApiHandle& handle, const std::string& arena_id,
                                            const std::optional<base::Uuid>& team);
CallResult<contract::SetSaved> create_set(const ApiHandle& handle, const base::json::Value& document);
// The teams whose library is open to the player, in the service's order; a 404 is an empty list.
CallResult<std::vector<TeamChoice>> team_choices(const ApiHandle& handle);
CallResult<contract::client::FiltersFetch> training_filters(const ApiHandle& handle,
                                                            const std::optional<std::string>& etag);
// Always page 1.
CallResult<contract::OwnerNoticeListResponse> staff_notices(const ApiHandle& handle);
CallResult<void> mark_notices_read(const ApiHandle& handle, const std::optional<std::vector<base::Uuid>>& ids);

// The label of a team's library: its trimmed name, else "team of " and its owner's name, else "a team".
TeamChoice team_choice(const contract::Team& team);
inline constexpr std::string_view own_library_label = "your library";
// Each arena id once, the first row of an id kept, order unchanged.
std::vector<contract::ArenaSummary> dedupe_arena_rows(std::vector<contract::ArenaSummary> rows);
// A string's own text; any other value its compact JSON text.
std::string member_text(const base::json::Value& value);

} // namespace editor::api
