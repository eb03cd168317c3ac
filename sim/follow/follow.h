#pragma once
// The path follower: drives a simulated player along a measured path the way a person at the keyboard would,
// through a plan of legs (a wait, then a move that may jump and may have to come to rest at its end) with crouch and
// walk switches, tick by tick through the movement step, living with the game's input latency. A leg that cannot
// be completed is given up and reported, and the bot is put on the leg's end so that the plan goes on.
#include "sim/follow/inputs.h"
#include "sim/follow/measured_path.h"
#include "arena-format/movement/step.h"
#include "arena-format/values.h"

#include <cstddef>
#include <variant>
#include <vector>

namespace sim::follow {

// The longest a follow call runs, seconds from its start; the final settling may add 2 s.
inline constexpr double follow_time_limit = 300;

enum class LegJump {
    // Jump at `jump_at`.
    jump,
    // Jump at `jump_at` and hold the crouch key from then on.
    crouch_jump,
    none,
};

struct Leg {
    // The move lasts `move_time` seconds: the bot steers that long and then brakes to a stand wherever it is.
    bool timed = false;
    double move_time = 0;
    // The path distance at which to jump.
    double jump_at = 0;
    LegJump jump = LegJump::none;
    // The path distance at which the move ends.
    double end = 0;
    // Seconds to wait before the move (0 to 60).
    double wait = 0;
    // The bot must come to rest at `end`.
    bool stop = false;
};

enum class SwitchKind {
    // `at` seconds into the wait of leg `leg` (at most that wait).
    wait_delay,
    // When, during the move of leg `leg`, the progress reaches the path distance `at`.
    distance,
    // At the absolute time `at`.
    time,
};

enum class Toggle { off, on, unchanged };

// A crouch and walk change of the plan.
struct Switch {
    SwitchKind kind = SwitchKind::time;
    std::size_t leg = 0;
    double at = 0;
    Toggle crouch = Toggle::unchanged;
    Toggle walk = Toggle::unchanged;
};

struct Plan {
    std::vector<Leg> legs;
    // The crouch and walk switches at the start.
    bool crouch = false;
    bool walk = false;
    std::vector<Switch> switches;
    // Seconds to wait after the last leg (0 to 60).
    double final_wait = 0;
};

struct TickRecord {
    // Seconds, after the tick.
    double time = 0;
    // The path distance the bot has reached.
    double progress = 0;
    arena::movement::PlayerState state;
    // The input pressed on this tick (it acts later).
    MoveInput input;
};

// The time limit ended a leg or stopped the plan.
struct TimeUp {
    std::size_t leg = 0;
    double time = 0;
    bool operator==(const TimeUp&) const = default;
};

// A leg made no progress and was given up with the bot at `position`.
struct Stuck {
    std::size_t leg = 0;
    arena::V3 position;
    double time = 0;
    bool operator==(const Stuck&) const = default;
};

using FollowProblem = std::variant<TimeUp, Stuck>;

struct FollowResult {
    std::vector<TickRecord> ticks;
    // Per leg, when its move started and when it ended.
    std::vector<double> move_starts;
    std::vector<double> leg_ends;
    // Per switch, when it took effect (the final time for a switch that never fired).
    std::vector<double> switch_times;
    std::vector<FollowProblem> problems;
};

// The state of one follow call.
struct FollowContext {
    const MovementParameters& params;
    const arena::movement::World& world;
    const MeasuredPath& path;
    const Plan& plan;
    const AimProvider& aim;
    InputDelay& delay;
    FollowResult result {};
    double now = 0;
    double limit = 0;
    double progress = 0;
    bool crouch = false;
    bool walk = false;
    arena::V3 last_direction { 1, 0, 0 };
    // The current leg; the number of legs once they are done.
    std::size_t leg = 0;
    // Per leg reached, when its wait began.
    std::vector<double> leg_begins {};
    bool wait_over = false;
    std::vector<bool> fired {};
};

// Fires the plan's switches that are due now, setting the crouch and walk switches and recording when each took
// effect.
void apply_switches(FollowContext& context);

// Runs `plan` from `start` at `start_time` (seconds) along `path`, continuing the caller's input latency line, which
// it leaves holding the last pressed inputs. The plan ends after its legs and final wait, or at start_time + 300 s
// with a time-up problem. An empty latency line, or a switch naming a leg beyond the plan, is a programming error
// and stops the process.
FollowResult follow(const MovementParameters& params, const arena::movement::World& world, const MeasuredPath& path,
    const Plan& plan, const arena::movement::PlayerState& start, double start_time, const AimProvider& aim,
    InputDelay& delay);

// follow with a fresh latency line of the movement parameters' latency, looking where `aim` says for +x.
FollowResult follow_fresh(const MovementParameters& params, const arena::movement::World& world, const MeasuredPath& path,
    const Plan& plan, const arena::movement::PlayerState& start, double start_time, const AimProvider& aim);

// The angle of the direction (x, y), degrees counter-clockwise from +x.
double yaw_degrees(double x, double y);

} // namespace sim::follow
