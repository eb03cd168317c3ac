#pragma once
// The timeline's transport bar and playback: to the start, to the previous or next key of the selected bot, play and
// pause, to the end, the frame field, looping, the speed, the waypoints' gait and tool, and the close button; and the
// playhead's advance each frame and its steps by frames from the arrow keys.
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/views/botview/bot_view.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace editor::timeline_ui {

struct TimelineView;
struct TimelineInputs;

// Every key time of the selected bot's shown timeline, sorted; empty without one.
std::vector<double> selected_key_times(const botview::Motions& motions, std::optional<std::size_t> bot);
// The latest key time below the playhead (1e-6 margin), 0 when there is none.
double previous_key(const std::vector<double>& times, double playhead);
// The earliest key time above the playhead (1e-6 margin); the playhead itself when there is none.
double next_key(const std::vector<double>& times, double playhead);
// Play / pause: a stopped playhead at the end starts again from 0.
void toggle_play(TimelineView& view, double end);
// Moves a playing playhead on by `dt` seconds (at most 0.25) times the speed; past `end` it wraps when looping and
// the end is above 0, else it stops at the end.
void advance_playback(TimelineView& view, double dt, double end);
// The playhead moved by `frames` frames of `fps` (at least 1), never below 0; playback stops.
void step_frames(TimelineView& view, int frames, double fps);

// The key grid of the selected bot's shown timeline (at least 1), else 30.
double selected_fps(const botview::Motions& motions, const Selection& selection);

void transport_bar(TimelineInputs& in, std::optional<std::size_t> bot, double end, double fps);

} // namespace editor::timeline_ui
