#pragma once
// What the motion plan produces: the bot's movement state, keys, view and flags for every tick of its motion, and
// the options under which a bot variant's motion is planned.
#include "sim/follow/follow_path.h"
#include "arena-format/movement/step.h"
#include "arena-format/values.h"

#include <cstdint>
#include <vector>

namespace sim::plan {

// How recorded frames are played.
enum class FramesMode : std::uint8_t {
    // The frames as recorded, interpolated per tick.
    Replay,
    // The recorded inputs stepped through the movement model in the world, for as long as they stay on the
    // recording.
    SimulateInWorld,
    // The recorded inputs stepped on the recording's own heights, for a bot without a world.
    SimulateOnRecording,
};

struct PlanOptions {
    // How far the caller moved this bot variant from its authored position.
    arena::V3 offset;
    // The factor on the weapon's top speed; the caller applies it to the first weapon, Weapon steps here.
    double speed_scale = 1;
    FramesMode frames_mode = FramesMode::Replay;
};

struct PlanTick {
    // Seconds from the start of the motion, after the tick.
    double time = 0;
    // The distance along the current follow path; 0 for ticks the follower did not make.
    double path_distance = 0;
    arena::movement::PlayerState state;
    // The keys pressed on the tick, before the input latency.
    arena::movement::MoveInput input;
    bool operator==(const PlanTick&) const = default;
};

// Per tick (tick 0 is the start at time 0): the tick, the view yaw and pitch (degrees, pitch positive down), the
// crouch flag and whether the bot ignores the player on sight; then the follower's events in order.
struct PlanTrack {
    std::vector<PlanTick> ticks;
    std::vector<double> yaws;
    std::vector<bool> crouched;
    std::vector<bool> ignoring;
    std::vector<double> pitches;
    std::vector<follow::FollowEvent> events;
    bool operator==(const PlanTrack&) const = default;
};

} // namespace sim::plan
