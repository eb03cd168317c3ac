/*
 * Plays the steps of a motion in order through the movement model and gathers the ticks, views and
 * events into one track. Every step begins from the state, clock, keys and latency line the step
 * before it left in the recorder, and a Move also leaves its route for a later Back. The planner
 * must be started before it runs, because starting fills the latency line and records tick 0,
 * which later steps build on. The first error ends the plan and its ticks are lost; otherwise the
 * bot is brought to rest at the end.
 */
#include "sim/plan/simulate_motion.h"

#include "sim/follow/follow.h"
#include "sim/follow/follow_path.h"
#include "sim/plan/recorded_inputs.h"
#include "sim/plan/recorder.h"
#include "arena-format/movement/model.h"
#include "arena-format/v3_ops.h"
#include "base/overloaded.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

using arena::V3;
using arena::movement::MoveInput;
using arena::movement::PlayerState;
using namespace sim::plan;
namespace follow = sim::follow;

// A plan runs no longer than one follow call may.
constexpr double plan_limit = follow::follow_time_limit;
constexpr double floor_depth = 2;
// A throw takes this many seconds in all; a running throw starts its run at throw_run_start, and a
// jumping one presses jump at 1 s.
constexpr double throw_seconds = 1.7;
constexpr double throw_run_start = 0.6;
// Caps the wait for the ground after a throw, so a bot with no floor below it cannot fall forever.
constexpr int landing_ticks = 128;
// Caps the wait for a full stop at the end of the plan in the same way.
constexpr int settling_ticks = 128;
constexpr double final_stand = 0.25;

// Brings an angle into the half turn either side of 0: 190 becomes -170 and -190 becomes 170,
// while 180 itself becomes -180. fmod keeps the sign of its input, so negative remainders need the
// extra 360.
double wrap_degrees(double angle)
{
    double turned = std::fmod(angle + 180, 360);
    if (turned < 0)
        turned += 360;
    return turned - 180;
}

double horizontal_speed_squared(const PlayerState& state)
{
    return state.velocity.x * state.velocity.x + state.velocity.y * state.velocity.y;
}

// The single value of a range the run set-up has resolved.
base::Result<double, PlanError> resolved(const arena::NumRange& range, const char* label)
{
    // The ends must match exactly. A pair of NaNs counts as unresolved too, since NaN differs from
    // itself.
    if (range.first != range.second)
        return base::unexpected(PlanError { Unresolved { label, range } });
    return range.first;
}

// The points are in the order they were walked, already reversed for a Move that runs down the
// path, so a Back can go through them from the end.
struct LastMove {
    std::vector<arena::V3> points;
    // The path distance the Move's last recorded tick reached.
    double covered = 0;
};

class Planner {
public:
    Planner(const arena::movement::MovementParameters& params, const arena::movement::World& world,
        const arena::Motion& motion, const PlanOptions& options)
        : r_ { params, world }
        , motion_(motion)
        , options_(options)
    {
    }

    void start(const arena::V3& position, double yaw, bool crouch, const arena::V3& velocity);
    base::Result<PlanTrack, PlanError> run();

private:
    base::Result<void, PlanError> step(std::size_t index);
    base::Result<void, PlanError> within_limit(double end, arena::StepKind kind) const;
    arena::StepKind next_kind(std::size_t index) const;

    void weapon(const std::string& item);
    base::Result<void, PlanError> wait(const arena::WaitStep& step);
    base::Result<void, PlanError> move(const arena::MoveStep& step, std::size_t index);
    base::Result<void, PlanError> back(const arena::BackStep& step);
    void jump(const arena::JumpStep& step, std::size_t index);
    void pose(const arena::PoseStep& step);
    void look(const arena::LookStep& step);
    void throw_grenade(const arena::Throw& step);
    base::Result<void, PlanError> frames(const arena::FramesJson& recording);
    void finish();

    // Runs `action` along `points` with the keys, records its ticks and gives the path distance of the last one.
    double follow_points(const std::vector<arena::V3>& points, const follow::FollowAction& action, bool crouch, bool walk);
    std::pair<bool, bool> gait_keys(const std::optional<arena::Gait>& gait) const;

    PlanRecorder r_;
    // Both are references, as is the world in the recorder, so the caller's objects must outlive
    // the planner.
    const arena::Motion& motion_;
    const PlanOptions& options_;
    std::optional<LastMove> last_move_;
};

// Puts the bot on the floor with its start view and keys and records tick 0.
void Planner::start(const arena::V3& position, double yaw, bool crouch, const arena::V3& velocity)
{
    PlayerState state;
    state.position = position;
    state.duck_amount = crouch ? 1 : 0;
    state.on_ground = true;
    state.ducked = crouch;
    state = arena::movement::settle_on_floor(r_.params, r_.world, state, floor_depth);
    // Set only after the settling, which therefore neither sees nor alters the start velocity.
    state.velocity = velocity;
    r_.state = state;
    r_.held_yaw = yaw;
    r_.crouch_key = crouch;
    r_.reset_delay(yaw);
    // Tick 0 takes its keys from the latency line, so the line has to be filled first.
    r_.push_tick(PlanTick { 0, 0, state, r_.delay.queue.back() }, yaw, crouch);
}

base::Result<PlanTrack, PlanError> Planner::run()
{
    for (std::size_t index = 0; index < motion_.steps.size(); ++index)
        TRY(step(index));
    finish();
    // Moves the track out of the recorder, so a planner serves for one run.
    return std::move(r_.track);
}

arena::StepKind Planner::next_kind(std::size_t index) const
{
    // Past the last step counts as a Wait: neither a Move nor a Jump follows.
    return index + 1 < motion_.steps.size() ? motion_.steps[index + 1].kind() : arena::StepKind::Wait;
}

base::Result<void, PlanError> Planner::within_limit(double end, arena::StepKind kind) const
{
    // An end of exactly the limit passes. NaN passes too, and with it the loops in hold and frames
    // run no tick.
    if (!(end <= plan_limit) && !std::isnan(end))
        return base::unexpected(PlanError { TooLong { kind, plan_limit } });
    return {};
}

base::Result<void, PlanError> Planner::step(std::size_t index)
{
    const arena::Step& step = motion_.steps[index];
    base::Result<void, PlanError> done = std::visit(
        base::Overloaded {
            [&](const std::string& item) -> base::Result<void, PlanError> {
                weapon(item);
                return {};
            },
            [&](const arena::WaitStep& s) { return wait(s); },
            [&](const arena::MoveStep& s) { return move(s, index); },
            [&](const arena::BackStep& s) { return back(s); },
            [&](const arena::JumpStep& s) -> base::Result<void, PlanError> {
                jump(s, index);
                return {};
            },
            [&](const arena::PoseStep& s) -> base::Result<void, PlanError> {
                pose(s);
                return {};
            },
            [&](const arena::LookStep& s) -> base::Result<void, PlanError> {
                look(s);
                return {};
            },
            [&](const arena::OnSightMode& mode) -> base::Result<void, PlanError> {
                // Only sets the mode; the ticks recorded from here on carry it.
                r_.ignoring = mode == arena::OnSightMode::Ignore;
                return {};
            },
            [&](const arena::Throw& s) -> base::Result<void, PlanError> {
                throw_grenade(s);
                return {};
            },
            [&](const arena::RepeatStep&) -> base::Result<void, PlanError> {
                return base::unexpected(PlanError { Message { "Repeat" } });
            },
            [&](const arena::FramesJson& s) { return frames(s); },
        },
        step.body);
    TRY(std::move(done));
    // Moves, jumps and throws run on their own clocks; none may carry the plan past its limit either.
    return within_limit(r_.time, step.kind());
}

void Planner::weapon(const std::string& item)
{
    // The parameters are built afresh for each weapon, so the scale does not pile up: 0.8 on a top
    // speed of 250 gives 200, however many Weapon steps came before.
    r_.params = arena::movement::parameters(arena::movement::thread_model(), item, false);
    r_.params.weapon_speed *= options_.speed_scale;
}

base::Result<void, PlanError> Planner::wait(const arena::WaitStep& step)
{
    double seconds = TRY(resolved(step.s, "Wait"));
    // Checked before holding, so a wait that is far too long is refused without simulating its
    // ticks. At 290 s, a wait of 20 s would end at 310 s, past the limit of 300 s.
    TRY(within_limit(r_.time + seconds, arena::StepKind::Wait));
    r_.hold(seconds);
    return {};
}

// Gives the crouch and walk keys for one step and leaves the held keys as they are. Run lets go of
// both, while Walk and Crouch press their own key and keep the other as held, so walking with
// crouch held presses both.
std::pair<bool, bool> Planner::gait_keys(const std::optional<arena::Gait>& gait) const
{
    if (!gait)
        return { r_.crouch_key, r_.walk_key };
    switch (*gait) {
    case arena::Gait::Run:
        return { false, false };
    case arena::Gait::Walk:
        return { r_.crouch_key, true };
    case arena::Gait::Crouch:
        return { true, r_.walk_key };
    }
    return { r_.crouch_key, r_.walk_key };
}

double Planner::follow_points(const std::vector<arena::V3>& points, const follow::FollowAction& action, bool crouch, bool walk)
{
    follow::MeasuredPath path = follow::measure(points);
    // Copied before following, so the aim keeps to the view from the start of the step.
    const bool look_set = r_.look_set;
    const double held = r_.held_yaw;
    follow::AimProvider aim = [look_set, held](double, const arena::V3& direction) {
        return view_yaw(look_set, held, direction);
    };
    follow::ActionResult result
        = follow::follow_path(r_.params, r_.world, path, action, r_.state, r_.time, crouch, walk, aim, r_.delay);
    r_.track.events.insert(r_.track.events.end(), result.events.begin(), result.events.end());
    double covered = 0;
    // The first tick repeats the start state, which is already recorded.
    for (std::size_t i = 1; i < result.ticks.size(); ++i) {
        const follow::TickRecord& tick = result.ticks[i];
        // Below one unit per second the direction of the velocity says little, so the bot keeps
        // the yaw it had while it was still moving. This also sets the yaw that a later Wait
        // holds.
        if (!r_.look_set && horizontal_speed_squared(tick.state) > 1)
            r_.held_yaw = follow::yaw_degrees(tick.state.velocity.x, tick.state.velocity.y);
        r_.push_tick(PlanTick { tick.time, tick.progress, tick.state, tick.input }, r_.held_yaw, crouch);
        r_.state = tick.state;
        r_.time = tick.time;
        covered = tick.progress;
    }
    return covered;
}

base::Result<void, PlanError> Planner::move(const arena::MoveStep& step, std::size_t index)
{
    const std::size_t count = motion_.path ? motion_.path->size() : 0;
    const std::uint32_t first = step.path.first;
    const std::uint32_t last = step.path.second;
    // Indexes count from 0, so a span of 2 to 5 on a path of 5 points is refused. A motion without
    // a path refuses every span.
    if (std::max(first, last) >= count)
        return base::unexpected(PlanError { SpanOutsidePath { first, last, count } });
    std::vector<arena::V3> points;
    // Collected in ascending order and turned around afterwards if needed: a span of 3 to 1 gives
    // points 3, 2, 1.
    for (std::size_t i = std::min(first, last); i <= std::max(first, last); ++i) {
        const auto& p = (*motion_.path)[i];
        points.push_back(arena::V3 { p[0], p[1], p[2] });
    }
    if (first > last)
        std::reverse(points.begin(), points.end());

    std::optional<double> reach;
    std::optional<double> time_limit;
    if (step.until) {
        // The reach is a share of the route's length: 0.25 on a route of 400 units ends the Move
        // at 100. A time limit can be set alongside it.
        if (step.until->reach)
            reach = std::clamp(TRY(resolved(*step.until->reach, "Until.Reach")), 0.0, 1.0);
        if (step.until->time)
            time_limit = TRY(resolved(*step.until->time, "Until.Time"));
    }
    double length = follow::measure(points).length();
    follow::FollowAction action;
    action.time_limit = time_limit;
    action.end = reach ? length * *reach : length;
    // A Jump right after runs on from the Move instead of stopping first.
    action.stop = next_kind(index) != arena::StepKind::Jump;
    auto [crouch, walk] = gait_keys(step.gait);
    double covered = follow_points(points, action, crouch, walk);
    // The points are moved away here, so this has to come after the following.
    last_move_ = LastMove { std::move(points), covered };
    return {};
}

// Walks back over the part of the last Move that was really covered, starting where the bot stands
// now. With points at 0, 100 and 200 and 150 covered, the route is the bot's position, the point
// at 100 and the first point.
base::Result<void, PlanError> Planner::back(const arena::BackStep& step)
{
    if (!last_move_)
        return base::unexpected(PlanError { Message { "Back without a Move before it" } });
    const auto& walked = last_move_->points;
    follow::MeasuredPath measured = follow::measure(walked);
    std::vector<arena::V3> route { r_.state.position };
    for (std::size_t i = walked.size(); i-- > 1;) {
        // The small margin leaves out a point the bot has only just reached, which would add a leg
        // of almost no length.
        if (measured.distances[i] < last_move_->covered - 1e-6)
            route.push_back(walked[i]);
    }
    // The first point is added whatever was covered, so the route has an end even if the Move made
    // no progress.
    route.push_back(walked.front());
    follow::FollowAction action;
    action.end = follow::measure(route).length();
    action.stop = true;
    auto [crouch, walk] = gait_keys(step.gait);
    follow_points(route, action, crouch, walk);
    return {};
}

void Planner::jump(const arena::JumpStep& step, std::size_t index)
{
    const arena::V3 here = r_.state.position;
    // Takes the bot's current height, since the step's take-off point gives only x and y.
    const arena::V3 from { step.from.x, step.from.y, here.z };
    double run_up = arena::horizontal_length(from - here);
    std::vector<arena::V3> points { here };
    // The take-off point becomes a corner of the route only when it lies at least one unit from
    // both the bot and the target; shorter legs are left out.
    if (run_up >= 1 && arena::horizontal_length(step.to - from) >= 1)
        points.push_back(from);
    points.push_back(step.to);
    follow::FollowAction action;
    action.jump_at = run_up;
    action.jump = step.crouch.value_or(false) ? follow::LegJump::crouch_jump : follow::LegJump::jump;
    // Keeps the end at least one unit past the take-off: with a run-up of 100 and a route of 100.5
    // the end becomes 101. Otherwise the route could be over before the jump.
    action.end = std::max(follow::measure(points).length(), run_up + 1);
    // A Move right after takes over the landing run instead of stopping first.
    action.stop = next_kind(index) != arena::StepKind::Move;
    follow_points(points, action, r_.crouch_key, r_.walk_key);
}

// Records no tick; the keys count from the next step on, and a field that is not set leaves its
// key as it was.
void Planner::pose(const arena::PoseStep& step)
{
    if (step.crouch)
        r_.crouch_key = *step.crouch;
    if (step.walk)
        r_.walk_key = *step.walk;
}

// Turns the view without spending time. With a target, the pitch is worked out from the eye height
// and the step's own pitch is not used; without one, a missing pitch means level.
void Planner::look(const arena::LookStep& step)
{
    double yaw = step.yaw;
    double pitch = step.pitch.value_or(0);
    if (step.at) {
        const arena::V3& target = *step.at;
        const arena::V3 here = r_.state.position;
        const arena::V3 authored = here - arena::horizontal(options_.offset);
        // The difference between the two directions is wrapped so that the turn goes the short
        // way: from 170 to -170 is -340 before wrapping and 20 after.
        auto direction = [&](const arena::V3& from) { return follow::yaw_degrees(target.x - from.x, target.y - from.y); };
        // The yaw was authored from the unmoved position; keep aiming at the same point from here.
        yaw = step.yaw + wrap_degrees(direction(here) - direction(authored));
        const auto& p = r_.params;
        // Slides between the two eye heights by how far the bot is ducked: with heights of 64 and
        // 46, half ducked puts the eye 55 above the bot's position.
        double eye = here.z + p.eye_standing + (p.eye_crouched - p.eye_standing) * r_.state.duck_amount;
        double flat = arena::horizontal_length(target - here);
        // Negated because pitch is positive downwards: a target 100 below the eye and 100 away
        // gives 45.
        pitch = -std::atan2(target.z - eye, flat) / arena::radians_per_degree;
    }
    r_.held_yaw = yaw;
    r_.pitch = pitch;
    r_.look_set = true;
    // Rewrites the view of the tick already recorded, so the new view shows at the moment the step
    // begins and not one tick later.
    r_.track.yaws.back() = yaw;
    r_.track.pitches.back() = pitch;
}

void Planner::throw_grenade(const arena::Throw& step)
{
    // A throw without an aim takes no time and changes nothing.
    if (!step.aim)
        return;
    const arena::ThrowAim& aim = *step.aim;
    using arena::Technique;
    const Technique technique = aim.technique.value_or(Technique::Stand);
    const bool runs = technique == Technique::Walk || technique == Technique::Run || technique == Technique::RunJump;
    const bool jumps = technique == Technique::Jump || technique == Technique::RunJump;
    const bool walk = r_.walk_key || technique == Technique::Walk;
    const double dt = r_.params.tick;
    const bool ignoring = r_.ignoring;
    const double pitch = r_.pitch;
    // The bot ignores the player for the length of the throw; the mode and pitch from before are
    // put back after it.
    r_.ignoring = true;
    r_.pitch = aim.pitch;
    const double start = r_.time;
    bool jumped = false;
    while (start + throw_seconds - 1e-9 > r_.time) {
        const double elapsed = r_.time - start;
        MoveInput input;
        input.yaw = aim.yaw;
        input.walk = walk;
        input.crouch = r_.crouch_key;
        // The run lasts from 0.6 s until eight ticks after the 1 s mark, and only on the ground,
        // so a running jump lets go of forward once it takes off. Outside the run the bot brakes.
        bool running = runs && r_.state.on_ground && elapsed >= throw_run_start && elapsed < 1 + 8 * dt - 1e-9;
        if (running)
            input.forward = 1;
        else
            input = r_.brake(input, walk);
        // The clock is a sum of ticks and may fall just short of 1 s, so the test sits slightly
        // below it. The jumped flag limits the key to a single tick. This follows the braking
        // because that replaces the whole input.
        if (jumps && !jumped && elapsed >= 0.999999999) {
            input.jump = true;
            jumped = true;
        }
        r_.simulate_tick(input, aim.yaw, r_.crouch_key);
    }
    r_.ignoring = ignoring;
    r_.pitch = pitch;
    // Without a Look step the bot goes on facing where it threw; a view set by Look comes back
    // instead.
    if (!r_.look_set)
        r_.held_yaw = aim.yaw;
    // Falls on with the held keys and no direction keys until it lands, now with the old ignore
    // mode and pitch back in place.
    for (int tick = 0; tick < landing_ticks && !r_.state.on_ground; ++tick) {
        MoveInput input;
        input.yaw = r_.held_yaw;
        input.walk = r_.walk_key;
        input.crouch = r_.crouch_key;
        r_.simulate_tick(input, r_.held_yaw, r_.crouch_key);
    }
}

base::Result<void, PlanError> Planner::frames(const arena::FramesJson& recording)
{
    const auto& frames = recording.frames;
    const double rate = recording.rate;
    // Leaves the state, view and keys untouched when there is nothing to play.
    if (frames.empty() || !(rate > 0))
        return {};
    const double last_frame = static_cast<double>(frames.size() - 1);
    const double start = r_.time;
    // The first frame lies at the start itself, so 65 frames at 64 per second last 1 s.
    const double end = start + last_frame / rate;
    TRY(within_limit(end, arena::StepKind::Frames));

    std::optional<std::vector<RecordedTick>> simulated;
    // The simulation starts from the bot's state at this moment, not from the first frame, so the
    // bot moves on from where the last step left it.
    if (options_.frames_mode == FramesMode::SimulateInWorld)
        simulated = simulate_recorded_inputs(recording, r_.params, &r_.world, r_.state);
    else if (options_.frames_mode == FramesMode::SimulateOnRecording)
        simulated = simulate_recorded_inputs(recording, r_.params, nullptr, r_.state);
    // The first simulated tick is the start itself.
    std::size_t next = 1;

    const bool ignoring = r_.ignoring;
    while (end - 1e-9 > r_.time) {
        r_.time += r_.params.tick;
        double u = std::clamp((r_.time - start) * rate, 0.0, last_frame);
        auto i = static_cast<std::size_t>(std::floor(u));
        const arena::Frame& frame = frames[i];
        // A frame can add ignoring but cannot lift it when it was already on before the step.
        r_.ignoring = frame.i.value_or(false) || ignoring;
        double yaw = 0;
        // A walk held by a pose before or among the frames, or by the recorded keys.
        bool walk = r_.walk_key;
        // Takes one simulated tick per pass, which fits because both loops advance by the same
        // tick length. Once these run out, because of drift or missing inputs, the rest of the
        // recording is played from its frames.
        if (simulated && next < simulated->size()) {
            const RecordedTick& tick = (*simulated)[next++];
            r_.state = tick.state;
            r_.pitch = tick.pitch;
            yaw = tick.yaw;
            walk = walk || (tick.buttons & buttons::walk) != 0;
        } else {
            std::size_t j = std::min(i + 1, frames.size() - 1);
            const arena::Frame& after = frames[j];
            double f = u - static_cast<double>(i);
            PlayerState state;
            state.position = recorded_position(frames, u);
            // The speed is the step to the next frame times the rate: 2 units at 64 frames per
            // second make 128. The last frame has no next one, so its velocity keeps its default.
            if (j != i)
                state.velocity = arena::V3 { after.x - frame.x, after.y - frame.y, after.z - frame.z } * rate;
            state.ducked = frame.d.value_or(false);
            state.duck_amount = state.ducked ? 1 : 0;
            state.on_ground = !frame.a.value_or(false);
            r_.state = state;
            r_.pitch = frame.p;
            // Wrapping makes the view turn the short way: halfway from 170 to -170 it is 180, not
            // 0.
            yaw = frame.w + wrap_degrees(after.w - frame.w) * f;
        }
        // Only the view, crouch and walk are recorded for these ticks; the direction keys and jump
        // are left at their defaults, even when the tick was simulated from keys.
        MoveInput input;
        input.yaw = yaw;
        input.crouch = r_.state.ducked;
        input.walk = walk;
        r_.push_tick(PlanTick { r_.time, 0, r_.state, input }, yaw, r_.state.ducked);
    }
    const arena::Frame& last = frames.back();
    r_.ignoring = ignoring;
    r_.held_yaw = last.w;
    r_.pitch = 0;
    // Ends any view a Look step had set, so later moves look where they go again.
    r_.look_set = false;
    r_.crouch_key = last.d.value_or(false);
    // No key went through the latency line during the playback, so it still holds inputs from
    // before the frames. Refilling it keeps them from acting on the next step, and it comes after
    // the crouch key because it copies that key.
    r_.reset_delay(last.w);
    return {};
}

// Brakes one tick at a time until the bot stands still on the ground, then adds a short stand, so
// the track ends at rest unless the cap on settling ticks is reached first.
void Planner::finish()
{
    for (int tick = 0; tick < settling_ticks; ++tick) {
        // An exact zero is asked for, because any speed left would carry the bot on.
        if (r_.state.on_ground && horizontal_speed_squared(r_.state) == 0)
            break;
        r_.hold(r_.params.tick);
    }
    r_.hold(final_stand);
}

} // namespace

// Gives the whole track or the first error; on an error the ticks planned up to then are not
// returned.
base::Result<PlanTrack, PlanError> sim::plan::simulate_motion(const arena::movement::MovementParameters& params,
    const arena::movement::World& world, const arena::V3& start, double start_yaw, bool crouch, const arena::V3& start_velocity,
    const arena::Motion& motion, const PlanOptions& options)
{
    Planner planner(params, world, motion, options);
    planner.start(start, start_yaw, crouch, start_velocity);
    return planner.run();
}
