#pragma once
// A bot variant's keyed motion as the simulation and the editor's key tools hold it: twelve key tracks with the
// timeline's settings, its unknown members and a mask of the members the JSON had, so that writing it back adds or
// loses nothing the author did not touch.
#include "arena-format/timeline.h"
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sim::timeline {

// The members a timeline's JSON had (present and not null), one bit each.
enum class TimelineMember : std::uint16_t {
    Fps = 1 << 0,
    Hold = 1 << 1,
    Pos = 1 << 2,
    Yaw = 1 << 3,
    Pitch = 1 << 4,
    Walk = 1 << 5,
    Crouch = 1 << 6,
    OnSight = 1 << 7,
    Timed = 1 << 8,
    Air = 1 << 9,
    Alive = 1 << 10,
    Health = 1 << 11,
    Weapon = 1 << 12,
    Fire = 1 << 13,
    Throws = 1 << 14,
};

struct TimelinePresence {
    std::uint16_t bits = 0;

    bool has(TimelineMember member) const { return (bits & static_cast<std::uint16_t>(member)) != 0; }
    void set(TimelineMember member) { bits |= static_cast<std::uint16_t>(member); }
    bool operator==(const TimelinePresence&) const = default;
};

// Copying a timeline gives an independent clone.
struct BotTimeline {
    std::vector<arena::PosKey> pos;
    std::vector<arena::YawKey> yaw;
    std::vector<arena::NumKey> pitch;
    std::vector<arena::BoolKey> walk;
    std::vector<arena::BoolKey> crouch;
    std::vector<arena::OnSightKey> on_sight;
    std::vector<arena::BoolKey> air;
    std::vector<arena::BoolKey> alive;
    std::vector<arena::NumKey> health;
    std::vector<arena::StrKey> weapon;
    std::vector<arena::EvKey> fire;
    std::vector<arena::ThrowKey> throws;
    arena::KeptMembers extra_members;
    // Seconds the timeline runs on after its last key.
    double hold = 0;
    std::uint32_t fps = 30;
    TimelinePresence presence;
    // The key times are used as written: the timeline plays like a recording.
    bool timed = false;
    bool operator==(const BotTimeline&) const = default;
};

// The variant's "Timeline" read into a timeline; none when it is missing, null or does not read (not an object, a
// member or key of the wrong type, a key without a required member, "Fps" not an integer from 0 to 4294967295).
// The variant is left as it was.
std::optional<BotTimeline> bot_timeline_from_json(const base::json::Value& variant);
// An empty timeline at 30 frames per second with no members marked present.
BotTimeline new_timeline();
// Sorts Yaw to Throws by key time, stably, in the IEEE total order; Pos too when the timeline is timed (otherwise
// its order is the path's).
void sort_tracks(BotTimeline& timeline);
// The timeline's JSON object: each member in its fixed order when it differs from its default or was present when
// read, the unknown members after them.
base::json::Value timeline_to_json(const BotTimeline& timeline);

} // namespace sim::timeline
