#include "sim/follow/inputs.h"

#include "arena-format/v3_ops.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace {

using arena::V3;
using arena::movement::MoveInput;
using arena::movement::PlayerState;

constexpr int max_stop_ticks = 256;

// The speed and the carried key at the start of a tick of the stop, compared bit for bit.
struct StopState {
    double speed = 0;
    double carry = 0;

    bool at_rest() const { return speed == 0; }
    bool operator==(const StopState& other) const
    {
        return std::bit_cast<std::uint64_t>(speed) == std::bit_cast<std::uint64_t>(other.speed)
            && std::bit_cast<std::uint64_t>(carry) == std::bit_cast<std::uint64_t>(other.carry);
    }
};

// The cosine and sine of a view yaw. The follower blends two inputs on every tick, mostly of one view or of no
// keys at all, and turning each of them and the blend into the view anew was most of that blend's time.
struct ViewTurn {
    double c = 1;
    double s = 0;
};

ViewTurn view_turn(double yaw_degrees)
{
    const double yaw = yaw_degrees * arena::radians_per_degree;
    return {std::cos(yaw), std::sin(yaw)};
}

// No key down in a finite view: its world vector is zeros whatever the turn, shorter than any length kept.
bool no_keys(const MoveInput& input)
{
    return input.forward == 0 && input.side == 0 && std::isfinite(input.yaw);
}

// key_vector with the input's turn given.
V3 turned_key_vector(const MoveInput& input, const ViewTurn& turn)
{
    const V3 v{input.forward * turn.c + input.side * turn.s, input.forward * turn.s - input.side * turn.c, 0};
    const double l = arena::length(v);
    if (l < 1e-9)
        return {};
    return l > 1 ? v * (1 / l) : v;
}

// in_view_frame with the view's turn given.
MoveInput turned_into_view(const V3& world, double yaw_degrees, const ViewTurn& turn)
{
    MoveInput input;
    input.yaw = yaw_degrees;
    if (horizontal_length(world) <= 1e-12)
        return input;
    input.forward = world.x * turn.c + world.y * turn.s;
    input.side = world.x * turn.s - world.y * turn.c;
    return input;
}

} // namespace

arena::V3 sim::follow::key_vector(const MoveInput& input)
{
    if (no_keys(input))
        return {};
    return turned_key_vector(input, view_turn(input.yaw));
}

MoveInput sim::follow::in_view_frame(const arena::V3& world, double yaw_degrees)
{
    if (horizontal_length(world) <= 1e-12)
        return turned_into_view(world, yaw_degrees, {});
    return turned_into_view(world, yaw_degrees, view_turn(yaw_degrees));
}

sim::follow::InputDelay sim::follow::fresh_delay(double latency_ticks, double yaw)
{
    InputDelay delay;
    double latency = std::max(latency_ticks, 0.0);
    double whole = std::floor(latency);
    delay.whole = static_cast<std::size_t>(whole);
    delay.fraction = latency - whole;
    MoveInput neutral;
    neutral.yaw = yaw;
    delay.queue.assign(delay.whole + 2, neutral);
    return delay;
}

MoveInput sim::follow::push_input(InputDelay& delay, const MoveInput& input)
{
    delay.queue.push_back(input);
    while (delay.queue.size() > delay.whole + 2)
        delay.queue.pop_front();
    if (delay.queue.size() < delay.whole + 2) {
        std::fputs("out of bounds access\n", stderr);
        std::abort();
    }
    std::size_t n = delay.queue.size();
    return blend_inputs(delay.queue[n - delay.whole - 2], delay.queue[n - delay.whole - 1], delay.fraction);
}

MoveInput sim::follow::blend_inputs(const MoveInput& older, const MoveInput& newer, double fraction)
{
    // The newer input's view is turned at most once, for its keys and for the blend, and the older one shares it
    // when it is the same view.
    std::optional<ViewTurn> newer_turn;
    const auto turn_of_newer = [&] {
        if (!newer_turn)
            newer_turn = view_turn(newer.yaw);
        return *newer_turn;
    };
    const V3 newer_keys = no_keys(newer) ? V3{} : turned_key_vector(newer, turn_of_newer());
    const bool same_view = std::bit_cast<std::uint64_t>(older.yaw) == std::bit_cast<std::uint64_t>(newer.yaw);
    const V3 older_keys = no_keys(older) ? V3{}
        : turned_key_vector(older, same_view ? turn_of_newer() : view_turn(older.yaw));
    arena::V3 mix = newer_keys * (1 - fraction) + older_keys * fraction;
    MoveInput blended = horizontal_length(mix) <= 1e-12 ? turned_into_view(mix, newer.yaw, {})
                                                        : turned_into_view(mix, newer.yaw, turn_of_newer());
    const MoveInput& keys = fraction >= 0.5 ? older : newer;
    blended.walk = keys.walk;
    blended.crouch = keys.crouch;
    blended.jump = keys.jump;
    return blended;
}

std::vector<MoveInput> sim::follow::pending_inputs(const InputDelay& delay)
{
    std::size_t n = delay.queue.size();
    if (delay.whole > 0 && n <= delay.whole) {
        std::fputs("out of bounds access\n", stderr);
        std::abort();
    }
    std::vector<MoveInput> pending;
    pending.reserve(delay.whole);
    for (std::size_t i = 0; i < delay.whole; ++i)
        pending.push_back(blend_inputs(delay.queue[n - delay.whole + i - 1], delay.queue[n - delay.whole + i], delay.fraction));
    return pending;
}

PlayerState sim::follow::predict_pending(
    const InputDelay& delay, const MovementParameters& params, const PlayerState& state)
{
    PlayerState test = arena::movement::look_ahead_state(state);
    auto world = arena::movement::look_ahead_world();
    for (const auto& input : pending_inputs(delay))
        test = arena::movement::step(params, world, test, input);
    return test;
}

double sim::follow::ground_step(const MovementParameters& params, double speed, double input, Gait gait)
{
    return arena::movement::axis_speed_after_tick(params, speed, input, gait);
}

double sim::follow::stop_distance(
    const MovementParameters& params, double v, Gait gait, double carry, double fraction, double scale)
{
    double distance = 0;
    if (fraction <= 0 && scale >= 1) {
        if (v <= 0)
            return 0;
        double f = v;
        for (int tick = 0; tick < max_stop_ticks && f > 0; ++tick) {
            f = arena::movement::counter_step(params, f, gait).speed_after;
            distance += params.tick * f;
        }
        return distance;
    }
    // Only the new key's share of the blended input can be chosen; the carried share of the last key acts anyway.
    double share = (1 - fraction) * scale;
    // At rest, a carried share that does not die out (half a tick of latency carries as much as the new key holds)
    // is undone by each next key and comes back with its sign turned, tick after tick, until the limit. Once the
    // state at rest repeats one of the last two, the ticks left only go round it and add no distance: the answer is
    // what the limit would give, without the ticks.
    StopState seen[2] {};
    int kept = 0;
    for (int tick = 0; tick < max_stop_ticks && (v != 0 || std::abs(carry) >= 1e-9); ++tick) {
        const StopState now { v, carry };
        if (now.at_rest() && ((kept >= 1 && seen[0].at_rest() && now == seen[0])
                || (kept >= 2 && seen[0].at_rest() && seen[1].at_rest() && now == seen[1])))
            return distance;
        seen[1] = seen[0];
        seen[0] = now;
        kept = std::min(kept + 1, 2);
        double wanted = v == 0 ? 0 : arena::sign(v) * arena::movement::counter_step(params, std::abs(v), gait).input;
        double key = 0;
        if (share > 1e-12)
            key = std::clamp((std::clamp(wanted, carry - share, carry + share) - carry) / share, -1.0, 1.0);
        v = ground_step(params, v, share * key + carry, gait);
        carry = fraction * scale * key;
        distance += params.tick * v;
    }
    return distance;
}

double sim::follow::brake_input(const MovementParameters& params, double vs, double distance, Gait gait,
    std::span<const double> committed, double previous, double fraction, double scale)
{
    double h = vs;
    double covered = 0;
    for (double c : committed) {
        h = ground_step(params, h, c, gait);
        covered += params.tick * h;
    }
    double still = params.stop_speed * params.friction * params.tick;
    if (std::abs(distance - covered) <= 0.5 && std::abs(h) <= still && std::abs(vs) <= still)
        return 0;

    double carried = previous * fraction;
    double fresh = 1 - fraction;
    auto end_point = [&](double key) {
        double after = ground_step(params, h, scale * key * fresh + carried, gait);
        return covered + params.tick * after + stop_distance(params, after, gait, fraction * scale * key, fraction, scale);
    };
    if (end_point(1) <= distance)
        return 1;
    if (end_point(-1) >= distance)
        return -1;
    double lo = -1;
    double hi = 1;
    for (int i = 0; i < 40; ++i) {
        double key = (lo + hi) / 2;
        if (end_point(key) > distance)
            hi = key;
        else
            lo = key;
    }
    return lo;
}

MoveInput sim::follow::keys_for_input(const MovementParameters& params, const InputDelay& delay,
    const PlayerState& state, const MoveInput& ideal, const arena::V3& wanted)
{
    if (!state.on_ground)
        return ideal;
    const PlayerState start = predict_pending(delay, params, state);
    auto world = arena::movement::look_ahead_world();
    const MoveInput& last = delay.queue.back();
    auto two_ticks = [&](const MoveInput& input) {
        PlayerState first = arena::movement::step(params, world, start, blend_inputs(last, input, delay.fraction));
        PlayerState second = arena::movement::step(params, world, first, input);
        return std::pair { horizontal(first.velocity), horizontal(second.velocity) };
    };
    // The reference keeps only the ideal's motion along the wanted direction, so sideways drift counts as error.
    arena::V3 along = unit_horizontal(wanted);
    auto [ideal_first, ideal_second] = two_ticks(ideal);
    arena::V3 reference_first = along * dot(ideal_first, along);
    arena::V3 reference_second = along * dot(ideal_second, along);

    MoveInput best = ideal;
    double best_score = std::numeric_limits<double>::max();
    for (const auto& keys : arena::movement::key_combinations()) {
        MoveInput trial = ideal;
        trial.forward = keys.forward;
        trial.side = keys.side;
        trial.jump = false;
        auto [first, second] = two_ticks(trial);
        arena::V3 e1 = first - reference_first;
        arena::V3 e2 = second - reference_second;
        double score = dot(e1, e1) + dot(e2, e2) + 0.001 * keys.pressed;
        if (score < best_score) {
            best_score = score;
            best = trial;
        }
    }
    best.jump = ideal.jump;
    return best;
}

MoveInput sim::follow::keys_for_velocity(const MovementParameters& params, const InputDelay& delay,
    const PlayerState& state, const MoveInput& ideal, Gait gait)
{
    if (!state.on_ground)
        return ideal;
    arena::V3 velocity = horizontal(predict_pending(delay, params, state).velocity);
    double speed = length(velocity);
    if (speed == 0) {
        MoveInput still = ideal;
        still.forward = 0;
        still.side = 0;
        return still;
    }
    arena::V3 direction = velocity * (1 / speed);
    double press = arena::movement::counter_step(params, speed, gait).input;
    MoveInput brake = in_view_frame(direction * press, ideal.yaw);
    brake.walk = ideal.walk;
    brake.crouch = ideal.crouch;
    brake.jump = ideal.jump;
    return keys_for_input(params, delay, state, brake, direction);
}

MoveInput sim::follow::idle_input(const IdleContext& context)
{
    const PlayerState& state = context.state;
    MoveInput input;
    input.walk = context.walk;
    input.crouch = context.crouch;
    arena::V3 velocity = horizontal(state.velocity);
    if (state.on_ground && length(velocity) > 0) {
        arena::V3 direction = unit_horizontal(velocity);
        input.yaw = context.aim(context.time, direction);
        Gait gait = context.crouch || state.ducked ? Gait::crouch : (context.walk ? Gait::walk : Gait::run);
        return keys_for_velocity(context.params, context.delay, state, input, gait);
    }
    input.yaw = context.aim(context.time, context.last_direction);
    return input;
}
