#pragma once
// The validation pass of the open arena inside the per-frame update: when the document or the loaded map changed,
// the Problems list and the object marks are rebuilt from them.
#include <chrono>

namespace editor::app {
struct App;
}

namespace editor::validate {

// Rebuilds the Problems list and the object marks from the open arena, the timeline issues, the last in-game path
// check and, while a map with collision data is loaded, its probe.
void run(app::App& app);

// Once a frame: runs the pass when the list doesn't belong to the current (revision, map state); while the editor
// is busy with a drag, at most once per quarter second.
void run_if_stale(app::App& app, std::chrono::steady_clock::time_point now);

} // namespace editor::validate
