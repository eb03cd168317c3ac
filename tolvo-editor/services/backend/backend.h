#pragma once
// The editor's web service on the GUI thread: the request starters, the answers the frame takes in, and what the
// open arena's saving decides on its own (its text, what blocks it, the save chip). What an answer does to the rest
// of the editor is the shell's (app/backend_shell.h).
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/api/service_members.h"
#include "tolvo-editor/services/backend/checked_flights.h"
#include "tolvo-editor/services/backend/state.h"
#include "tolvo-editor/services/files/cached_filters.h"
#include "tolvo-editor/services/login/loopback.h"

#include "contract/account.h"

#include "cs2-render/gpu/camera.h"
#include "base/result.h"
#include "base/uuid.h"

#include <chrono>
#include <cstdint>
#include <deque>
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
// generation of now. The call runs to its answer even while the editor closes: writes go this way.
void start_request(Service& web, std::function<api::ApiAnswer()> call);
// The same for a read, made with the handle it is given: the editor closing cancels it.
void start_read(Service& web, std::function<api::ApiAnswer(const api::ApiHandle&)> call);
// The answers waiting, in arrival order; the request threads that have ended are joined first.
std::vector<api::AnswerMessage> take_answers(Service& web);

// Request starters: each copies the handle, takes the current generation and starts a request thread.
void fetch_account(Service& web);
void fetch_arenas(Service& web);
void fetch_teams(Service& web);
void fetch_notices(Service& web);
// The session file shared with the launcher, read for a token this editor hasn't seen refused.
void poll_session(Service& web, std::shared_ptr<const vault::Vault> vault);
// The training filters, with the cached entity tag so that unchanged filters are not sent again.
void fetch_filters(Service& web);
// The staff notices window's "Got it": every held notice marked read, the ids not yet read sent in held order.
void mark_notices_read(Service& web);
// The sets that use the open arena, in the team's library when the arena is a team's, else the player's own.
void fetch_sets_with_open_arena(Service& web);

// A new session: the handle made again with it (for `steam_id`, when known), the filters and the account fetched
// afresh; an editor refused as too old may try again.
void adopt_session(Service& web, std::string_view api_base_url, std::string token,
                   std::optional<std::string> steam_id);

// What the service keeps of its answers on its own; what they do to the rest of the editor is the shell's.
void take_teams(Service& web, api::answer::Teams answer);
// The staff's notices; true when one of them is unread.
bool take_notices(Service& web, api::answer::Notices answer);
// The sets that use the open arena; an answer for another arena, or for the library the arena has left, is dropped
// and a failure empties the list.
void take_arena_sets(Service& web, api::answer::ArenaSets answer);
// Fresh training filters become the cache, written to `cache_file`; "not modified" and failures keep the cache.
void take_filters(Service& web, api::answer::Filters answer, const std::filesystem::path& cache_file);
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
SaveAnswer take_saved(Service& web, api::answer::Saved answer, const base::json::Value& arena);
// The stored session's poll ends (the next in 3 s): the token to take when it is one for the current account while
// signed out that was never refused, else none.
std::optional<std::string> take_stored_token(Service& web, api::answer::StoredToken answer, bool current);

// The arena requests: each counts among the arena requests whose answers are still out.
void request_arena_document(Service& web, const std::string& id, std::uint64_t ticket);
// A copy into the player's own library or a team's, answered under the open ticket of now.
void request_copy_to(Service& web, const std::string& id, std::optional<base::Uuid> team);
void request_visibility(Service& web, const std::string& id, bool publish);
void request_delete(Service& web, const std::string& id, const std::string& name);

// Sends the open arena `arena` when it differs from what the service holds and nothing blocks it (signed in, no
// conflict, the player's to change, the document the origin's, a save it may take); true when a save was sent.
// `source` gives the pieces the request thread puts the document together from (see save_snapshot.h): with the
// recorded snapshot the GUI thread copies only its lists of pieces, else the arena is compared against a snapshot.
bool save_if_changed(Service& web, const base::json::Value& arena,
                     std::optional<OpenRevision> revision, SaveSource source = {});

// An import's arenas, each created in the player's library in its slot of the batch `ticket`, and the set over
// the saved ones.
void create_import_arenas(Service& web, const std::vector<base::json::Value>& arenas, std::uint64_t ticket);
void create_import_set(Service& web, std::uint64_t ticket, base::json::Value body);
// A further round of a demo import created behind the one that opens.
void create_round(Service& web, base::json::Value document);
// Throw-check results for arenas the editor doesn't have open, one save job per arena (by arena id); false when
// signed out or the account isn't known yet, and nothing was started.
// An arena of the import batch answered: its slot takes the result. Once every slot has answered, the set over the
// saved arenas is asked for when the batch wants one; true when the batch is done without it. An answer of another
// batch is dropped.
bool take_import_arena(Service& web, api::answer::ImportArena answer);
// The set's answer; true when it was the batch's under way, which is done.
bool take_import_set(Service& web, api::answer::ImportSet answer);
bool save_checks_elsewhere(Service& web, std::vector<std::pair<std::string, play::CheckResults>> groups);

// The browser sign-in's listener started on `site_url`: the address the player opens, or why it couldn't start.
base::Result<std::string, std::string> start_browser_sign_in(Service& web, const std::string& site_url);
// Signs out: the session ended on the service and forgotten in `vault`, the account and its lists dropped, no
// arena open, a handle without a session; the session file is looked at again 3 s later.
void sign_out(Service& web, std::string_view api_base_url, std::shared_ptr<const vault::Vault> vault);

// The service's state changes the shell's orchestration asks for (app/backend_*.cpp): nothing outside the service
// writes its state.

// The start: a handle without a session for `steam_id`, the arena the launcher asked for and the filters as cached;
// the filters are asked for at once.
void start(Service& web, std::string_view api_base_url, std::optional<std::string> steam_id,
           std::optional<std::string> launcher_request, std::optional<CachedFilters> filters);
// The window's way of waking the GUI loop from a request thread.
void set_waker(Service& web, api::Waker wake);

// The account: its request answered, the handle made again for a changed `steam_id`, the account known.
void end_account_request(Service& web);
void remake_handle(Service& web, std::string_view api_base_url, std::string steam_id);
void set_account(Service& web, contract::Me account);
// A refused session: the account and its lists dropped; `mark_too_old` is true the first time the service refused
// this editor as too old; `refuse_session_token` remembers the held token as refused (in `vault` too, when there
// is one) and gives the newer token it holds, if any; `end_session` leaves a handle without a session.
void forget_account(Service& web);
bool mark_too_old(Service& web);
std::optional<std::string> refuse_session_token(Service& web, const vault::Vault* vault);
void end_session(Service& web, std::string_view api_base_url, std::optional<std::string> steam_id);
// The arena the launcher asked for, once.
std::optional<std::string> take_launcher_request(Service& web);
// An arena a later start of the editor asked for while this one runs: the next arena list opens it, once.
void ask_to_open(Service& web, std::string id);
std::optional<std::string> take_handed_open(Service& web);
// The staff notices window is asked for, and has shown them.
void show_notices(Service& web);
void notices_shown(Service& web);

// The list's rows: all of them anew, one put in place of the row of its id (or added), one removed, and one marked
// as needing changes before it may be published. A row the service gives names the signed-in player by account
// id, whether the service named the owner or author so or by Steam id.
void set_rows(Service& web, std::vector<ArenaRow> rows);
void put_row(Service& web, ArenaRow row);
void remove_row(Service& web, const std::string& id);
void mark_changes_required(Service& web, const std::string& id);
// An open, delete, copy or change of who sees an arena answered.
void arena_request_answered(Service& web);

// The open arena's place on the service. `bind_origin` binds the open arena to `origin` (none: to nothing) with no
// conflict, owner refusal or save error; `take_opened` is the same for an arena opened from the service, which the
// player may not change unless its origin says so, with the autosave's watch started again; `drop_origin` binds it
// to nothing and leaves the rest.
void bind_origin(Service& web, std::optional<ArenaOrigin> origin);
void take_opened(Service& web, ArenaOrigin origin);
void drop_origin(Service& web);
// The open arena, when it is new, is set aside for the open of `ticket` before it is left, its document still shown
// (its kept copy is left alone meanwhile; one set aside for an earlier open, with nothing bound since, moves to this
// one). `take_set_aside` hands it back once the open of `ticket` answers, else none.
void set_aside_new_arena(Service& web, std::uint64_t ticket);
std::optional<ArenaOrigin> take_set_aside(Service& web, std::uint64_t ticket);
void clear_save_error(Service& web);
// The team's refusal of the arena `id` forgotten (another arena's is kept).
void forget_team_refusal(Service& web, const std::string& id);
// The open team arena becomes the player's own (its row too), its refusal and save error forgotten; false when the
// open arena isn't a team's.
bool move_open_arena_to_own_library(Service& web);
// A close held back once this run.
void note_close_intercepted(Service& web);

// The open ticket: each action that replaces the open arena takes the next one, and a newer one drops it.
std::uint64_t next_open_ticket(Service& web);
// The actions waiting for the save in flight: one more, all of them taken to run, or dropped.
void queue_action(Service& web, ArenaAction action);
std::deque<ArenaAction> take_pending(Service& web);
void drop_pending(Service& web);

// True once when the server said it doesn't take recorded flights.
bool take_flights_notice(Service& web);
// The browser sign-in's result once it is in (the sign-in then ends); `tell_vault_failure_once` is true the first
// time this run that the session couldn't be stored.
std::optional<login::SignInResult> take_sign_in_result(Service& web);
bool tell_vault_failure_once(Service& web);
// The pristine document of the read-only example on show, or none; what was checked of the one before is forgotten.
void keep_readonly_original(Service& web, std::optional<base::json::Value> original);
// Whether the open document, at edit `revision`, is to be compared with the pristine copy: not when it was found the
// same at that revision. Counts the compares asked for.
bool readonly_check_due(Service& web, std::uint64_t revision);
// The open document was found to be the pristine copy at edit `revision`.
void readonly_checked(Service& web, std::uint64_t revision);
// Whether the open document is held back from every save (its members of a wrong type).
void hold_read_only(Service& web, bool read_only);

// Imports: the next batch ticket, the batch saving, the import waiting for its map or for the account, the arenas
// of a demo import waiting for the account.
std::uint64_t next_import_ticket(Service& web);
void begin_import_batch(Service& web, ImportBatch batch);
std::optional<ImportBatch> take_import_batch(Service& web);
void wait_for_map(Service& web, ImportResult import);
std::optional<ImportResult> take_import_waiting_map(Service& web);
void wait_for_account(Service& web, ImportResult import);
std::optional<ImportResult> take_import_waiting_account(Service& web);
void hold_for_account(Service& web, action::OpenImported arenas);
std::optional<action::OpenImported> take_arenas_waiting_account(Service& web);
// A further round's save answered (`saved` when it was): once none is left, how many were saved since the last
// time, else none.
std::optional<std::uint32_t> take_round_answer(Service& web, bool saved);
// The throw-check saves under way: taken while an answer is handled, kept again while some are left.
std::optional<CheckRun> take_check_run(Service& web);
void keep_check_run(Service& web, CheckRun run);

bool signed_in(const State& web); // a session is held and the service has not refused this editor as too old
bool sign_in_waiting(const State& web);

// The save chip's text, state ("saved", "dirty", "saving", "error", "blocked" or empty) and tooltip.
struct SaveStatus {
    std::string label;
    std::string state;
    std::string tooltip;
};
// `arena` is the open one; `autosave_secs` the setting (0 or less: autosave is off).
// Where `revision` (the open document's edit revision, raised by every edit of it) is given, the functions on the
// open arena write its text once per revision: the text made for that revision is taken again (see open_text). It is
// no default: these are asked every frame, and one asked without it writes the whole arena again each time.
SaveStatus save_status(const State& web, const base::json::Value& arena, float autosave_secs,
                       std::optional<OpenRevision> revision);
// Whether the open arena `arena` differs from what the service holds (an origin is required).
bool differs_from_saved(const State& web, const base::json::Value& arena, std::optional<OpenRevision> revision);
// The autosave, looked at every half second: a change lifts a failed save's block, and the open arena `arena` is
// saved once it has rested `autosave_secs` (at least 8 s while a text field has the focus); off at 0 or less.
void autosave(Service& web, const base::json::Value& arena, std::chrono::steady_clock::time_point now,
              bool text_focused, float autosave_secs, std::optional<OpenRevision> revision,
              SaveSource source = {});
// Why the document can't be saved: "is in the old format", "needs a player spawn", or none.
std::optional<std::string> save_blocker(const base::json::Value& arena);
// Keeps the open arena `arena`'s changes that the service does not hold in a copy in `config` (looked at every half
// second, written only when the text changed), and removes the copy this run wrote once the service holds the text.
// A document bound to no service arena is kept once it differs from how it was first shown. The copy is taken from
// `source` as a save takes it and written on a worker thread; writes and removals happen in the order asked for.
// The error text of a copy that could not be written, once a run, told at a call after the write failed.
std::optional<std::string> keep_unsaved_copy(Service& web, const base::json::Value& arena,
                                             const std::filesystem::path& config,
                                             std::chrono::steady_clock::time_point now,
                                             std::optional<OpenRevision> revision,
                                             SaveSource source = {});
// The editor closes: the open arena's copy goes when the service holds the arena as it is, or when the last save at
// exit (`exit_saved`) reached it. The removal is done in order behind the copy's writes, before the workers end.
void settle_unsaved_copy(Service& web, const base::json::Value& arena, const std::filesystem::path& config,
                         std::optional<OpenRevision> revision, bool exit_saved);
// The copy of this arena from an earlier run is no longer left alone (each offered copy is, while the player is asked
// about it).
void release_unsaved_copy(Service& web, const std::string& id);
// The copies an earlier run left, to be offered one after the other (each held until its answer).
void offer_unsaved_copies(Service& web, std::vector<unsaved::Copy> copies);
// The next copy to ask about (it becomes the one offered), or none yet. A copy of an arena the service holds is
// offered only once the service's current document was read and differs from it: the save may have reached the
// service though the editor ended before its answer. That read waits for the session (until the stored one was
// looked for and no sign-in is under way); signed out, the copy is offered unread.
const unsaved::Copy* next_unsaved_offer(Service& web);
// The service's document for the first copy to offer: a copy the service already holds is removed from this computer
// without a word; any other is offered.
void take_kept_copy_check(Service& web, api::answer::KeptCopyCheck answer, const std::filesystem::path& config);
// A read of the service for a kept copy is under way.
bool comparing_kept_copy(const State& web);
// The offered copy was opened: it is this run's from now on, removed once the service holds its text.
void adopt_unsaved_copy(Service& web, const std::string& id);
// The open document `id`, bound to no arena of the service, holds changes the service lacks whatever it looks like
// now (kept changes opened again): it is kept and never taken for the document as first shown.
void note_unbound_changes(Service& web, const std::string& id);
// The question about the offered copy was answered: its copy is no longer held.
void end_unsaved_offer(Service& web);
bool save_waits_on_refusal(const State& web, const std::string& text);
// Whether the service refused the open arena `arena` as it is, so that no retry of the same text can pass.
bool refused_for_good(const State& web, const base::json::Value& arena,
                      std::optional<OpenRevision> revision);
// A save asked for by the player goes out at once, unless the service refused the arena as it is.
void try_refused_now(Service& web);
using api::without_service_members;
// "Format" is the whole number 2 (2.0, "2" or a missing member are not).
bool is_current_format(const base::json::Value& arena);
// The whole number of a "Format" above 2: a document that a later editor wrote, which this one must not call old.
std::optional<std::uint64_t> newer_format(const base::json::Value& arena);
// The compact text of the document without its service members and without what the editor derives from the rest
// (compiled motions, bots' offsets): what tells whether the author changed an arena. Opening an arena rebuilds the
// derived members, which is no change of the author's; empty when it can't be written.
std::string saved_text(const base::json::Value& arena);
// The saved text of the open arena `arena` at the edit `revision` of the document: written when the revision moved
// since the last one asked for (only the bots written since, when the revision carries the document's log), else
// the text made then. Without a revision it is written each time.
const std::string& open_text(const State& web, const base::json::Value& arena, std::optional<OpenRevision> revision);
// The digest of that text, made once for each text made: what is compared where the text itself is not kept.
const TextDigest& open_digest(const State& web, const base::json::Value& arena, std::optional<OpenRevision> revision);

// The camera behind the document's first player spawn (else its first bot, else its first zeduva), 220 units back
// along its yaw and 124 up, looking at a point 32 above it; unchanged when none of them has a position.
void place_camera(render::Camera& camera, const base::json::Value& arena);

} // namespace editor::backend
