#pragma once
// A keyed timeline turned into recorded frames at 32 per second: position from a sampler of the path, yaw turned
// towards the keys or the direction of travel, pitch between the pitch keys, and the crouch, air and ignore flags.
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/path.h"
#include "sim/timeline/recording.h"

#include <array>
#include <string>
#include <vector>

namespace sim::timeline {

std::vector<RecordedFrame> sample_timeline(const BotTimeline& timeline, double start_yaw, const PositionSampler& sampler);
// The frames under the default movement profile with no collision world, heights from `ground` when it finds any.
std::vector<RecordedFrame> timeline_frames(
    const BotTimeline& timeline, const Point3& start, double start_yaw, const GroundFunction& ground);
// The frames for a movement context: in a world an untimed bot moves as the follower moved it, yet reaches each key at
// its stored time.
std::vector<RecordedFrame> timeline_frames_in_world(
    const BotTimeline& timeline, const Point3& start, double start_yaw, const MovementContext& context);
// The frames of an untimed timeline in a world from what the follower made of it (its model schedule and frames, as
// compute_model_schedule_with_frames gives them): what timeline_frames_in_world makes of them.
std::vector<RecordedFrame> followed_frames(const BotTimeline& timeline, double start_yaw, const MotionSchedule& model,
    const std::vector<FollowFrame>& follower_frames);

arena::StrKey str_key(double time, std::string text);

struct TimedPoint {
    double time = 0;
    double x = 0;
    double y = 0;
    double value = 0;
};
struct TimedPointSample {
    float x = 0;
    float y = 0;
    float value = 0;
    bool operator==(const TimedPointSample&) const = default;
};
// Held at the ends, linear in between; zeros for no points. `points` are sorted by time.
TimedPointSample sample_timed_points(const std::vector<TimedPoint>& points, double time);

// The difference b - a wrapped to [-180, 180).
double short_way(double a, double b);
// Degrees wrapped to [-180, 180).
double wrap_degrees(double degrees);

} // namespace sim::timeline
