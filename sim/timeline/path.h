#pragma once
// The path a keyed bot walks: straight segments between its position keys, rounded through keys marked Smooth and
// straight into keys marked Jump, measured by arc length; whether each jump can be made; and the follow of the whole
// path through the movement model, with its waits and gait changes, by the arena's path follower.
#include "sim/jump/jump_error.h"
#include "sim/timeline/schedule.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace sim::timeline {

using Point3 = std::array<float, 3>;

enum class JumpOption : std::uint8_t { None, Jump, CrouchJump };

struct BotPath {
    // Point 0 is the start; then every position key in key order.
    std::vector<Point3> points;
    std::vector<bool> smooth;
    std::vector<JumpOption> jump_options;
    // Per segment, 25 cumulative arc lengths at the curve parameters 0, 1/24, ..., 1.
    std::vector<std::array<float, 25>> arc_tables;
    // Per point, its distance along the path.
    std::vector<double> distances;
    MotionSchedule schedule;
    bool starts_walking = false;

    // The tangent at `point`, leaving it (towards the next point) or arriving at it, for a segment of `chord` length.
    Point3 tangent(std::size_t point, bool leaving, float chord) const;
    // The cubic curve of `segment` at parameter u in [0, 1].
    Point3 curve_point(std::size_t segment, float u) const;
    Point3 point_at_distance(double distance) const;
    std::vector<double> segment_lengths() const;
};

BotPath build_path(const BotTimeline& timeline, const Point3& start);

struct NoJump {
    bool operator==(const NoJump&) const = default;
};
struct JumpWorks {
    // Distance along the segment before the take-off.
    double run_up = 0;
    bool crouch = false;
    bool operator==(const JumpWorks&) const = default;
};
using JumpResult = std::variant<NoJump, JumpWorks, sim::jump::JumpError>;

// A wait as the follower sees it: whole ticks, none under 0.1 s, at most 60 s.
double quantize_wait(double seconds, double tick);

JumpResult jump_into_key(const BotPath& path, std::size_t segment, const MovementContext& context,
    const std::vector<double>& waits, bool walk);
std::vector<JumpResult> jumps(const BotTimeline& timeline, const Point3& start, const MovementContext& context);

FollowOutcome follow_path(const BotPath& path, const MovementContext& context, const Point3& start,
    bool start_crouched, bool start_walking, const std::vector<GaitEvent>& events, const std::vector<double>& waits);

struct PositionSample {
    Point3 position {};
    bool in_air = false;
};
using PositionSampler = std::function<PositionSample(double time)>;
using GroundFunction = std::function<std::optional<float>(const Point3& point)>;

// The position on the path at a time, by the path's schedule. The path is copied into the sampler.
PositionSampler position_sampler(BotPath path);
// The same with the height from `ground` unless the timeline is timed.
PositionSampler grounded_position_sampler(BotPath path, bool timed, GroundFunction ground);

struct TrackSample {
    double time = 0;
    Point3 position {};
    std::uint8_t flag = 0;
};
// The position on a sampled track: held at its ends, blended linearly in between with the earlier sample's flag.
TrackSample track_position_at(const std::vector<TrackSample>& track, double time);

} // namespace sim::timeline
