#pragma once
// The timeline's state between frames, shared by its tracks, its transport bar, its key inspector, the world view's
// bot poses and playback: the playhead, the visible time range, the playback settings and the key in hand.
#include "tolvo-editor/views/shared/bot_view_state.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace editor::timeline_ui {

// The track value that names no track: no key selected, no key dragged.
inline constexpr std::uint8_t no_track = 255;

// A key of a bot's shown timeline: the bot's place in "Bots", the key's place in its track, and the track (0 Pos to
// 11 Throws, or `no_track`).
struct KeyRef {
    std::size_t bot = 0;
    std::size_t key = 0;
    std::uint8_t track = no_track;

    bool none() const { return track == no_track; }
    bool operator==(const KeyRef&) const = default;
};

struct TimelineView {
    double playhead = 0;  // seconds
    double view_start = 0; // seconds at the left end of the time axis, never below 0
    float zoom = 100;      // points per second, 2 to 2000
    bool playing = false;
    bool looping = false;
    double speed = 1;      // 0.1 to 4
    std::uint8_t waypoint_gait = 0; // 0 Run, 1 Walk, 2 Crouch
    KeyRef selected_key;
    KeyRef key_drag;
    double grab = 0; // seconds between the pointer and the dragged key's time
    // Where the rows were last drawn (the screen point of the names column's top-left corner): a scripted drag
    // aims at a key from it.
    float rows_x = 0;
    float rows_y = 0;
};

// Fits the time axis to a newly opened arena: with motion anywhere, the zoom shows it within the window's width
// (clamped to 2 to 120 points a second) from 0.
void fit_to_motion(TimelineView& view, double longest, float window_width);
// Zoom and view start after a zoom by `factor` about the point `anchor_x` (tracks area from `left`): the time under
// the anchor stays where it was; zoom stays within 2 and 2000, the view start at or above 0.
void zoom_about(TimelineView& view, float factor, float anchor_x, float left);
// The view start after a pan by `dx` points; never below 0.
void pan_by(TimelineView& view, float dx);

// The ruler's tick step in frames for `points_per_frame`: the first of 1, 2, 5, 10, 15, 30, 60, 120 that is at least
// 7 points wide, else 240.
int tick_step(double points_per_frame);
// The ruler's label step in seconds: the first of 0.1, 0.25, 0.5, 1, 2, 5, 10 at least 60 points wide, else 30.
double label_step(double zoom);
// The ruler's text at time `t`: "<seconds>:<frame>" at `fps` frames a second ("2:15" for 2.5 s at 30).
std::string ruler_label(double t, double fps);

} // namespace editor::timeline_ui
