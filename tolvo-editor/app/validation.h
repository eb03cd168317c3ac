#pragma once
// The validation pass of the open arena inside the per-frame update: when the document or the loaded map changed,
// the Problems list and the object marks are rebuilt from them.
#include <chrono>
#include <cstddef>

namespace editor::app {
struct App;
}

namespace editor::validate {

// From this many objects on (bots, zones, props and the other id-carrying kinds together) the frame's checks run on
// a thread of their own: at thousands of bots they take a frame's worth of time, while a small arena's cost less than
// the hop.
inline constexpr std::size_t least_objects_checked_behind = 256;

// Rebuilds the Problems list and the object marks from the open arena, the timeline issues, the last in-game path
// check and, while a map with collision data is loaded, its probe.
void run(app::App& app);

// Runs the pass when the list doesn't belong to the current (revision, map state); while the editor is busy with a
// drag, at most once per quarter second. Checks still under way behind the frames are waited for first, so the list
// is the current one when it returns (unless a drag holds it back).
void run_if_stale(app::App& app, std::chrono::steady_clock::time_point now);

// Once a frame: as run_if_stale, but a big arena recorded as it stands is checked on a thread of its own, from the
// history's snapshot of it. The list stays as it was until the checks come back, in a later frame (the app's wake
// brings one); checks made for a revision that has since moved are dropped and asked again.
void check_in_frame(app::App& app, std::chrono::steady_clock::time_point now);

// Takes what the checks behind the frames found when they are done, without waiting for them. A frame does it first,
// so that all it does after (a scripted step, the player's input, the list drawn) has the list they made while the
// frame before was drawn, and no frame is spent only on taking it.
void take_checks_done(app::App& app, std::chrono::steady_clock::time_point now);

// Whether checks are under way behind the frames.
bool checking_behind(const app::App& app);

} // namespace editor::validate
