/*
 * Turns a timeline into recorded frames, 32 for each second. The ways in differ in how they obtain
 * positions: a scheduled path put on the ground, a scheduled path under a movement context, or a
 * follower's run warped to the key times. Each hands a position sampler to the same loop, which
 * asks it for the place at each frame and adds yaw, pitch and the switches from the key tracks.
 * The remaining functions are small helpers for angles, text keys and timed points.
 */
#include "sim/timeline/frames.h"

#include "sim/follow/follow.h"
#include "sim/timeline/editing.h"
#include "sim/timeline/sampling.h"
#include "arena-format/v3_ops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace sim::timeline;

// One 32nd of a second, which a double holds exactly, so frame times do not drift. The frame count
// below multiplies by 32 and has to change together with this.
constexpr double frame_step = 0.03125;
// Added to a frame's time in comparisons, so a key that rounding put a hair after the frame still
// counts on it.
constexpr double margin = 0.000000001;

template <typename Key>
const Key* last_at(const std::vector<Key>& keys, double time)
{
    const Key* found = nullptr;
    for (const auto& key : keys) {
        if (key.t <= time)
            found = &key;
    }
    return found;
}

double timeline_length(const BotTimeline& timeline)
{
    // The latest key of any track sets the length, whatever the order of the keys, and a positive
    // hold is added after it. Without keys, a hold of 2 alone gives 2 seconds.
    double length = 0;
    auto over = [&](const auto& keys) {
        for (const auto& key : keys)
            length = std::max(length, key.t);
    };
    over(timeline.pos);
    over(timeline.yaw);
    over(timeline.pitch);
    over(timeline.walk);
    over(timeline.crouch);
    over(timeline.on_sight);
    over(timeline.air);
    over(timeline.alive);
    over(timeline.health);
    over(timeline.weapon);
    over(timeline.fire);
    over(timeline.throws);
    if (timeline.hold > 0)
        length += timeline.hold;
    return length;
}

// The yaw a timed timeline has at `t`: a chain of short-way steps through the keys, interpolated.
double timed_yaw(const std::vector<arena::YawKey>& keys, double start, double t)
{
    double previous = start;
    double previous_time = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The chain is not wrapped: from 350 to a key of 10 the short way is +20, so the next
        // value is 370 and the halfway point 360. Interpolating between 350 and 10 directly would
        // swing through 180.
        double next = previous + short_way(previous, keys[i].v);
        if (t < keys[i].t) {
            double span = keys[i].t - previous_time;
            double f = i == 0 ? (keys[0].t <= 0 ? 1.0 : t / keys[0].t) : (span == 0 ? 1.0 : (t - previous_time) / span);
            f = std::clamp(f, 0.0, 1.0);
            return previous + (next - previous) * f;
        }
        previous = next;
        previous_time = keys[i].t;
    }
    // Holds the last key's yaw after the end, and gives the start yaw when there are no keys.
    return previous;
}

} // namespace

double sim::timeline::short_way(double a, double b)
{
    // The remainder keeps the sign of its input, hence the added 360 below. From 350 to 10 it is
    // -160, then 200, and the result is 20. Results run from -180 up to but not including 180, so
    // a half turn comes out as -180.
    double d = std::fmod(b - a + 180, 360.0);
    if (d < 0)
        d += 360;
    return d - 180;
}

double sim::timeline::wrap_degrees(double degrees)
{
    // Same range as above: 270 becomes -90, and 180 becomes -180.
    return short_way(0, degrees);
}

std::vector<RecordedFrame> sim::timeline::sample_timeline(
    const BotTimeline& timeline, double start_yaw, const PositionSampler& sampler)
{
    // Nothing plays a motion past the planner's limit, and a key or Hold far beyond it would ask for more frames
    // than memory holds.
    double length = std::min(timeline_length(timeline), sim::follow::follow_time_limit);
    // The extra one is the frame at time 0: a length of 1 second gives 33 frames, an empty
    // timeline a single one.
    double count = std::floor(length * 32) + 1;
    std::size_t frames = count > 0 && std::isfinite(count) ? static_cast<std::size_t>(count) : 1;
    const auto& yaws = timeline.yaw;
    bool turning = !timeline.timed && !yaws.empty();
    double yaw = start_yaw;
    if (turning) {
        // Keys at the very start apply in full before the first frame, so the bot begins facing
        // that way and does not turn to it at the limited rate.
        for (const auto& key : yaws) {
            if (key.t <= margin)
                yaw += short_way(yaw, key.v);
        }
    }
    std::vector<RecordedFrame> out;
    out.reserve(frames);
    for (std::size_t j = 0; j < frames; ++j) {
        double t = static_cast<double>(j) * frame_step;
        PositionSample here = sampler(t);
        if (yaws.empty()) {
            // Without yaw keys the bot faces where it will be 0.12 seconds later. Within 1 unit it
            // counts as standing and keeps its yaw. A turn is limited to 22.5 degrees a frame, so
            // a half turn takes 8 frames.
            PositionSample ahead = sampler(t + 0.12);
            double dx = static_cast<double>(ahead.position[0]) - here.position[0];
            double dy = static_cast<double>(ahead.position[1]) - here.position[1];
            if (std::sqrt(dx * dx + dy * dy) > 1) {
                double wanted = std::atan2(dy, dx) * 180 / std::numbers::pi;
                yaw += std::clamp(short_way(yaw, wanted), -22.5, 22.5);
            }
        } else if (turning) {
            // The target is chained anew from the start yaw through the keys reached so far, while
            // the yaw itself follows by at most 11.25 degrees a frame. A key 90 degrees away is
            // thus reached in 8 frames.
            double wanted = start_yaw;
            for (const auto& key : yaws) {
                if (key.t <= t + margin)
                    wanted += short_way(wanted, key.v);
            }
            yaw += std::clamp(short_way(yaw, wanted), -11.25, 11.25);
        } else {
            // A timed timeline has no turn limit: the yaw is read straight from its keys.
            yaw = timed_yaw(yaws, start_yaw, t);
        }
        RecordedFrame frame;
        frame.x = here.position[0];
        frame.y = here.position[1];
        frame.z = here.position[2];
        // The running yaw stays unwrapped between frames; only the stored value is brought into
        // range.
        frame.yaw = static_cast<float>(wrap_degrees(yaw));
        frame.pitch = static_cast<float>(pitch_at(timeline, t));
        const auto* crouch = last_at(timeline.crouch, t + margin);
        frame.d = crouch && crouch->v;
        const auto* air = last_at(timeline.air, t + margin);
        // Either source is enough: the sampler's own motion or the Air track.
        frame.a = here.in_air || (air && air->v);
        const auto* sight = last_at(timeline.on_sight, t + margin);
        frame.i = sight && sight->v == arena::OnSightMode::Ignore;
        const auto* walk = last_at(timeline.walk, t + margin);
        frame.walk = walk && walk->v;
        out.push_back(frame);
    }
    return out;
}

std::vector<RecordedFrame> sim::timeline::timeline_frames(
    const BotTimeline& timeline, const Point3& start, double start_yaw, const GroundFunction& ground)
{
    BotPath path = build_path(timeline, start);
    path.schedule = schedule(timeline, path, start, default_context());
    // The sampler takes the path over, so the schedule has to be in it before this call.
    return sample_timeline(timeline, start_yaw, grounded_position_sampler(std::move(path), timeline.timed, ground));
}

std::vector<RecordedFrame> sim::timeline::timeline_frames_in_world(
    const BotTimeline& timeline, const Point3& start, double start_yaw, const MovementContext& context)
{
    BotPath path = build_path(timeline, start);
    // The follower is used only for an untimed path with keys in a given world; otherwise the
    // schedule alone places the bot.
    if (!context.world || timeline.timed || timeline.pos.empty()) {
        path.schedule = schedule(timeline, path, start, context);
        return sample_timeline(timeline, start_yaw, position_sampler(std::move(path)));
    }
    auto [model, follower_frames] = compute_model_schedule_with_frames(timeline, path, start, context);
    return followed_frames(timeline, start_yaw, model, follower_frames);
}

std::vector<RecordedFrame> sim::timeline::followed_frames(const BotTimeline& timeline, double start_yaw,
    const MotionSchedule& model, const std::vector<FollowFrame>& follower_frames)
{
    // One time for each Pos key in route order, which the warp sets against the model's schedule.
    std::vector<double> key_times;
    for (const auto& key : timeline.pos)
        key_times.push_back(key.t);
    TimeWarp warp = TimeWarp::to_key_times(model, key_times);
    // A key's flag says the bot stands on the ground; warping turns it into the in-air flag the sampler wants.
    std::vector<MotionKey> keys;
    keys.reserve(follower_frames.size());
    for (const auto& frame : follower_frames)
        keys.push_back(MotionKey { frame.time, frame.position, static_cast<std::uint8_t>(frame.in_air ? 0 : 1) });
    std::vector<TrackSample> track;
    track.reserve(keys.size());
    for (const WarpedKey& key : warp_keys(keys, warp))
        track.push_back(TrackSample { key.t, { key.x, key.y, key.z }, key.flag });
    // The track is moved into the sampler, which then owns it and does not depend on the locals
    // here.
    PositionSampler sampler = [track = std::move(track)](double t) {
        TrackSample sample = track_position_at(track, t);
        return PositionSample { sample.position, sample.flag != 0 };
    };
    return sample_timeline(timeline, start_yaw, sampler);
}

arena::StrKey sim::timeline::str_key(double time, std::string text)
{
    arena::StrKey key;
    key.t = time;
    key.v = std::move(text);
    return key;
}

TimedPointSample sim::timeline::sample_timed_points(const std::vector<TimedPoint>& points, double t)
{
    // Without points the result is a default sample. Otherwise times before the first or after the
    // last point give that point's values, with nothing extrapolated.
    if (points.empty())
        return {};
    auto as_sample = [](const TimedPoint& p) {
        return TimedPointSample { static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.value) };
    };
    // Finds the first point after the time, which needs the points sorted by time. At a point's
    // exact time, that point is the left end of the stretch and its values come out unchanged.
    auto it = std::upper_bound(
        points.begin(), points.end(), t, [](double time, const TimedPoint& p) { return time < p.time; });
    if (it == points.begin())
        return as_sample(points.front());
    if (it == points.end())
        return as_sample(points.back());
    const TimedPoint& a = *(it - 1);
    const TimedPoint& b = *it;
    // Between a value of 10 at 1 second and 20 at 3 seconds, the time 1.5 gives a fraction of 0.25
    // and a value of 12.5.
    double f = b.time <= a.time ? 1.0 : (t - a.time) / (b.time - a.time);
    return TimedPointSample { static_cast<float>(a.x + (b.x - a.x) * f), static_cast<float>(a.y + (b.y - a.y) * f),
        static_cast<float>(a.value + (b.value - a.value) * f) };
}
