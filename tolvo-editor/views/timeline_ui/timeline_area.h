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

namespace editor::timeline_ui {

struct TimelineInputs;

// The share in percent of each variant: its numeric "Weight" floored at 0, 1 without one; 0 for all when they sum
// to nothing.
std::vector<double> variant_shares(std::span<const base::json::Value> variants);

// Moves the playhead on by the time since the last frame (none before the first) while playing.
void frame_playback(TimelineInputs& in, std::chrono::steady_clock::time_point last_frame,
                    std::chrono::steady_clock::time_point now);

// The panel body, in the current window.
void show_timeline_area(TimelineInputs& in);
// The timeline panel across the bottom of `area` (its height from the settings, dragged at its top edge) while the
// timeline is open; gives what is left of the area for the view.
dock::Rect timeline_panel(TimelineInputs& in, dock::Rect area);

} // namespace editor::timeline_ui
