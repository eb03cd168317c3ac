#include "sim/jump/jump.h"

#include "arena-format/v3_ops.h"
#include "sim/follow/follow_path.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using arena::V3;
using arena::movement::MoveInput;
using arena::movement::MovementParameters;
using arena::movement::PlayerState;
using arena::movement::World;
using namespace sim::jump;

constexpr int max_tries = 30;
// How far below a state the floor is looked for, where a try starts and where it lands.
constexpr double floor_depth = 2;
// Seconds a try may run before it counts as never landing.
constexpr double try_seconds = 10;
// Seconds a standing jump is followed to find its apex.
constexpr double apex_seconds = 4;
// The peek's refinement tries on each side of the found take-off point, along the line and then across it.
constexpr int refinement_steps = 16;

// Whole ticks in `seconds`, truncated; none for a tick that is not a positive number.
int whole_ticks(double seconds, double tick)
{
    double ticks = seconds / tick;
    if (!(ticks >= 1))
        return 0;
    return static_cast<int>(std::min(ticks, 1e6));
}

double horizontal_distance(const arena::V3& a, const arena::V3& b)
{
    return arena::horizontal_length(b - a);
}

// What one call works out before its tries.
struct Setup {
    const MovementParameters& p;
    const World& world;
    PlayerState start;
    arena::V3 landing;
    bool crouch = false;
    bool walk = false;
    // The horizontal unit direction from the start to the landing point and the distance along it.
    arena::V3 dir {};
    double distance = 0;
    double rise = 0;
    // The launch speed that the take-off tick leaves: the impulse less its extra gravity.
    double launch = 0;
    double top_speed = 0;
    double carry = 0;
    // The speed that a tick of full acceleration adds on the ground.
    double gain = 0;
    int budget = 0;

    arena::V3 point_at(double s) const
    {
        return { start.position.x + dir.x * s, start.position.y + dir.y * s, start.position.z };
    }
    // Landing error along the line: positive past the point.
    double along(const arena::V3& at) const { return arena::dot(arena::horizontal(at - landing), dir); }
    double across(const arena::V3& at) const
    {
        return arena::dot(arena::horizontal(at - landing), arena::V3 { -dir.y, dir.x, 0 });
    }
};

Setup make_setup(const MovementParameters& p, const World& world, const PlayerState& start, const arena::V3& landing,
    bool crouch, bool walk)
{
    Setup c { p, world, start, landing, crouch, walk };
    arena::V3 d = arena::horizontal(landing - start.position);
    c.distance = arena::horizontal_length(d);
    c.dir = c.distance > 1e-6 ? d * (1 / c.distance) : arena::V3 { 1, 0, 0 };
    c.rise = landing.z - start.position.z;
    double g = p.gravity;
    c.launch = p.jump_impulse - p.jump_tick_gravity * g * p.tick;
    double lift = 0;
    if (crouch) {
        double standing = p.standing_hull.maxs.z - p.standing_hull.mins.z;
        double crouched = p.crouched_hull.maxs.z - p.crouched_hull.mins.z;
        lift = (standing - crouched) * p.air_duck_lift;
    }
    double air_time = (c.launch + std::sqrt(std::max(c.launch * c.launch - 2 * g * (c.rise - lift), 0.0))) / g;
    c.top_speed = p.top_speed() * (walk ? p.walk_factor : 1);
    c.carry = c.top_speed * air_time;
    double reference = walk ? p.basis_speed * p.walk_factor : (p.use_weapon_speed ? p.top_speed() : p.basis_speed);
    c.gain = p.accelerate * p.tick * reference;
    c.budget = whole_ticks(try_seconds, p.tick);
    return c;
}

struct TakeOff {
    arena::V3 position;
    double distance = 0;
    double speed = 0;
};

// One simulated try.
struct JumpTry {
    std::optional<TakeOff> take_off;
    std::optional<arena::V3> landing;
    // Where the jump was found to hit something.
    std::optional<arena::V3> blocked;
    // Where the runner was in the air before taking off.
    std::optional<arena::V3> no_floor;
    std::vector<arena::V3> track;
    double apex = std::numeric_limits<double>::lowest();
    double air_time = 0;
    // The aimed take-off point.
    arena::V3 mark;
};

// Records one tick from the take-off on, `position` being where the runner is after it; true when it landed.
bool air_tick(
    const Setup& c, JumpTry& t, const arena::V3& position, const PlayerState& before, const PlayerState& after)
{
    const auto& p = c.p;
    t.track.push_back(position);
    t.air_time += p.tick;
    t.apex = std::max(t.apex, position.z);
    if (after.on_ground) {
        arena::V3 below = position - arena::V3 { 0, 0, floor_depth };
        t.landing = c.world.sweep(arena::movement::hull_of(p, after), position, below).end_position;
        return true;
    }
    if (t.blocked)
        return false;
    // A free flight falls by gravity alone and keeps its horizontal speed; anything else met the map.
    double expected = (before.on_ground ? c.launch : before.velocity.z) - p.gravity * p.tick;
    bool deflected = std::abs(after.velocity.z - expected) > 1;
    bool slowed = arena::horizontal_length(before.velocity) - arena::horizontal_length(after.velocity) > 1;
    if (deflected || slowed)
        t.blocked = position;
    return false;
}

// A run straight along the line, jumping once the runner reaches take-off distance `s`.
JumpTry straight_try(const Setup& c, double s)
{
    JumpTry t;
    t.mark = c.point_at(s);
    const arena::V3 origin = c.start.position;
    PlayerState state = c.start;
    const double yaw = sim::follow::yaw_degrees(c.dir.x, c.dir.y);
    for (int tick = 0; tick < c.budget; ++tick) {
        MoveInput input;
        input.yaw = yaw;
        input.walk = c.walk;
        if (!t.take_off) {
            if (!state.on_ground) {
                t.no_floor = state.position;
                return t;
            }
            double speed = arena::horizontal_length(state.velocity);
            if (speed < 1 && state.position != origin && horizontal_distance(origin, state.position) > 1) {
                t.blocked = state.position;
                return t;
            }
            input.forward = 1;
            double reached = arena::dot(arena::horizontal(state.position - origin), c.dir) + 0.5 * c.p.tick * speed;
            if (reached >= s) {
                input.jump = true;
                input.crouch = c.crouch;
                t.take_off = TakeOff { state.position, reached, speed };
            }
        } else {
            input.crouch = c.crouch;
            if (state.on_ground)
                input.forward = 1;
        }
        const PlayerState before = state;
        state = arena::movement::step(c.p, c.world, state, input);
        if (t.take_off && air_tick(c, t, state.position, before, state))
            return t;
    }
    return t;
}

// A run driven by the path follower through the take-off point `point` to the landing point, its view held at
// `view_yaw`: the way the bot's motion plays the jump, with the game's input latency.
JumpTry follower_try(const Setup& c, const arena::V3& point, double view_yaw)
{
    using namespace sim::follow;
    JumpTry t;
    t.mark = { point.x, point.y, c.start.position.z };
    const PlayerState settled = arena::movement::settle_on_floor(c.p, c.world, c.start, floor_depth);
    const arena::V3 from = settled.position;
    const double a = horizontal_distance(from, point);
    std::vector<arena::V3> waypoints { from };
    if (a >= 1 && horizontal_distance(point, c.landing) >= 1)
        waypoints.push_back(arena::V3 { point.x, point.y, from.z });
    waypoints.push_back(c.landing);
    const MeasuredPath path = measure(waypoints);

    FollowAction action;
    action.jump_at = a;
    action.jump = c.crouch ? LegJump::crouch_jump : LegJump::jump;
    action.end = std::max(path.length(), a + 1);
    action.stop = true;
    const AimProvider aim = [view_yaw](double, const arena::V3&) { return view_yaw; };
    ActionResult run = run_follower(c.p, c.world, path, action, settled, 0, false, c.walk, aim);
    // The first tick is the start; a try is judged over as many ticks as a straight one may run.
    std::vector<TickRecord>& ticks = run.ticks;
    if (ticks.size() > static_cast<std::size_t>(c.budget) + 1)
        ticks.resize(static_cast<std::size_t>(c.budget) + 1);

    auto held_up = [](const FollowEvent& event) { return !event.timed_out; };
    const auto airborne = [](const TickRecord& r) { return !r.state.on_ground; };
    const auto first_airborne = std::find_if(ticks.begin(), ticks.end(), airborne);
    const double lift_time
        = first_airborne == ticks.end() ? std::numeric_limits<double>::infinity() : first_airborne->time;
    for (const auto& event : run.events) {
        if (held_up(event) && event.time < lift_time) {
            t.blocked = event.position;
            return t;
        }
    }
    const auto jump_tick = std::find_if(ticks.begin(), ticks.end(), [](const TickRecord& r) { return r.input.jump; });
    if (jump_tick == ticks.end())
        return t;
    const auto early = std::find_if(ticks.begin(), jump_tick, airborne);
    if (early != jump_tick) {
        t.no_floor = early->state.position;
        return t;
    }
    const auto lift_off = std::find_if(jump_tick, ticks.end(), airborne);
    // The take-off is the tick before the first one in the air.
    if (lift_off == ticks.end() || lift_off == ticks.begin())
        return t;
    const PlayerState& ground = std::prev(lift_off)->state;
    t.take_off = TakeOff { ground.position, a, arena::horizontal_length(ground.velocity) };
    for (auto it = lift_off; it != ticks.end(); ++it) {
        arena::V3 position = it->state.position;
        // A held-up runner is put on the path's end; the track keeps where it was held up.
        for (const auto& event : run.events) {
            if (held_up(event) && std::abs(event.time - it->time) <= 1e-9) {
                position = event.position;
                break;
            }
        }
        if (air_tick(c, t, position, std::prev(it)->state, it->state))
            return t;
    }
    return t;
}

JumpPlan plan_of(JumpTry t)
{
    const TakeOff& take_off = *t.take_off;
    return JumpPlan { std::move(t.track), take_off.position, take_off.distance, take_off.speed, t.air_time, t.apex,
        *t.landing, t.mark };
}

// Fails with TooFar when the line crosses a gap, before the landing point, wider than the jump carries.
std::optional<JumpError> gap_error(const Setup& c)
{
    if (c.distance <= 0)
        return std::nullopt;
    const auto& p = c.p;
    auto has_floor = [&](double s) {
        arena::V3 top = c.point_at(s) + arena::V3 { 0, 0, p.step_height };
        arena::V3 bottom = c.point_at(s) - arena::V3 { 0, 0, floor_depth + p.step_height };
        auto hit = c.world.sweep(p.standing_hull, top, bottom);
        return hit.fraction < 1 && !hit.started_in_solid && hit.normal.z >= p.standable_normal;
    };
    double s = 0;
    while (s < c.distance && has_floor(s))
        s += 4;
    const double gap = s;
    for (; s < c.distance; s += 4) {
        if (!has_floor(s))
            continue;
        double need = std::max(c.distance - std::max(gap - 4, 0.0) - p.standing_hull.maxs.x, 0.0);
        if (need > c.carry)
            return TooFar { need, c.carry };
        return std::nullopt;
    }
    return std::nullopt;
}

// The farthest a try can get: running for its whole budget at the faster of its start speed and the top speed,
// then the flight. A landing beyond it is too far for any run-up, and the floor up to it is not probed: a point
// from a document may lie any distance away.
double reach(const Setup& c)
{
    double speed = std::max(arena::horizontal_length(c.start.velocity), c.p.top_speed());
    double flight = c.top_speed > 0 ? c.carry / c.top_speed : 0;
    return speed * (c.budget * c.p.tick + flight);
}

// The checks that need no try.
std::optional<JumpError> precheck(const Setup& c)
{
    double apex = jump_apex(c.p, c.crouch);
    if (c.rise > apex)
        return TooHigh { c.rise, apex };
    if (!(c.distance <= reach(c)))
        return TooFar { c.distance, c.carry };
    return gap_error(c);
}

using TryAt = std::function<JumpTry(double)>;

// Searches the take-off distance: a first guess from the carry, then steps by the landing error until the error
// changes sign, then halving the bracket.
base::Result<JumpTry, JumpError> search(const Setup& c, const TryAt& try_at)
{
    const double dt = c.p.tick;
    double s = std::clamp(c.distance - c.carry, 0.0, c.distance);
    std::optional<double> lower;
    std::optional<double> upper;
    std::optional<JumpTry> best;
    double best_error = 0;
    double best_tolerance = 0;
    JumpTry last;
    double last_error = 0;
    for (int tries = 0; tries < max_tries;) {
        JumpTry t = try_at(s);
        if (t.no_floor)
            return base::unexpected(JumpError { NoFloor { t.no_floor->x, t.no_floor->y, t.no_floor->z } });
        if (!t.landing) {
            arena::V3 at = t.blocked ? *t.blocked : (t.track.empty() ? c.landing : t.track.back());
            return base::unexpected(JumpError { HitsMap { at.x, at.y, at.z } });
        }
        double e = c.along(*t.landing);
        double v = t.take_off ? t.take_off->speed : 0;
        bool ok = !t.blocked && std::abs(t.landing->z - c.landing.z) <= 2;
        if (ok && std::abs(e) <= 0.5 + 0.5 * dt * v)
            return t;
        if (ok) {
            if (!best || std::abs(e) < std::abs(best_error)) {
                // A take-off still below top speed may land a tick's speed gain farther or shorter.
                double gained = v < c.top_speed - 1e-6 ? t.air_time * c.gain : 0;
                best = t;
                best_error = e;
                best_tolerance = 0.5 + 0.5 * (dt * v + gained);
            }
        } else if (std::abs(e) <= 8) {
            arena::V3 at = t.blocked ? *t.blocked : *t.landing;
            return base::unexpected(JumpError { HitsMap { at.x, at.y, at.z } });
        }
        if (e < 0)
            lower = lower ? std::max(*lower, s) : s;
        else
            upper = upper ? std::min(*upper, s) : s;
        double next = lower && upper ? (*lower + *upper) / 2 : std::clamp(s - e, 0.0, c.distance);
        bool converged = lower && upper && std::abs(next - s) < 0.001 && std::abs(*upper - *lower) < 0.001;
        last = std::move(t);
        last_error = e;
        if (converged || next == s)
            break;
        ++tries;
        s = next;
    }
    if (best && std::abs(best_error) <= best_tolerance)
        return std::move(*best);
    if (last_error > 0 && s <= 0)
        return base::unexpected(JumpError { TooClose { last_error } });
    if (last.blocked)
        return base::unexpected(JumpError { HitsMap { last.blocked->x, last.blocked->y, last.blocked->z } });
    double carried = last.take_off ? horizontal_distance(last.take_off->position, *last.landing) : 0;
    return base::unexpected(JumpError { TooFar { c.distance, carried } });
}

// The refinement's offsets: the near side first, then the far side.
std::vector<int> refinement_offsets()
{
    std::vector<int> offsets;
    for (int i = -refinement_steps; i <= refinement_steps; ++i) {
        if (i != 0)
            offsets.push_back(i);
    }
    return offsets;
}

// A try that may stand in for the plan: it took off from the floor and landed clear at the point's height.
bool qualifies(const Setup& c, const JumpTry& t)
{
    return t.take_off && t.landing && !t.blocked && !t.no_floor && std::abs(t.landing->z - c.landing.z) <= 2;
}

// A followed run-up drifts off the line with the latency of its keys: the take-off point is moved along the line,
// then across it, while that brings the landing nearer to the point.
JumpTry refine(const Setup& c, JumpTry plan, double view_yaw)
{
    const arena::V3 origin = c.start.position;
    if (std::abs(c.along(*plan.landing)) > 2) {
        const double step = std::max(plan.take_off->speed, 1.0) * c.p.tick * 0.125;
        const double base = arena::dot(arena::horizontal(plan.mark - origin), c.dir);
        for (int i : refinement_offsets()) {
            const double s = base + i * step;
            if (s < 0)
                continue;
            JumpTry t = follower_try(c, c.point_at(s), view_yaw);
            if (qualifies(c, t) && std::abs(c.along(*t.landing)) < std::abs(c.along(*plan.landing)))
                plan = std::move(t);
        }
    }
    if (std::abs(c.along(*plan.landing)) <= 2 && std::abs(c.across(*plan.landing)) <= 0.5)
        return plan;
    auto score = [&](const JumpTry& t) {
        const double along = std::abs(c.along(*t.landing));
        const double across = std::abs(c.across(*t.landing));
        return std::max(across - 8, 0.0) + 4 * std::max(along - 2, 0.0) + 0.001 * across;
    };
    const arena::V3 base = c.point_at(arena::dot(arena::horizontal(plan.mark - origin), c.dir));
    const arena::V3 sideways { -c.dir.y, c.dir.x, 0 };
    double best = score(plan);
    for (int i : refinement_offsets()) {
        JumpTry t = follower_try(c, base + sideways * (0.5 * i), view_yaw);
        if (!qualifies(c, t))
            continue;
        const double s = score(t);
        if (s < best) {
            best = s;
            plan = std::move(t);
        }
    }
    return plan;
}

} // namespace

double sim::jump::jump_apex(const MovementParameters& p, bool crouch)
{
    int ticks = whole_ticks(apex_seconds, p.tick);
    if (ticks == 0)
        return 0;
    arena::movement::FlatFloor floor { 0 };
    World world = floor.world();
    PlayerState state;
    state.on_ground = true;
    MoveInput input;
    input.crouch = crouch;
    input.jump = true;
    state = arena::movement::step(p, world, state, input);
    double apex = std::max(state.position.z, 0.0);
    input.jump = false;
    for (int tick = 1; tick < ticks && !state.on_ground; ++tick) {
        state = arena::movement::step(p, world, state, input);
        apex = std::max(apex, state.position.z);
    }
    return apex;
}

base::Result<JumpPlan, JumpError> sim::jump::plan_jump(const MovementParameters& p, const World& world,
    const PlayerState& start, const arena::V3& landing, bool crouch, bool walk)
{
    const Setup c = make_setup(p, world, start, landing, crouch, walk);
    if (auto error = precheck(c))
        return base::unexpected(*error);
    JumpTry found = TRY(search(c, [&](double s) { return straight_try(c, s); }));
    return plan_of(std::move(found));
}

base::Result<JumpPlan, JumpError> sim::jump::plan_jump_peek(const MovementParameters& p, const World& world,
    const PlayerState& start, const arena::V3& landing, bool crouch, bool walk, double view_yaw)
{
    const Setup c = make_setup(p, world, start, landing, crouch, walk);
    if (auto error = precheck(c))
        return base::unexpected(*error);
    JumpTry found = TRY(search(c, [&](double s) { return follower_try(c, c.point_at(s), view_yaw); }));
    return plan_of(refine(c, std::move(found), view_yaw));
}
