#pragma once
// The editor's web service on the GUI thread: the request starters, the answers the frame takes in, and what the
// open arena's saving decides on its own (its text, what blocks it, the save chip). What an answer does to the rest
// of the editor is the shell's (app/backend_shell.h).
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/api/service_members.h"
#include "tolvo-editor/services/backend/state.h"

#include "cs2-render/gpu/camera.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::vault {
class Vault;
}

namespace editor::backend {

// Runs `call` on a request thread of its own; its answer comes back through `take_answers` with the account
// generation of now.
void start_request(State& web, std::function<api::ApiAnswer()> call);
// The answers waiting, in arrival order; the request threads that have ended are joined first.
std::vector<api::AnswerMessage> take_answers(State& web);

// Request starters: each copies the handle, takes the current generation and starts a request thread.
void fetch_account(State& web);
void fetch_arenas(State& web);
void fetch_teams(State& web);
void fetch_notices(State& web);
// The session file shared with the launcher, read for a token this editor hasn't seen refused.
void poll_session(State& web, std::shared_ptr<const vault::Vault> vault);
// The training filters, with the cached entity tag so that unchanged filters are not sent again.
void fetch_filters(State& web);
// The staff notices window's "Got it": every held notice marked read, the ids not yet read sent in held order.
void mark_notices_read(State& web);
// The sets that use the open arena, in the team's library when the arena is a team's, else the player's own.
void fetch_sets_with_open_arena(State& web);

// A new session: the handle made again with it (for `steam_id`, when known), the filters and the account fetched
// afresh; an editor refused as too old may try again.
void adopt_session(State& web, std::string_view api_base_url, std::string token,
                   std::optional<std::string> steam_id);

// What the service keeps of its answers on its own; what they do to the rest of the editor is the shell's.
void take_teams(State& web, api::answer::Teams answer);
// The staff's notices; true when one of them is unread.
bool take_notices(State& web, api::answer::Notices answer);
// The sets that use the open arena; an answer for another arena, or for the library the arena has left, is dropped
// and a failure empties the list.
void take_arena_sets(State& web, api::answer::ArenaSets answer);
// Fresh training filters become the cache, written to `cache_file`; "not modified" and failures keep the cache.
void take_filters(State& web, api::answer::Filters answer, const std::filesystem::path& cache_file);
// The stored session's poll ends (the next in 3 s): the token to take when it is one for the current account while
// signed out that was never refused, else none.
std::optional<std::string> take_stored_token(State& web, api::answer::StoredToken answer, bool current);

bool signed_in(const State& web); // a session is held and the service has not refused this editor as too old
bool sign_in_waiting(const State& web);

// The save chip's text, state ("saved", "dirty", "saving", "error", "blocked" or empty) and tooltip.
struct SaveStatus {
    std::string label;
    std::string state;
    std::string tooltip;
};
// `arena` is the open one; `autosave_secs` the setting (0 or less: autosave is off).
SaveStatus save_status(const State& web, const base::json::Value& arena, float autosave_secs);
// Whether the open arena `arena` differs from what the service holds (an origin is required).
bool differs_from_saved(const State& web, const base::json::Value& arena);
// Why the document can't be saved: "is in the old format", "needs a player spawn", or none.
std::optional<std::string> save_blocker(const base::json::Value& arena);
using api::without_service_members;
// "Format" is the whole number 2 (2.0, "2" or a missing member are not).
bool is_current_format(const base::json::Value& arena);
// The compact text of the document without its service members; empty when it can't be written.
std::string saved_text(const base::json::Value& arena);

// The camera behind the document's first player spawn (else its first bot, else its first zeduva), 220 units back
// along its yaw and 124 up, looking at a point 32 above it; unchanged when none of them has a position.
void place_camera(render::Camera& camera, const base::json::Value& arena);

} // namespace editor::backend
