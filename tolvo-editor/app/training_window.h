#pragma once
// The Workshop training maps in the editor: the scan of this computer's Workshop folders on its own thread, and the
// "Import training map" dialog in the modal slot: the map chooser, a pasted Workshop link, the map it plays on, the
// zeduva list with names and ticks, what else the map sets, and the import into arenas.
#include "tolvo-editor/services/backend/import_types.h"
#include "tolvo-editor/imports/answer.h"
#include "tolvo-editor/imports/training_import.h"
#include "tolvo-editor/services/files/training_scan.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor::app {

struct App;

// The scan under way or finished. Dropping it stops a scan that still runs at its next check.
struct TrainingScanHandle {
    std::shared_ptr<imports::Inbox<training_maps::TrainingScanEvent>> inbox;
    std::vector<training_maps::FoundTrainingMap> found; // in arrival order, one per package
    std::optional<std::string> failure;
    bool done = false;
    std::shared_ptr<std::atomic<bool>> cancel;
    ~TrainingScanHandle();
};

struct TrainingImportWindow {
    training::TrainingImportState state;
    std::vector<training_maps::FoundTrainingMap> picked; // packages picked by hand, the last one first
    std::optional<training_maps::TrainingMapChoice> choice;
    imports::AnswerPtr<base::Result<maplogic::TrainingMapReading, std::string>> reading;
    std::optional<std::string> read_error;
    std::string link_text;
    bool link_shown = false; // the link field instead of its button
    bool find_requested = false;
    std::optional<std::string> pending_id; // asked for, not on this computer
    std::optional<std::string> error;      // why the last find or picked package gave no map, under the find row
    std::optional<std::size_t> focus_request; // a zeduva to select once
    imports::AnswerPtr<training_maps::FoundTrainingMap> summary; // the package picked by hand, being read
    float body_height = 0; // what the read map's contents needed in the last frame; 0 before they were laid out
};

// The rows that stand in for the list while the Workshop item `id` isn't on this computer: how to get it, its page
// in Steam, and a spinner while the search runs, then "Look again".
void workshop_missing_prompt(App& app, const std::string& id);
// Starts a new scan (the old one is dropped and stops).
void start_training_scan(App& app);
// Once a frame: takes what the scan sent.
void poll_training_scan(App& app);
// The install changed: a search that has started runs again, so that it also looks in the new install's Steam
// library. One never started is left to the first dialog, which takes the install of its time.
void restart_install_jobs(App& app);

// The read of a package picked by hand, on its worker thread: a reader that fails on the way gives the text the
// window shows for a map that couldn't be read.
training_maps::Found guarded_summary(const std::function<training_maps::Found()>& read);

// Opens a fresh dialog in the modal slot.
void open_training_import(App& app);
// Makes `choice` the chosen map and reads it for the import on a worker thread.
void choose_training_map(App& app, TrainingImportWindow& window, training_maps::TrainingMapChoice choice);
// The pasted text searched for among the found packages: its first map is chosen; an id the search found but can't
// import says why; any other id is kept as not here.
void find_workshop_link(App& app, TrainingImportWindow& window);
// Whether a change of the link field's text searches without Enter or Find: a pasted link or id of 9 or more digits.
bool searches_at_once(std::string_view text);
// Takes the import read when it came.
void poll_training_read(TrainingImportWindow& window);

// A package picked by hand (Browse… or dropped on the window): described against the scan's packages and read on
// a worker thread; once read it joins the picked packages and its first map is chosen.
void pick_training_package(App& app, TrainingImportWindow& window, const std::filesystem::path& package);
// Takes the picked package's summary when it came.
void poll_summary_read(App& app, TrainingImportWindow& window);

// Starts opening the Workshop item's page in the Steam client; a toast says why once the desktop could not.
void open_workshop_page(App& app, const std::string& id);

// "Show on": loads the plays-on map in the view; a map the view already shows or loads stays as it is.
void show_plays_on(App& app, const std::string& map);
// Whether the 3D view shows `map` with its world loaded, so that zeduvas can be checked against its floor.
bool map_shown(const App& app, const std::optional<std::string>& map);
// Checks the reading's zeduvas against the view's floor when it shows the plays-on map and no check of that map
// is kept yet.
void update_floor_check(App& app, TrainingImportWindow& window);
// Makes zeduva `index` the selected one and, when the floor check keeps it, looks from where it is thrown.
void select_zeduva(App& app, TrainingImportWindow& window, std::size_t index);
// The import as the editor takes it in: the landing spots of the map's zeduvas, the ticked ones, the set's name,
// and how its arenas and set are made once the floor under each zeduva is known.
backend::ImportResult training_import_result(training::TrainingImport import);
// What the Import button does: the import is taken into the editor (checked against the map's floor, then opened or
// saved). The number of zeduvas picked, or the error text when the choice is not complete.
base::Result<std::size_t, std::string> import_training(App& app, TrainingImportWindow& window);

// Why the zeduvas can't be checked against the map they play on: it isn't installed, or the training map doesn't
// line up with it (once the view's floor was checked); none when nothing stands in the way. While there is one the
// Import button stays disabled, so that the dialog never closes on an import that would be refused.
std::optional<std::string> plays_on_warning(const App& app, const TrainingImportWindow& window);

// The page's width in a space `available` wide: a margin of 72 left, between 320 and 680.
float training_page_width(float available);

void draw_training_import(App& app, TrainingImportWindow& window, bool& keep_open);

} // namespace editor::app
