#pragma once
// When a keyed bot is where along its path: the arrival and departure time at every key, the distance of every key
// along the path and a (time, distance) profile between them, either read from the stored key times or simulated
// through the movement model and then warped so that every key is reached at its stored time.
#include "sim/timeline/bot_timeline.h"
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"
#include "arena-format/values.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace sim::timeline {

struct BotPath;

// The collision world of a loaded map as the compile and the timeline evaluation see it: the movement hull's sweep.
using HullWorld = arena::movement::World;
using MovementProfile = arena::movement::MovementParameters;

// What a model schedule is computed with. A null world means no collision (the bot runs on flat ground).
struct MovementContext {
    const HullWorld* world = nullptr;
    MovementProfile profile;
};

// The profile of "weapon_ak47", built once per thread.
const MovementProfile& default_profile();
// No world, the default profile.
MovementContext default_context();

// The path follower ran past its time limit while heading for key `key` (counted from 0 over segments).
struct CutIncident {
    std::size_t key = 0;
    double time = 0;
    bool operator==(const CutIncident&) const = default;
};

// The bot made no progress on the way to key `key` and was put there.
struct StuckIncident {
    std::size_t key = 0;
    arena::V3 position;
    double time = 0;
    bool operator==(const StuckIncident&) const = default;
};

using Incident = std::variant<CutIncident, StuckIncident>;

struct MotionSchedule {
    // Per point: when the bot reaches it; entry 0 is 0.
    std::vector<double> arrivals { 0 };
    // Per segment: when the bot leaves its first point.
    std::vector<double> departures;
    // Per point: its distance along the path.
    std::vector<double> key_distances { 0 };
    // (time, distance) pairs, times never decreasing; linear in between.
    std::vector<std::pair<double, double>> profile { { 0, 0 } };
    std::vector<Incident> incidents;
    bool operator==(const MotionSchedule&) const = default;
};

// The place of a moment on a schedule.
struct Waiting {
    std::size_t point = 0;
    double seconds = 0;
    bool operator==(const Waiting&) const = default;
};
struct Moving {
    std::size_t segment = 0;
    double fraction = 0;
    bool operator==(const Moving&) const = default;
};
struct AfterEnd {
    double seconds = 0;
    bool operator==(const AfterEnd&) const = default;
};
using PathAnchor = std::variant<Waiting, Moving, AfterEnd>;

// Orders anchors along the path: by point or segment, AfterEnd last, Waiting before Moving at one index, then by
// seconds or fraction.
bool anchor_before(const PathAnchor& a, const PathAnchor& b);

// The distance along the path at `time`.
double profile_distance(const std::vector<std::pair<double, double>>& profile, double time);
PathAnchor locate(const MotionSchedule& schedule, double time);

// Maps the times of a model schedule to the times the stored keys ask for.
struct TimeWarp {
    std::vector<double> model { 0 };
    std::vector<double> warped { 0 };

    static TimeWarp to_key_times(const MotionSchedule& model_schedule, const std::vector<double>& key_times);
    double apply(double time) const;
};

// A change of gait during the follow: at an absolute time, `seconds` after the arrival at a point, or at a distance
// along the path.
struct GaitEvent {
    enum class Place { time, after_arrival, distance };
    Place place = Place::time;
    double at = 0;
    std::size_t point = 0;
    std::optional<bool> walk;
    std::optional<bool> crouch;
};

// One simulated tick of the follower as the timeline code uses it.
struct FollowFrame {
    double time = 0;
    double distance = 0;
    arena::V3 position;
    bool in_air = false;
};

struct FollowOutcome {
    std::vector<double> arrivals;
    std::vector<double> departures;
    std::vector<FollowFrame> frames;
    // Per gait event, in the order given, when it took effect.
    std::vector<double> event_times;
    std::vector<Incident> incidents;
};

// Seconds rounded to a millionth.
double round_micro(double seconds);

MotionSchedule schedule_from_follow(const FollowOutcome& follow, const std::vector<double>& segment_lengths);
// The schedule of the stored key times of a timed timeline.
MotionSchedule stored_schedule(const BotTimeline& timeline, const BotPath& path);
// The model schedule and the follower's simulated frames, uncached.
std::pair<MotionSchedule, std::vector<FollowFrame>> compute_model_schedule_with_frames(
    const BotTimeline& timeline, const BotPath& path, const std::array<float, 3>& start, const MovementContext& context);
MotionSchedule compute_model_schedule(
    const BotTimeline& timeline, const BotPath& path, const std::array<float, 3>& start, const MovementContext& context);
// The model schedule behind a per-thread cache of 16 entries; requests with a world are never cached.
MotionSchedule model_schedule(
    const BotTimeline& timeline, const BotPath& path, const std::array<float, 3>& start, const MovementContext& context);
// How many model schedules this thread has simulated (cache misses and uncached requests).
std::size_t model_schedules_computed();
// The model schedule of an untimed timeline warped to its stored key times.
MotionSchedule warped_schedule(const MotionSchedule& model, const BotTimeline& timeline);
// The schedule of a timeline: stored times when timed, else the model schedule warped to the stored key times.
MotionSchedule schedule(
    const BotTimeline& timeline, const BotPath& path, const std::array<float, 3>& start, const MovementContext& context);

// The start gait of a key track: the value of the last leading key at most 1e-9 s, when the first key is there.
bool starts_on(const std::vector<arena::BoolKey>& keys);

} // namespace sim::timeline
