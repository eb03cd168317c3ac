#pragma once
// Taking an import into the editor: the floor check of its zeduvas against the loaded map, the first arena opened as
// a local draft while signed out, else every arena created in the player's library as one save batch with its set,
// and the further rounds of a demo import created behind the one that opens. All of it reports by toasts.
#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/backend/checked_flights.h"
#include "tolvo-editor/services/backend/import_types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {
class WorldQueries;
}
namespace editor::app {
struct App;
}

namespace editor::backend {

using app::App;
namespace action {
struct OpenImported;
}

// The ticked zeduvas whose index has no floor result or whose result has no floor.
std::size_t count_without_floor(const std::vector<std::size_t>& ticked, const std::vector<FloorResult>& floors);
// "" for 0, else " 1 zeduva has no floor under it on {map}..." or " {n} zeduvas have no floor under them on {map}...".
std::string floor_left_out_text(std::size_t count, std::string_view map_title);
// The ground under each landing spot; a spot has floor when the map answers and it is at most 80 units above it.
std::vector<FloorResult> floor_results(const WorldQueries& world, const std::vector<std::array<double, 3>>& found);

// Why a new import can't start now (the last one still saves, waits for its map or for the account), or nothing.
std::optional<std::string> import_busy_text(const App& app);
// The import as its source was read: refused while the last import is still saving, loading its map or waiting
// for the account; else it takes an open ticket and, once the account is known, waits for the save in flight like
// any other arena action before `start_import` takes it in.
void request_import(App& app, ImportResult import);
// Takes the import in: waits for its map and for the account, checks the floor, then opens a draft or saves a batch.
void start_import(App& app, ImportResult import);
// The batch once every arena (and the set) answered: one toast, and the lists fetched again when one was saved.
void finish_import_batch(App& app);
void create_import_set(App& app, std::uint64_t ticket, base::json::Value body);
// The arenas a demo import made, opened after the save in flight (held while the account is on its way).
void open_imported(App& app, std::vector<base::json::Value> arenas);
// Opens them now: the first becomes the open arena (signed in it is created on the service, the others behind it;
// signed out it is a draft and the others are dropped), with the timeline and the camera fitted to its bots.
void open_imported_now(App& app, action::OpenImported imported);
// The frame's part: imports that waited for the account or for their map go on once they may.
void poll_imports(App& app);

// Throw-check results for arenas the editor doesn't have open, one save job per arena (by arena id); false when
// signed out, and nothing was started.
bool save_checks_elsewhere(App& app, std::vector<std::pair<std::string, play::CheckResults>> groups);

void apply_round_saved(App& app, api::answer::RoundSaved answer);
void apply_import_arena(App& app, api::answer::ImportArena answer);
void apply_import_set(App& app, api::answer::ImportSet answer);
void apply_checks_saved(App& app, api::answer::ChecksSaved answer);

} // namespace editor::backend
