#pragma once
// The timeline's state between frames, shared by its tracks, its transport bar, its key inspector, the world view's
// bot poses, the variant operations and playback: the playhead, the visible time range, the playback settings and
// the key in hand.
#include <cstddef>
#include <cstdint>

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
};

} // namespace editor::timeline_ui
