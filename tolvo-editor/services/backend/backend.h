#pragma once
// The editor's web service on the GUI thread: the request starters, the answers the frame takes in, and what the
// open arena's saving decides on its own (its text, what blocks it, the save chip). What an answer does to the rest
// of the editor is the shell's (app/backend_shell.h).
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/api/service_members.h"
#include "tolvo-editor/services/backend/checked_flights.h"
#include "tolvo-editor/services/backend/state.h"

#include "cs2-render/gpu/camera.h"
#include "base/result.h"
#include "base/uuid.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
// What a save's answer leaves the shell to tell.
enum class SaveAnswer {
    saved,        // the open arena's origin holds the new revision
    saved_listed, // the same, and the arena's row in the list changed
    unsaved,      // a refused session (told by the sign-in handling) or a newer revision elsewhere (the conflict)
    not_owner,    // the player may not change the open arena
    team_refused, // the team's library refused the new arena: the question of the player's own library
    failed,       // `save_error` says why
};
// The save's answer: the save in flight ends; saved, the origin and the row take the revision and the row the open
// arena's name, kind and tags (`arena` is the open one); refused, the state says why.
SaveAnswer take_saved(State& web, api::answer::Saved answer, const base::json::Value& arena);
// The stored session's poll ends (the next in 3 s): the token to take when it is one for the current account while
// signed out that was never refused, else none.
std::optional<std::string> take_stored_token(State& web, api::answer::StoredToken answer, bool current);

// The arena requests: each counts among the arena requests whose answers are still out.
void request_arena_document(State& web, const std::string& id, std::uint64_t ticket);
// A copy into the player's own library or a team's, answered under the open ticket of now.
void request_copy_to(State& web, const std::string& id, std::optional<base::Uuid> team);
void request_visibility(State& web, const std::string& id, bool publish);
void request_delete(State& web, const std::string& id, const std::string& name);

// Sends the open arena `arena` when it differs from what the service holds and nothing blocks it (signed in, no
// conflict, the player's to change, the document the origin's, a save it may take); true when a save was sent.
bool save_if_changed(State& web, const base::json::Value& arena);

// An import's arenas, each created in the player's library in its slot of the batch `ticket`, and the set over
// the saved ones.
void create_import_arenas(State& web, const std::vector<base::json::Value>& arenas, std::uint64_t ticket);
void create_import_set(State& web, std::uint64_t ticket, base::json::Value body);
// A further round of a demo import created behind the one that opens.
void create_round(State& web, base::json::Value document);
// Throw-check results for arenas the editor doesn't have open, one save job per arena (by arena id); false when
// signed out or the account isn't known yet, and nothing was started.
// An arena of the import batch answered: its slot takes the result. Once every slot has answered, the set over the
// saved arenas is asked for when the batch wants one; true when the batch is done without it. An answer of another
// batch is dropped.
bool take_import_arena(State& web, api::answer::ImportArena answer);
// The set's answer; true when it was the batch's under way, which is done.
bool take_import_set(State& web, api::answer::ImportSet answer);
bool save_checks_elsewhere(State& web, std::vector<std::pair<std::string, play::CheckResults>> groups);

// The browser sign-in's listener started on `site_url`: the address the player opens, or why it couldn't start.
base::Result<std::string, std::string> start_browser_sign_in(State& web, const std::string& site_url);
// Signs out: the session ended on the service and forgotten in `vault`, the account and its lists dropped, no
// arena open, a handle without a session; the session file is looked at again 3 s later.
void sign_out(State& web, std::string_view api_base_url, std::shared_ptr<const vault::Vault> vault);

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
// The autosave, looked at every half second: a change lifts a failed save's block, and the open arena `arena` is
// saved once it has rested `autosave_secs` (at least 8 s while a text field has the focus); off at 0 or less.
void autosave(State& web, const base::json::Value& arena, std::chrono::steady_clock::time_point now, bool text_focused,
              float autosave_secs);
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
