#pragma once
// The shell's side of the web service: what the service's answers and the player's requests do to the whole editor
// (the open document, the view, the lists, the settings, toasts and questions), the per-frame steps, and the
// imports taken in. The service itself (its requests, threads and state) is services/backend/.
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/checked_flights.h"
#include "tolvo-editor/services/backend/import_types.h"
#include "tolvo-editor/services/backend/state.h"

#include "base/json/value.h"
#include "base/uuid.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {
class WorldQueries;
}
namespace editor::app {

struct App;

// Sets up the web state at start: a handle without a session (the stored one is picked up by the first poll).
void begin(App& app);

// Every waiting answer, in arrival order.
void drain_answers(App& app);
// The one place where an answer of the service changes the App.
void apply_answer(App& app, std::uint64_t generation, api::ApiAnswer answer);

// The per-frame steps: the answers, the flights notice, the imports that waited, the read-only example, the
// sign-in result, the stored-token poll and the autosave.
void frame(App& app, std::chrono::steady_clock::time_point now, bool text_focused);

// Starts the browser sign-in (the panel's button): toasts or the address dialog report what happened.
void start_sign_in(App& app);
// What came of the links handed to the desktop since the last frame: a Workshop page that did not open is toasted,
// a sign-in address that did not open is shown to copy, one that opened says where the sign-in goes on.
void take_opened_links(App& app);
bool sign_in_waiting(const App& app);
// Signs out: the session ended on the service and forgotten here, the account's lists dropped, the starter arena.
void sign_out(App& app);
bool signed_in(const App& app);

backend::SaveStatus save_status(const App& app);
// The open document's saved text, written once per edit revision of it.
const std::string& open_text(const App& app);
// Its digest, made once for each text made.
const backend::TextDigest& open_digest(const App& app);
// The open document's edit revision with its log of the bots each revision wrote: what the saving functions are
// asked with, so that the saved text is made again of the bots written alone.
backend::OpenRevision open_revision(const App& app);
// Sends the open arena when it differs from what the service holds; true when a save was sent.
bool save_if_changed(App& app);
// What a save of the open arena takes its pieces from: the history's snapshot when it is the document as it stands,
// else the history's current snapshot to share with as the document is compared again (a drag under way, a name
// being typed, a write the next commit takes in).
backend::SaveSource save_source(const App& app);
// Save now (the File menu, Ctrl+S): "Saved." once the answer is in. Signed in, a document of no service arena
// becomes a new arena of the player's own first.
void save_now(App& app);
// Signed in, the open document bound to no arena of the service becomes a new arena of the player's own when the
// player changed it since it was shown (or `asked`, a save asked for): the autosave then creates it on the service.
// True when it is bound to an arena of the service now.
bool adopt_open_document(App& app, bool asked);
// Opens an arena of the list, after the save in flight when there is one.
void request_open(App& app, const std::string& id, bool reload);
// The save chip's "Changed elsewhere · Reload": with changes of the player's that the service doesn't hold, asks
// first, saying that they are kept; without any, reloads at once.
void ask_to_reload(App& app);
// That question's answer: the player's version becomes an arena of its own ("<name> (my version)", in their own
// library, saved as usual) and the newer revision of the arena `id` opens once that copy is saved. A copy that
// can't be saved yet stays open, and the toast says why and how to reach the newer revision.
void reload_keeping_mine(App& app, const std::string& id);
// Runs an action now, or queues it behind the save in flight (or the save it starts).
void submit(App& app, backend::ArenaAction action);
// The name a new arena of the open map is offered: "<map title> arena <n>", n one past the map's listed arenas.
std::string numbered_arena_name(const App& app);
// Makes a new arena from a template, after the save in flight, that its first save creates on the service (in a
// team's library when given). `name` is as typed: a blank one is numbered after the map's arenas. Signed out it
// says "Sign in first." and makes nothing.
void new_arena_from_template(App& app, std::string template_key, std::string name, std::optional<base::Uuid> team);
// The view switched to the map an arena is made for (a map shown or loading is left alone); a map the install lacks
// says so for 6 s, naming what is `shown` on a grid instead ("markers", "bots").
void show_map_of_arena(App& app, const std::string& map, std::string_view shown);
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

// The question after the team's library refused the open arena: save it in the player's own library instead.
void ask_save_in_own_library(App& app);
// That question's answer: the open team arena becomes the player's own and is saved there.
void save_in_my_library(App& app);
// A close of the window while the open team arena's last changes aren't saved there is held back once, with the
// offer to save it in the player's own library; so is a close while the open arena has changes that the last save
// on closing cannot send (signed out, refused, changed elsewhere). True when this close was held back.
bool intercept_close(App& app);
// Before the open arena gives way to another map's starter arena: when it has changes the server doesn't hold,
// asks whether to switch anyway (the answer switches). True when it asked.
bool ask_before_map_switch(App& app, const std::string& map);
// Opens the kept copy of unsaved changes offered at start (the arena with this id), bound to the arena on the
// service it belongs to.
void restore_unsaved(App& app, const std::string& id);

// Leaving the open arena for another document: says what was not saved.
void leave_open_arena(App& app);

// Imports: the floor check of their zeduvas against the loaded map, the first arena opened as a local draft while
// signed out, else every arena created in the player's library as one save batch with its set, and the further
// rounds of a demo import created behind the one that opens. All of it reports by toasts.
// The ground under each landing spot; a spot has floor when the map answers and it is at most 80 units above it.
std::vector<backend::FloorResult> floor_results(const WorldQueries& world,
                                               const std::vector<std::array<double, 3>>& found);

std::optional<std::string> import_busy_text(const App& app);
// The import as its source was read: refused while the last import is still saving, loading its map or waiting
// for the account; else it takes an open ticket and, once the account is known, waits for the save in flight like
// any other arena action before `start_import` takes it in.
void request_import(App& app, backend::ImportResult import);
// Takes the import in: waits for its map and for the account, checks the floor, then opens a draft or saves a batch.
void start_import(App& app, backend::ImportResult import);
// The batch once every arena (and the set) answered: one toast, and the lists fetched again when one was saved.
void finish_import_batch(App& app);
// The arenas a demo import made, opened after the save in flight (held while the account is on its way).
void open_imported(App& app, std::vector<base::json::Value> arenas);
// Opens them now: the first becomes the open arena (signed in it is created on the service, the others behind it;
// signed out it is a draft and the others are dropped), with the timeline and the camera fitted to its bots.
void open_imported_now(App& app, backend::action::OpenImported imported);
// The frame's part: imports that waited for the account or for their map go on once they may.
void poll_imports(App& app);

// Throw-check results for arenas the editor doesn't have open, one save job per arena (by arena id); false when
// signed out, and nothing was started.
bool save_checks_elsewhere(App& app, std::vector<std::pair<std::string, play::CheckResults>> groups);

void apply_round_saved(App& app, api::answer::RoundSaved answer);
void apply_import_arena(App& app, api::answer::ImportArena answer);
void apply_import_set(App& app, api::answer::ImportSet answer);
void apply_checks_saved(App& app, api::answer::ChecksSaved answer);

} // namespace editor::app
