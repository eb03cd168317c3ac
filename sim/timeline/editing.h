#pragma once
// The small timeline operations behind the editor's key panel and bot view: a track's key times, the key under the
// playhead, moving and removing keys, and the bot's state at a time (position, pitch, weapon, keys passed, the
// moving spans with their gait).
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/path.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::timeline {

// Tracks by their index in the timeline's order; any index above 11 addresses Pos.
enum class Track : std::uint8_t { Pos, Yaw, Pitch, Walk, Crouch, OnSight, Air, Alive, Health, Weapon, Fire, Throws };

enum class SpanGait : std::uint8_t { Run, Walk, Crouch };

struct GaitSpan {
    double from = 0;
    double to = 0;
    SpanGait gait = SpanGait::Run;
    bool operator==(const GaitSpan&) const = default;
};

std::vector<double> key_times(const BotTimeline& timeline, std::uint8_t track);
// The first key within half a grid step of `time`: half a frame, or half a movement tick for an untimed Pos track.
std::optional<std::size_t> key_at(const BotTimeline& timeline, std::uint8_t track, double time);
// Moves a key to `time` snapped to its grid and kept in bounds, and gives where the key now is in its track (a key
// moved onto or past its neighbours changes place); nothing changes for an index out of range, which is given back.
std::size_t move_key(BotTimeline& timeline, std::uint8_t track, std::size_t index, double time);
void remove_key(BotTimeline& timeline, std::uint8_t track, std::size_t index);
bool is_empty(const BotTimeline& timeline);
// How many Pos keys have a time at or before `time`.
std::size_t keys_reached(const BotTimeline& timeline, double time);
// Degrees: a ramp from 0 to the first key, linear between keys, the last value after the last key.
double pitch_at(const BotTimeline& timeline, double time);
std::optional<std::string> weapon_at(const BotTimeline& timeline, double time);
// The path with its schedule under the default movement context.
BotPath default_motion(const BotTimeline& timeline, const Point3& start);
Point3 position_at(const BotPath& path, double time);
// Whether the bot spends time moving into point `point`.
bool travels_to_key(const BotPath& path, std::size_t point);
std::vector<GaitSpan> gait_spans(const BotTimeline& timeline, const Point3& start);

// Whether the last key at or before `time` of a switch track is on (off before the first key).
bool switch_on(const std::vector<arena::BoolKey>& keys, double time);

} // namespace sim::timeline
