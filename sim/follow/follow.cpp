/*
 * Steers a simulated player along a measured path leg by leg and records its state at every tick.
 * follow checks its input, adds a starting record and runs a Follower. Each leg waits, then moves:
 * move picks keys from steer, idle or no_keys, and finish_tick sends them through the input delay,
 * steps the movement and advances the clock. One FollowContext is shared by all of this, and its
 * last tick record is the player's current state. apply_switches runs before each tick, so that
 * crouch and walk are up to date when keys are chosen.
 */
#include "sim/follow/follow.h"

#include "arena-format/v3_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

namespace {

using arena::V3;
using arena::movement::Gait;
using arena::movement::PlayerState;
using namespace sim::follow;

constexpr double longest_wait = 60;
constexpr double final_settling = 2;
constexpr double infinity = std::numeric_limits<double>::infinity();

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

double clamped_wait(double seconds)
{
    return std::min(std::max(seconds, 0.0), longest_wait);
}

double horizontal_distance(const arena::V3& a, const arena::V3& b)
{
    return arena::horizontal_length(b - a);
}

bool has_direction(const arena::V3& v)
{
    return v.x != 0 || v.y != 0;
}

void set_toggle(bool& value, Toggle toggle)
{
    if (toggle != Toggle::unchanged)
        value = toggle == Toggle::on;
}

// After reached or given_up the progress is lifted to the leg's end; after stopped it stays where
// the bot came to rest.
enum class LegEnd { reached, stopped, given_up };

// One follow call: the context the interfaces share plus the per-leg flags of the move.
class Follower {
public:
    explicit Follower(FollowContext& context)
        : c_(context)
    {
    }

    void run();

private:
    const PlayerState& state() const { return c_.result.ticks.back().state; }
    const Leg& leg() const { return c_.plan.legs[c_.leg]; }
    // Stays true after the key press until the bot is off the ground, which input latency can put
    // some ticks later.
    bool jump_pending() const { return leg().jump != LegJump::none && !left_ground_; }

    MoveInput idle() const;
    MoveInput no_keys() const;
    void finish_tick(const MoveInput& input);
    void run_leg();
    LegEnd move();
    MoveInput steer(double position_on_path, Gait gait);
    double rest_distance() const;
    bool leg_done(bool stopping) const;
    void give_up();
    void final_wait();

    FollowContext& c_;
    // Per leg.
    double move_start_ = 0;
    // Set when steer presses the jump key, not when the jump takes effect.
    bool jumped_ = false;
    bool left_ground_ = false;
    // Set close to the rest point; while it holds, steer lets go of the movement keys so that the
    // bot comes to rest.
    bool settled_ = false;
    // Remembers last tick's choice, so that steer can leave full speed at a lower mark than it
    // enters it.
    bool full_speed_ = false;
    // The progress watch: nothing is gained while the progress stays within 0.25 of the best and the distance to
    // the end does not shrink by 0.25.
    double deadline_ = 0;
    double best_progress_ = 0;
    double best_distance_ = 0;
    double window_start_ = 0;
    // Where the leg ends, which every tick of the move measures the bot against.
    arena::V3 leg_end_point_;
};

MoveInput Follower::no_keys() const
{
    MoveInput input;
    input.yaw = c_.aim(c_.now, c_.last_direction);
    input.walk = c_.walk;
    input.crouch = c_.crouch;
    return input;
}

MoveInput Follower::idle() const
{
    return idle_input(IdleContext { c_.params, c_.delay, state(), c_.aim, c_.now, c_.last_direction, c_.walk, c_.crouch });
}

// The movement step acts on what comes out of the delay line, while the record keeps the input
// chosen now. Under latency the two differ within one record.
void Follower::finish_tick(const MoveInput& input)
{
    MoveInput acting = push_input(c_.delay, input);
    PlayerState next = arena::movement::step(c_.params, c_.world, state(), acting);
    c_.now += c_.params.tick;
    if (jumped_ && !next.on_ground)
        left_ground_ = true;
    // Progress never falls and stops at the leg's end, so overshooting cannot count towards the
    // next leg. It is frozen during waits, and the leg check keeps leg() from reading past the
    // last leg.
    if (c_.wait_over && c_.leg < c_.plan.legs.size())
        c_.progress = std::max(c_.progress, std::min(leg().end, c_.path.project(next.position, c_.progress)));
    c_.result.ticks.push_back(TickRecord { c_.now, c_.progress, next, input });
}

void Follower::run()
{
    const auto& legs = c_.plan.legs;
    c_.result.move_starts.assign(legs.size(), 0);
    c_.result.leg_ends.assign(legs.size(), 0);
    c_.leg_begins.assign(legs.size(), 0);
    for (c_.leg = 0; c_.leg < legs.size(); ++c_.leg) {
        // Legs not yet begun when the limit is reached all get the current time, and a single
        // TimeUp stands for them.
        if (c_.now >= c_.limit) {
            c_.result.problems.push_back(TimeUp { c_.leg, c_.now });
            for (std::size_t later = c_.leg; later < legs.size(); ++later) {
                c_.leg_begins[later] = c_.now;
                c_.result.move_starts[later] = c_.now;
                c_.result.leg_ends[later] = c_.now;
            }
            break;
        }
        run_leg();
    }
    // With the index past the last leg, apply_switches treats every switch tied to a leg as due,
    // and finish_tick stops measuring progress.
    c_.leg = legs.size();
    c_.wait_over = false;
    final_wait();
    // Switches still waiting, such as a timed one set after the end, are applied now, so each has
    // an entry in switch_times.
    for (std::size_t k = 0; k < c_.plan.switches.size(); ++k) {
        if (c_.fired[k])
            continue;
        c_.fired[k] = true;
        set_toggle(c_.crouch, c_.plan.switches[k].crouch);
        set_toggle(c_.walk, c_.plan.switches[k].walk);
        c_.result.switch_times[k] = c_.now;
    }
}

void Follower::run_leg()
{
    jumped_ = left_ground_ = settled_ = full_speed_ = false;
    c_.wait_over = false;
    c_.leg_begins[c_.leg] = c_.now;
    double wait_end = c_.now + clamped_wait(leg().wait);
    // The 1e-9 keeps rounding in the summed clock from adding a tick to the wait.
    while (c_.now < wait_end - 1e-9 && c_.now < c_.limit) {
        apply_switches(c_);
        finish_tick(idle());
    }
    c_.wait_over = true;
    // Needs wait_over set first: the leg's remaining wait switches fire now, and its distance
    // switches begin to count before the first tick of the move.
    apply_switches(c_);
    move_start_ = c_.now;
    c_.result.move_starts[c_.leg] = c_.now;

    // A leg whose end is already reached has no move. A timed leg that stopped returns early and
    // keeps its real progress, from which the next leg carries on.
    if (leg().end - c_.progress > 1e-6 && move() == LegEnd::stopped) {
        apply_switches(c_);
        c_.result.leg_ends[c_.leg] = c_.now;
        return;
    }
    // Reached, given up, or nothing to move: the bot counts as at the leg's end.
    c_.progress = std::max(c_.progress, leg().end);
    // finish_tick wrote the last record before the progress was lifted, so it is corrected here.
    // Without a tick in this move that record belongs to something earlier and is left alone.
    if (c_.result.ticks.size() > 1 && move_start_ < c_.now)
        c_.result.ticks.back().progress = c_.progress;
    // Distance switches placed at the leg's end can fire now that the progress has got there.
    apply_switches(c_);
    c_.result.leg_ends[c_.leg] = c_.now;
}

LegEnd Follower::move()
{
    // Allows for 20 units a second plus 30 s: 400 units left give 50 s, cut at the plan's limit.
    deadline_ = std::min(c_.now + (leg().end - c_.progress) / 20 + 30, c_.limit);
    leg_end_point_ = c_.path.point_at(leg().end);
    best_progress_ = c_.progress;
    // The huge start value makes the first tick count as a gain, which stores the real distance.
    best_distance_ = std::numeric_limits<double>::max();
    window_start_ = c_.now;
    while (true) {
        apply_switches(c_);
        const PlayerState& now_state = state();
        // Crouch wins over walk. The crouch toggle changes the gait on the ground only, but a bot
        // that is still ducked keeps the crouch gait in the air.
        Gait gait = (c_.crouch && now_state.on_ground) || now_state.ducked ? Gait::crouch
            : c_.walk                                                     ? Gait::walk
                                                                          : Gait::run;
        // When a timed leg's time is up the bot gets idle input each tick, and the leg ends once
        // it stands still on the ground.
        bool stopping = leg().timed && c_.now - move_start_ >= leg().move_time - 1e-9;
        MoveInput input;
        if (stopping) {
            input = idle();
            full_speed_ = false;
        } else if (!now_state.on_ground) {
            input = no_keys();
            full_speed_ = false;
        } else {
            // Only the steering asks where along the path the bot stands: a bot in the air is not projected.
            input = steer(c_.path.project(now_state.position, c_.progress), gait);
        }
        // Crouch is held from the tick of the jump press until the move ends.
        if (leg().jump == LegJump::crouch_jump && jumped_)
            input.crouch = true;
        finish_tick(input);

        // Tested before the limits, so arriving on the very last tick counts as reached.
        if (leg_done(stopping))
            return stopping ? LegEnd::stopped : LegEnd::reached;
        double distance = horizontal_distance(state().position, leg_end_point_);
        // The bests change only on a gain, so slow movement adds up: at 0.1 a tick, the third tick
        // passes 0.25 and counts.
        bool gained = c_.progress > best_progress_ + 0.25 || distance < best_distance_ - 0.25;
        // The time limit ends the plan even while the bot still gains ground, so that no plan runs past it.
        if (c_.now >= c_.limit) {
            give_up();
            return LegEnd::given_up;
        }
        if (gained) {
            best_progress_ = std::max(best_progress_, c_.progress);
            best_distance_ = std::min(best_distance_, distance);
            window_start_ = c_.now;
            continue;
        }
        // Half a second without gain counts as stuck only on the ground, since a bot in the air is
        // not steered. The deadline applies in the air too, but is looked at only on ticks without
        // gain.
        if (c_.now >= deadline_ || (c_.now - window_start_ > 0.5 && state().on_ground)) {
            give_up();
            return LegEnd::given_up;
        }
    }
}

bool Follower::leg_done(bool stopping) const
{
    const PlayerState& s = state();
    double speed = arena::horizontal_length(s.velocity);
    if (stopping)
        return s.on_ground && speed == 0;
    // A leg that runs through ends as soon as its progress is there, even in mid-air. With a jump
    // it also waits until the bot has taken off and landed.
    if (!leg().stop) {
        if (c_.progress < leg().end - 1e-6)
            return false;
        return leg().jump == LegJump::none || (left_ground_ && s.on_ground);
    }
    if (!s.on_ground)
        return false;
    double distance = horizontal_distance(s.position, leg_end_point_);
    const auto& p = c_.params;
    // Close enough and slow enough counts as arrived, without waiting for a speed of exactly 0.
    if (speed <= p.stop_speed * p.friction * p.tick && distance <= 0.5)
        return true;
    // Accepts a bot at rest up to 4 units short once it has gained nothing for 0.1 s. A pending
    // jump rules this out, or a bot standing before its take-off would finish the leg.
    if (speed == 0 && !jump_pending() && distance <= 4 && c_.now - window_start_ > 0.1)
        return true;
    return speed == 0 && settled_ && distance < 3;
}

void Follower::give_up()
{
    const PlayerState& s = state();
    if (c_.now >= c_.limit)
        c_.result.problems.push_back(TimeUp { c_.leg, c_.now });
    else
        c_.result.problems.push_back(Stuck { c_.leg, s.position, c_.now });
    // The bot is set at the leg's end, 1 unit up and without speed, and unstick settles its final
    // place. Overwriting the last record makes this the state the next tick starts from; the Stuck
    // entry keeps the position from before.
    PlayerState placed = s;
    placed.position = c_.path.point_at(leg().end) + arena::V3 { 0, 0, 1 };
    placed.velocity = {};
    c_.result.ticks.back().state = arena::movement::unstick(c_.params, c_.world, placed);
}

// The path distance at which the bot must come to rest: the end of the next leg that stops, unless a jump still
// lies before it.
double Follower::rest_distance() const
{
    // With legs ending at 100 without a stop and at 250 with one, the answer during the first is
    // 250, so the bot does not brake at 100. Infinity tells steer that there is nothing to brake
    // for.
    const auto& legs = c_.plan.legs;
    if (jump_pending())
        return infinity;
    for (std::size_t k = c_.leg; k < legs.size(); ++k) {
        if (k > c_.leg && legs[k].jump != LegJump::none)
            return infinity;
        if (legs[k].stop)
            return legs[k].end;
    }
    return infinity;
}

// Works in stages: pick a point ahead on the path, find how hard to push or brake towards it, turn
// that into keys, then let drifting, settling and the jump override them. It also updates
// full_speed_, settled_ and the last direction, so it must run at most once a tick.
MoveInput Follower::steer(double s, Gait gait)
{
    const PlayerState& st = state();
    const auto& p = c_.params;
    const MeasuredPath& path = c_.path;
    const arena::V3 position = st.position;
    const arena::V3 velocity = arena::horizontal(st.velocity);
    const double speed = arena::length(velocity);

    double rest = rest_distance();
    double length = path.length();
    arena::V3 rest_point = path.point_at(std::min(length, rest));
    // The target lies 16 units ahead at rest, 46 at speed 250 and at most 48.
    double look_ahead = std::min(0.12 * speed + 16, 48.0);
    // False once the look-ahead reaches the rest point: at speed 250 with rest at 300, that is
    // from 254 on. The bot then aims at the rest point itself.
    bool approaching = std::isinf(rest) || look_ahead < rest - s;

    arena::V3 target = rest_point;
    if (approaching) {
        double d = std::min(rest, s + look_ahead);
        if (d > length) {
            // Beyond the end the path goes on straight, along its last unit.
            arena::V3 last = path.point_at(length);
            arena::V3 heading = unit_horizontal(last - path.point_at(length - 1));
            target = last + heading * (d - length);
            target.z = last.z;
        } else {
            target = path.point_at(d);
        }
    }
    // On top of its target the bot has no direction, so the path's own heading steps in, and
    // failing that the last direction used.
    arena::V3 direction = unit_horizontal(target - position);
    if (!has_direction(direction))
        direction = unit_horizontal(path.point_at(s + 1) - path.point_at(s));
    if (!has_direction(direction))
        direction = c_.last_direction;
    // Along the path while far away, in a straight line once near; infinite when there is no rest
    // point.
    double remaining = approaching ? rest - s : horizontal_distance(position, rest_point);

    // Keys reach full speed only along multiples of 45 degrees from the view.
    double view = c_.aim(c_.now, direction);
    // fmod keeps the sign, hence the shift by 45. A direction of 10 with the view at 350 gives
    // -340, then -25, then 20; the deviation is 20 degrees and the scale about 0.94.
    double off = std::fmod(yaw_degrees(direction.x, direction.y) - view, 45.0);
    if (off < 0)
        off += 45;
    double deviation = std::min(off, 45 - off);
    double scale = deviation >= 1e-6 ? std::cos(deviation * arena::radians_per_degree) : 1.0;

    double along = arena::dot(velocity, direction);
    // Inputs still in the delay line will act before this one, so the braking has to take them
    // into account.
    std::vector<double> committed;
    for (const auto& pending : pending_inputs(c_.delay))
        committed.push_back(arena::dot(world_vector(pending), direction));
    double previous = arena::dot(key_vector(c_.delay.queue.back()), direction);
    double u = brake_input(p, along, remaining, gait, committed, previous, c_.delay.fraction, scale);

    MoveInput ideal = in_view_frame(direction * u, view);
    ideal.walk = c_.walk;
    ideal.crouch = c_.crouch;

    double wished = p.wished_speed(gait);
    // The two marks stop the choice from flickering: at a wished speed of 250, ground_step must
    // give 212.5 to enter full speed and may sink to 200 before it is left.
    bool full_speed = approaching && u >= 0.999999999 && along <= wished + 1e-6
        && ground_step(p, along, u, gait) >= (full_speed_ ? 0.8 : 0.85) * wished;
    full_speed_ = full_speed;
    arena::V3 sideways = velocity - direction * along;
    double sideways_speed = arena::length(sideways);
    MoveInput keys;
    if (full_speed) {
        keys = arena::movement::full_speed_keys(p, st, ideal);
    } else {
        // Steer off the sideways drift with what the braking key leaves of the input's length.
        arena::V3 wish = direction * (scale * u);
        if (sideways_speed > 1e-9) {
            // The whole input has length 1 at most: a push of 0.6 leaves 0.8 for the correction,
            // and a full push leaves none.
            double room = std::sqrt(std::max(1 - (scale * u) * (scale * u), 0.0));
            if (room > 1e-9) {
                // The input that would cancel the sideways speed within one tick of acceleration;
                // it is cut to the room left.
                arena::V3 correction = sideways * (-1 / (p.acceleration_basis(gait) * p.accelerate * p.tick));
                double correction_length = arena::length(correction);
                if (correction_length > room)
                    correction = correction * (room / correction_length);
                wish = wish + correction;
            }
        }
        double wish_length = arena::length(wish);
        if (wish_length <= 1e-12)
            wish = {};
        else if (wish_length > 1)
            wish = wish * (1 / wish_length);
        MoveInput corrected = in_view_frame(wish, view);
        corrected.walk = c_.walk;
        corrected.crouch = c_.crouch;
        keys = keys_for_input(p, c_.delay, st, corrected, direction);
    }
    // Near the rest point, drift that outweighs the forward speed is braked as a whole: sideways
    // 40 against 10 along switches to idle, sideways 25 does not.
    if (!approaching && sideways_speed > std::max(std::abs(along), 30.0))
        keys = idle();

    if (remaining >= 3) {
        settled_ = false;
    } else if (!approaching && !settled_) {
        // Settling starts below speed 30, unless the bot is on the path and still moves mostly in
        // the wanted direction. Once set it holds until 3 or more units remain.
        bool on_the_spot = horizontal_distance(position, path.point_at(s)) <= 0.25;
        settled_ = speed < 30 && (!on_the_spot || along < speed / 2);
    }
    if (settled_)
        keys = no_keys();

    if (leg().jump != LegJump::none && !jumped_) {
        // A whole delay of 2 gives 2 ticks with a fraction of 0.25 and 3 with 0.75. For 2 ticks at
        // speed 250 and 64 ticks a second, the press comes up to 9.8 units before the take-off.
        // This follows the settling override, which would otherwise wipe out the press.
        double ticks_ahead = static_cast<double>(c_.delay.whole) + 1 - (c_.delay.fraction < 0.5 ? 1 : 0);
        // Press early enough that the jump acts at the take-off point.
        if (leg().jump_at <= s + (ticks_ahead + 0.5) * speed * p.tick) {
            keys.jump = true;
            jumped_ = true;
        }
    }
    if (has_direction(direction))
        c_.last_direction = direction;
    return keys;
}

void Follower::final_wait()
{
    double end = std::min(c_.now + clamped_wait(c_.plan.final_wait), c_.limit);
    const auto& legs = c_.plan.legs;
    // Only a plan that ends in a stop gets up to 2 s more to lose its speed; one that runs through
    // its last leg ends while still moving.
    bool settle = legs.empty() || legs.back().stop;
    while (true) {
        bool waiting = c_.now < end - 1e-9;
        bool sliding = settle && c_.now < end + final_settling - 1e-9 && arena::horizontal_length(state().velocity) > 0;
        if (!waiting && !sliding)
            return;
        apply_switches(c_);
        finish_tick(idle());
    }
}

} // namespace

// A switch fires once, so repeated calls at the same moment change nothing further. Switches are
// tried in plan order: when two due in one call set the same toggle, the later one wins.
void sim::follow::apply_switches(FollowContext& c)
{
    const auto& ticks = c.result.ticks;
    const TickRecord& last = ticks.back();
    const TickRecord& before = ticks.size() >= 2 ? ticks[ticks.size() - 2] : last;
    const auto& legs = c.plan.legs;
    for (std::size_t k = 0; k < c.plan.switches.size(); ++k) {
        if (c.fired[k])
            continue;
        const Switch& sw = c.plan.switches[k];
        bool fire = false;
        double time = c.now;
        switch (sw.kind) {
        case SwitchKind::wait_delay: {
            if (sw.leg > c.leg || sw.leg >= legs.size())
                break;
            // The delay is capped by the leg's wait: a switch at 5 s in a leg that waits 3 s is
            // due at 3 s.
            double due = c.leg_begins[sw.leg] + std::min(sw.at, clamped_wait(legs[sw.leg].wait));
            fire = sw.leg < c.leg || c.wait_over || c.now >= due - 1e-9;
            time = std::min(due, c.now);
            break;
        }
        case SwitchKind::distance: {
            if (sw.leg > c.leg || sw.leg >= legs.size())
                break;
            fire = sw.leg < c.leg || (c.wait_over && c.progress >= sw.at - 1e-9);
            // Finds the crossing between the last two ticks: a switch at 100, with progress 96 at
            // 2.000 s and 104 at 2.016 s, gets 2.008 s.
            if (before.progress < sw.at && c.progress >= sw.at && c.progress > before.progress)
                time = before.time + (sw.at - before.progress) / (c.progress - before.progress) * (c.now - before.time);
            break;
        }
        case SwitchKind::time:
            fire = c.now >= sw.at - 1e-9;
            time = std::min(sw.at, c.now);
            break;
        }
        if (!fire)
            continue;
        c.fired[k] = true;
        set_toggle(c.crouch, sw.crouch);
        set_toggle(c.walk, sw.walk);
        // A switch found late counts from the tick before this one at the earliest.
        c.result.switch_times[k] = std::max(time, std::min(before.time, c.now));
    }
}

FollowResult sim::follow::follow(const MovementParameters& params, const arena::movement::World& world,
    const MeasuredPath& path, const Plan& plan, const arena::movement::PlayerState& start, double start_time,
    const AimProvider& aim, InputDelay& delay)
{
    // The starting record and steer both read the last queued input, which an empty queue does not
    // have.
    if (delay.queue.empty())
        fault("a follow call needs an input latency line holding inputs");
    // Such a switch would never come due in apply_switches, so the call aborts instead.
    for (const auto& sw : plan.switches) {
        if (sw.kind != SwitchKind::time && sw.leg >= plan.legs.size())
            fault("a switch names a leg beyond the plan");
    }
    FollowContext context { params, world, path, plan, aim, delay };
    context.now = start_time;
    context.limit = start_time + follow_time_limit;
    context.crouch = plan.crouch;
    context.walk = plan.walk;
    context.fired.assign(plan.switches.size(), false);
    context.result.switch_times.assign(plan.switches.size(), 0);
    // Gives state() something to read before the first tick, so the result holds one record more
    // than the ticks simulated.
    context.result.ticks.push_back(TickRecord { start_time, 0, start, delay.queue.back() });
    Follower(context).run();
    return std::move(context.result);
}

FollowResult sim::follow::follow_fresh(const MovementParameters& params, const arena::movement::World& world,
    const MeasuredPath& path, const Plan& plan, const arena::movement::PlayerState& start, double start_time,
    const AimProvider& aim)
{
    // The delay line made here ends with the call. To carry inputs still under way into a
    // following plan, call follow with a line the caller keeps.
    InputDelay delay = fresh_delay(params.input_latency, aim(start_time, arena::V3 { 1, 0, 0 }));
    return follow(params, world, path, plan, start, start_time, aim, delay);
}

// 0 along x and 90 along y, within -180 to 180; a zero vector gives 0, so callers check for a
// direction first.
double sim::follow::yaw_degrees(double x, double y)
{
    return std::atan2(y, x) * 180 / std::numbers::pi;
}
