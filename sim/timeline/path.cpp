/*
 * Measures a curve through a bot's position keys by arc length and runs it through the movement
 * model. build_path sets the points, smooth flags and jump options first, because the tangents
 * look at neighbouring points, and only then fills the tables that point_at_distance uses to turn
 * a distance back into a position. follow_path expresses legs, jumps and gait changes in those
 * same distances, hands them to the follower and translates its result. build_path leaves the
 * schedule at its default, so it has to be set before a path goes into one of the samplers.
 */
#include "sim/timeline/path.h"

#include "sim/follow/follow.h"
#include "sim/jump/jump.h"
#include "sim/timeline/sampling.h"
#include "arena-format/movement/model.h"
#include "arena-format/v3_ops.h"

#include <algorithm>
#include <cmath>

namespace {

// Farther than the fastest gait covers in the planner's 300 s.
constexpr double followed_reach = 262144;

using namespace sim::timeline;
using arena::V3;
namespace follow = sim::follow;
namespace movement = arena::movement;

Point3 sub(const Point3& a, const Point3& b)
{
    return { a[0] - b[0], a[1] - b[1], a[2] - b[2] };
}

float norm(const Point3& a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

V3 to_v3(const Point3& p)
{
    return { p[0], p[1], p[2] };
}

Point3 to_point(const V3& v)
{
    return { static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z) };
}

// In seconds. A wait shorter than this counts as none, and the bot runs through the key without
// stopping.
constexpr double min_wait = 0.1;

} // namespace

// The fallback is the plain difference to the neighbouring point. When both ends of a segment use
// it, the cubic reduces to a straight line run at even speed in u. A smooth point has the same
// tangent direction on both of its sides, but the length is scaled to the chord of the segment
// being drawn.
Point3 sim::timeline::BotPath::tangent(std::size_t p, bool leaving, float chord) const
{
    std::size_t last = points.size() - 1;
    Point3 fallback = leaving ? sub(points[std::min(p + 1, last)], points[p]) : sub(points[p], points[p == 0 ? 0 : p - 1]);
    // A segment that ends in a jump has to be straight along its whole length, so the leaving end
    // looks at the next point's option and the arriving end, below, at its own.
    if (leaving && p + 1 <= last && jump_options[p + 1] != JumpOption::None)
        return fallback;
    if (!leaving && jump_options[p] != JumpOption::None)
        return fallback;
    // Rounding needs a neighbour on both sides, so the first and last points never get it. For
    // points (0,0,0), (10,0,0), (10,10,0) the middle one has s = 20 and, with a chord of 10, the
    // tangent (5,5,0). Points that practically coincide skip the division and take the fallback.
    if (p > 0 && smooth[p] && p + 1 <= last) {
        float s = norm(sub(points[p + 1], points[p])) + norm(sub(points[p], points[p - 1]));
        if (s >= 0.001f) {
            Point3 across = sub(points[p + 1], points[p - 1]);
            return { across[0] * chord / s, across[1] * chord / s, across[2] * chord / s };
        }
    }
    return fallback;
}

// A cubic Hermite blend of the two end points and their tangents; k + 1 must be a valid point. At
// u = 0 the weights leave exactly a and at u = 1 exactly b, so neighbouring segments meet at the
// keys whatever their tangents are.
Point3 sim::timeline::BotPath::curve_point(std::size_t k, float u) const
{
    const Point3& a = points[k];
    const Point3& b = points[k + 1];
    float chord = norm(sub(b, a));
    Point3 t0 = tangent(k, true, chord);
    Point3 t1 = tangent(k + 1, false, chord);
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1;
    float h10 = u3 - 2 * u2 + u;
    float h01 = 3 * u2 - 2 * u3;
    float h11 = u3 - u2;
    Point3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = h00 * a[i] + h10 * t0[i] + h01 * b[i] + h11 * t1[i];
    return out;
}

// Inverts the arc tables: finds the segment, then the table interval, then the curve parameter.
// Distances outside the path are held at its ends, and a path without points gives the origin.
Point3 sim::timeline::BotPath::point_at_distance(double d) const
{
    if (points.empty())
        return {};
    if (d <= 0 || points.size() == 1)
        return points.front();
    if (d >= distances.back())
        return points.back();
    // The first point strictly beyond d ends the segment, so a distance that falls on a key
    // belongs to the segment leaving it and segments of no length are passed over. With distances
    // 0, 10, 10, 30 and d = 10 this gives k = 2.
    std::size_t k = static_cast<std::size_t>(std::upper_bound(distances.begin(), distances.end(), d) - distances.begin());
    k = std::min(k == 0 ? 0 : k - 1, arc_tables.size() - 1);
    const auto& table = arc_tables[k];
    if (table[24] < 1e-4f)
        return points[k + 1];
    double r = d - distances[k];
    std::size_t i = static_cast<std::size_t>(std::lower_bound(table.begin(), table.end(), r) - table.begin());
    // The lower bound of 1 keeps i - 1 valid when r is 0, and the upper one catches an r that
    // rounding put past the table's end. If table[6] = 10, table[7] = 14 and r = 11, then i = 7, f
    // = 0.25 and u = 6.25 / 24.
    i = std::clamp<std::size_t>(i, 1, 24);
    double f = table[i - 1] < table[i] ? (r - table[i - 1]) / (table[i] - table[i - 1]) : 0.0;
    double u = std::clamp((static_cast<double>(i) - 1 + f) / 24, 0.0, 1.0);
    return curve_point(k, static_cast<float>(u));
}

std::vector<double> sim::timeline::BotPath::segment_lengths() const
{
    std::vector<double> out;
    for (std::size_t k = 0; k + 1 < distances.size(); ++k)
        out.push_back(distances[k + 1] - distances[k]);
    return out;
}

// The last key at time 0 or earlier decides, which relies on keys sorted by time. Keys off at 0,
// on at 0 and off at 2 give true; without a key at the start the answer is false.
bool sim::timeline::starts_on(const std::vector<arena::BoolKey>& keys)
{
    bool on = false;
    if (keys.empty() || keys.front().t > 1e-9)
        return false;
    for (const auto& key : keys) {
        if (key.t > 1e-9)
            break;
        on = key.v;
    }
    return on;
}

BotPath sim::timeline::build_path(const BotTimeline& timeline, const Point3& start)
{
    BotPath path;
    path.points.push_back(start);
    path.smooth.push_back(false);
    path.jump_options.push_back(JumpOption::None);
    for (const auto& key : timeline.pos) {
        path.points.push_back(to_point(key.v));
        path.smooth.push_back(key.smooth.value_or(false));
        JumpOption option = JumpOption::None;
        // Jump marks count only in an untimed timeline. In a timed one the option stays None, so
        // such a key does not force its segment straight either.
        if (key.jump.value_or(false) && !timeline.timed)
            option = key.crouch_jump.value_or(false) ? JumpOption::CrouchJump : JumpOption::Jump;
        path.jump_options.push_back(option);
    }
    path.distances.push_back(0);
    for (std::size_t k = 0; k + 1 < path.points.size(); ++k) {
        // Entry 0 stays 0 and the other 24 add up straight chords between curve points. The last
        // entry is the segment's length, and the same value advances the distances, so table and
        // distances agree.
        std::array<float, 25> table {};
        Point3 previous = path.curve_point(k, 0);
        for (int j = 1; j <= 24; ++j) {
            Point3 next = path.curve_point(k, static_cast<float>(j) / 24);
            table[j] = table[j - 1] + norm(sub(next, previous));
            previous = next;
        }
        path.arc_tables.push_back(table);
        path.distances.push_back(path.distances.back() + table[24]);
    }
    path.starts_walking = starts_on(timeline.walk);
    return path;
}

// Rounding to ticks comes before the test against the minimum. With a tick of 1/64 s, 0.11 s
// becomes 7 ticks or 0.109375 s and is kept, while 0.1 s becomes 6 ticks or 0.09375 s and drops to
// 0. Negative waits give 0 too.
double sim::timeline::quantize_wait(double seconds, double tick)
{
    double w = std::max(tick * std::round(seconds / tick), 0.0);
    if (w < min_wait)
        return 0;
    return std::min(w, 60.0);
}

// Segment k runs from point k to point k + 1, and its jump option is stored at the end point. The
// result is no jump, the planner's run-up, or the planner's error passed on unchanged.
JumpResult sim::timeline::jump_into_key(
    const BotPath& path, std::size_t k, const MovementContext& context, const std::vector<double>& waits, bool walk)
{
    JumpOption option = path.jump_options[k + 1];
    if (option == JumpOption::None)
        return NoJump {};
    const auto& params = context.profile;
    double wait = k < waits.size() ? quantize_wait(waits[k], params.tick) : 0.0;
    // The run-up begins at rest at the start of the path, after a wait, or where point k was
    // itself jumped to. Otherwise the bot is taken to arrive at full speed for its gait, already
    // heading for the next point.
    bool standing = k == 0 || wait >= min_wait || path.jump_options[k] != JumpOption::None;
    movement::PlayerState state;
    state.position = to_v3(path.points[k]);
    state.on_ground = true;
    if (!standing) {
        double dx = static_cast<double>(path.points[k + 1][0]) - path.points[k][0];
        double dy = static_cast<double>(path.points[k + 1][1]) - path.points[k][1];
        double reciprocal = 1 / std::sqrt(dx * dx + dy * dy);
        // Points directly above each other make the reciprocal infinite, and zero times infinity
        // would put NaN in the velocity. Setting it to 0 gives a standing start instead.
        if (!std::isnormal(reciprocal))
            reciprocal = 0;
        double speed = params.top_speed() * (walk ? params.walk_factor : 1.0);
        state.velocity = { dx * reciprocal * speed, dy * reciprocal * speed, 0 };
    }
    V3 target = to_v3(path.points[k + 1]);
    movement::FlatFloor floor { state.position.z };
    movement::World flat = floor.world();
    const movement::World& world = context.world ? *context.world : flat;
    // On the flat floor the target is brought to the take-off height, so a height difference
    // between the keys plays no part without a world.
    if (!context.world)
        target.z = state.position.z;
    bool crouch = option == JumpOption::CrouchJump;
    auto plan = sim::jump::plan_jump(params, world, state, target, crouch, walk);
    if (!plan)
        return plan.error();
    return JumpWorks { plan->take_off_distance, crouch };
}

std::vector<JumpResult> sim::timeline::jumps(
    const BotTimeline& timeline, const Point3& start, const MovementContext& context)
{
    std::vector<double> waits;
    for (const auto& key : timeline.pos)
        waits.push_back(std::max(key.wait.value_or(0.0), 0.0));
    BotPath path = build_path(timeline, start);
    std::vector<JumpResult> out;
    for (std::size_t k = 0; k + 1 < path.points.size(); ++k)
        out.push_back(jump_into_key(path, k, context, waits, path.starts_walking));
    return out;
}

// Works in three steps: build the legs and switches, prepare the measured path and the starting
// state, then run the follower and convert its result. Jumps are planned with the starting gait,
// whatever the events change later.
FollowOutcome sim::timeline::follow_path(const BotPath& path, const MovementContext& context, const Point3& start,
    bool start_crouched, bool start_walking, const std::vector<GaitEvent>& events, const std::vector<double>& waits)
{
    const auto& params = context.profile;
    std::vector<double> lengths = path.segment_lengths();
    std::size_t segments = lengths.size();
    follow::Plan plan;
    plan.crouch = start_crouched;
    plan.walk = start_walking;
    const std::vector<double> snapped = snap_waits(waits, params.tick);
    auto quantized = [&](std::size_t k) { return k < snapped.size() ? snapped[k] : 0.0; };
    for (std::size_t k = 0; k < segments; ++k) {
        follow::Leg leg;
        JumpResult jump = jump_into_key(path, k, context, waits, start_walking);
        // Only a jump that can be made enters the plan; after an error the leg keeps its defaults.
        // The run-up is measured from the segment's start, so the segment's distance is added.
        if (const auto* works = std::get_if<JumpWorks>(&jump)) {
            leg.jump = works->crouch ? follow::LegJump::crouch_jump : follow::LegJump::jump;
            leg.jump_at = path.distances[k] + works->run_up;
        }
        leg.end = path.distances[k + 1];
        leg.wait = quantized(k);
        // The bot comes to a stop at the end of the path, or where the next leg begins with a
        // wait. At other keys it keeps moving.
        leg.stop = k + 1 == segments || quantized(k + 1) >= min_wait;
        plan.legs.push_back(leg);
    }
    for (const auto& event : events) {
        follow::Switch sw;
        sw.crouch = event.crouch ? (*event.crouch ? follow::Toggle::on : follow::Toggle::off) : follow::Toggle::unchanged;
        sw.walk = event.walk ? (*event.walk ? follow::Toggle::on : follow::Toggle::off) : follow::Toggle::unchanged;
        sw.at = event.at;
        switch (event.place) {
        case GaitEvent::Place::time:
            sw.kind = follow::SwitchKind::time;
            break;
        case GaitEvent::Place::after_arrival:
            if (event.point < segments) {
                sw.kind = follow::SwitchKind::wait_delay;
                sw.leg = event.point;
            } else {
                // At the last point nothing follows: the change takes effect when the follow ends.
                sw.kind = follow::SwitchKind::time;
                sw.at = follow::follow_time_limit * 2;
            }
            break;
        case GaitEvent::Place::distance: {
            sw.kind = follow::SwitchKind::distance;
            std::size_t leg = 0;
            // Picks the leg whose end is not before the event, so an event right on a key belongs
            // to the leg arriving there. With leg ends at 10 and 30, an event at 10 goes to leg 0
            // and one at 10.5 to leg 1.
            while (leg + 1 < segments && path.distances[leg + 1] < event.at - 1e-9)
                ++leg;
            if (segments == 0) {
                sw.kind = follow::SwitchKind::time;
                sw.at = 0;
            }
            sw.leg = leg;
            break;
        }
        }
        plan.switches.push_back(sw);
    }

    movement::PlayerState state;
    state.position = to_v3(start);
    // A crouched start is fully ducked from the first tick, not on its way down.
    if (start_crouched) {
        state.ducked = true;
        state.duck_amount = 1;
    }
    follow::MeasuredPath measured;
    movement::FlatFloor floor { state.position.z };
    movement::World flat = floor.world();
    const movement::World* world = context.world;
    if (world) {
        std::vector<V3> samples;
        std::vector<double> distances;
        // A point every 4 units, as far as any run can go: beyond it the planner's time limit cuts the walk anyway,
        // and a key far out would otherwise ask for billions of points.
        // A key past the float range makes a length infinite (and a distance NaN): the walk stops before it, as it
        // does at the reach.
        for (std::size_t k = 0; k < segments && path.distances[k] <= followed_reach && std::isfinite(lengths[k]); ++k) {
            // A length of 10 gives 3 steps, at 0, 3.33 and 6.67; the segment's end comes from the
            // next segment or from the point added after the loop. The count is a double, so a
            // huge length cannot overflow an integer.
            double steps = std::max(std::ceil(lengths[k] * 0.25), 1.0);
            for (double j = 0; j < steps; ++j) {
                double d = path.distances[k] + lengths[k] * j / steps;
                if (!(d <= followed_reach))
                    break;
                samples.push_back(to_v3(path.point_at_distance(d)));
                distances.push_back(d);
            }
        }
        samples.push_back(to_v3(path.points.back()));
        distances.push_back(path.distances.back());
        measured = follow::with_distances(std::move(samples), std::move(distances));
        // Raised by one unit and then settled on the world's floor, so the follow begins at the
        // settled height, which can differ from that of `start`.
        state.position.z += 1;
        state = movement::settle_on_floor(params, *world, state, 24);
    } else {
        // Without collision only the path's length matters: a straight line of that length on flat ground.
        V3 end = state.position + V3 { path.distances.back(), 0, 0 };
        std::vector<V3> line { state.position, end };
        // Frame positions then lie on this substitute line and need not be places on the path.
        measured = follow::with_distances(std::move(line), { 0, path.distances.back() });
        state.on_ground = true;
        world = &flat;
    }
    follow::AimProvider aim = [](double, const V3& direction) { return follow::yaw_degrees(direction.x, direction.y); };
    follow::FollowResult result = follow::follow_fresh(params, *world, measured, plan, state, 0, aim);

    FollowOutcome out;
    // Point 0 is reached at time 0. With this entry in front, arrivals[k] belongs to point k, not
    // to leg k.
    out.arrivals.push_back(0);
    for (double end : result.leg_ends)
        out.arrivals.push_back(end);
    out.departures = result.move_starts;
    for (const auto& tick : result.ticks)
        out.frames.push_back(FollowFrame { tick.time, tick.progress, tick.state.position, !tick.state.on_ground });
    out.event_times = result.switch_times;
    for (const auto& problem : result.problems) {
        if (const auto* up = std::get_if<follow::TimeUp>(&problem))
            out.incidents.push_back(CutIncident { up->leg, up->time });
        else if (const auto* stuck = std::get_if<follow::Stuck>(&problem))
            out.incidents.push_back(StuckIncident { stuck->leg, stuck->position, stuck->time });
    }
    return out;
}

PositionSampler sim::timeline::position_sampler(BotPath path)
{
    return [path = std::move(path)](double time) {
        return PositionSample { path.point_at_distance(profile_distance(path.schedule.profile, time)), false };
    };
}

// The height function is asked with the position on the path and replaces only z. Where it finds
// nothing, the path's own height stays.
PositionSampler sim::timeline::grounded_position_sampler(BotPath path, bool timed, GroundFunction ground)
{
    return [path = std::move(path), timed, ground = std::move(ground)](double time) {
        PositionSample sample { path.point_at_distance(profile_distance(path.schedule.profile, time)), false };
        if (!timed && ground) {
            if (auto height = ground(sample.position))
                sample.position[2] = *height;
        }
        return sample;
    };
}

TrackSample sim::timeline::track_position_at(const std::vector<TrackSample>& track, double time)
{
    if (track.empty())
        return TrackSample { time };
    // An end sample comes back with its own time, not the time asked for. These two checks also
    // guarantee that the search below finds a sample with another before it, so both accesses are
    // valid. The track must be sorted by time.
    if (time <= track.front().time)
        return track.front();
    if (time >= track.back().time)
        return track.back();
    auto it = std::upper_bound(
        track.begin(), track.end(), time, [](double t, const TrackSample& sample) { return t < sample.time; });
    const TrackSample& a = *(it - 1);
    const TrackSample& b = *it;
    double f = a.time == b.time ? 1.0 : (time - a.time) / (b.time - a.time);
    TrackSample out { time, {}, a.flag };
    for (int i = 0; i < 3; ++i)
        out.position[i] = static_cast<float>(a.position[i] + (b.position[i] - a.position[i]) * f);
    return out;
}
