#pragma once
// The editor's side of the web service on the GUI thread: the request starters, the one place where answers change
// the App, the open arena's saving, and the per-frame steps (sign-in result, stored-token poll, autosave).
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/api/service_members.h"
#include "tolvo-editor/services/backend/state.h"

#include "cs2-render/gpu/camera.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace editor::app {
struct App;
}

namespace editor::backend {

using app::App;

// Sets up the web state at start: a handle without a session (the stored one is picked up by the first poll).
void begin(App& app);

// Request starters: each copies the handle, takes the current generation and starts a request thread.
void fetch_account(App& app);
void fetch_arenas(App& app);
void fetch_teams(App& app);
void fetch_notices(App& app);
void poll_session(App& app);
// The training filters, with the cached entity tag so that unchanged filters are not sent again.
void fetch_filters(App& app);
// The staff notices window's "Got it": every held notice marked read, the ids not yet read sent in held order.
void mark_notices_read(App& app);
// The sets that use the open arena, in the team's library when the arena is a team's, else the player's own.
void fetch_sets_with_open_arena(App& app);

// Every waiting answer, in arrival order.
void drain_answers(App& app);
// The one place where an answer of the service changes the App.
void apply_answer(App& app, std::uint64_t generation, api::ApiAnswer answer);

// The per-frame steps: the flights notice, the sign-in result, the stored-token poll and the autosave.
void frame(App& app, std::chrono::steady_clock::time_point now, bool text_focused);

// Starts the browser sign-in (the panel's button): toasts or the address dialog report what happened.
void start_sign_in(App& app);
bool sign_in_waiting(const App& app);
// Signs out: the session ended on the service and forgotten here, the account's lists dropped, the starter arena.
void sign_out(App& app);
bool signed_in(const App& app); // a session is held and the service has not refused this editor as too old
bool signed_in(const State& web);

// The save chip's text, state ("saved", "dirty", "saving", "error", "blocked" or empty) and tooltip.
struct SaveStatus {
    std::string label;
    std::string state;
    std::string tooltip;
};
SaveStatus save_status(const App& app);
// Why the document can't be saved: "is in the old format", "needs a player spawn", or none.
std::optional<std::string> save_blocker(const base::json::Value& arena);
using api::without_service_members;
// "Format" is the whole number 2 (2.0, "2" or a missing member are not).
bool is_current_format(const base::json::Value& arena);
// The compact text of the document without its service members; empty when it can't be written.
std::string saved_text(const base::json::Value& arena);
// Sends the open arena when it differs from what the service holds; true when a save was sent.
bool save_if_changed(App& app);
// Save now (the File menu, Ctrl+S): "Saved." once the answer is in.
void save_now(App& app);
// Opens an arena of the list, after the save in flight when there is one.
void request_open(App& app, const std::string& id, bool reload);
// Runs an action now, or queues it behind the save in flight (or the save it starts).
void submit(App& app, ArenaAction action);
// Makes a new arena from a template, after the save in flight, that its first save creates on the service (in a
// team's library when given). `name` is as typed: a blank one is numbered after the map's arenas. Signed out it
// says "Sign in first." and makes nothing.
void new_arena_from_template(App& app, std::string template_key, std::string name, std::optional<base::Uuid> team);
// The view switched to the map an arena is made for (a map shown or loading is left alone); a map the install lacks
// says so for 6 s, naming what is `shown` on a grid instead ("markers", "bots").
void show_map_of_arena(App& app, const std::string& map, std::string_view shown);
// The built-in "peek-duels" on `map`, named "arena 1": what the editor shows when it has no arena to show. Stops
// the program when the built-in template is missing.
base::json::Value starter_arena(const App& app, std::string_view map);
// Shows the built-in example of a template key, read-only and bound to nothing on the service, after the save in
// flight; a key without an example changes nothing.
void open_example(App& app, std::string key);
// Deletes an arena on the service after the player confirmed it; an arena never created there goes at once.
void delete_arena(App& app, const std::string& id);
// Duplicate: a copy of the open arena under a fresh id and "<name> (copy)", made the open arena and created on the
// service in the player's own library. `example_template` names the built-in example the open arena is, if any.
void duplicate(App& app, const std::optional<std::string>& example_template);
// Copies the open arena into the player's own library or a team's.
void request_copy(App& app, std::optional<base::Uuid> team);
void request_publish(App& app, bool publish);

// The camera behind the document's first player spawn (else its first bot, else its first zeduva), 220 units back
// along its yaw and 124 up, looking at a point 32 above it; unchanged when none of them has a position.
void place_camera(render::Camera& camera, const base::json::Value& arena);

// The question after the team's library refused the open arena: save it in the player's own library instead.
void ask_save_in_own_library(App& app);
// That question's answer: the open team arena becomes the player's own and is saved there.
void save_in_my_library(App& app);
// A close of the window while the open team arena's last changes aren't saved there is held back once, with the
// offer to save it in the player's own library; true when this close was held back.
bool intercept_close(App& app);

// Leaving the open arena for another document: says what was not saved.
void leave_open_arena(App& app);

} // namespace editor::backend
