#pragma once
// The body of the timeline panel at the bottom of the window: the transport bar, the selected bot's header with its
// grid and hold, its variants with their shares, the note of a recipe or recording, the key inspector (or a hint),
// and the track rows in their scroll area. Playback is advanced here too, every frame, whether the panel is open or
// not, so a bot played from the view moves.
#include "tolvo-editor/views/dock/frame_state.h"
#include "base/json/value.h"

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

namespace editor::app {
struct App;
}

namespace editor::timeline_ui {

// The share in percent of each variant: its numeric "Weight" floored at 0, 1 without one; 0 for all when they sum
// to nothing.
std::vector<double> variant_shares(std::span<const base::json::Value> variants);

// Moves the playhead on by the time since the last frame while playing.
void frame_playback(app::App& app, std::chrono::steady_clock::time_point now);

// The panel body, in the current window.
void show_timeline_area(app::App& app);
// The timeline panel across the bottom of `area` (its height from the settings, dragged at its top edge) while the
// timeline is open; gives what is left of the area for the view.
dock::Rect timeline_panel(app::App& app, dock::Rect area);

} // namespace editor::timeline_ui
