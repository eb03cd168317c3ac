#include "arena-format/movement/keys.h"

#include "arena-format/v3_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The presses the halvings can end on: multiples of this from 0 to 1, each a double exactly.
constexpr int halvings = 40;
constexpr double press_step = 0x1p-40;
constexpr std::int64_t press_steps = std::int64_t { 1 } << halvings;

// Whether `press` against `speed` leaves the motion going on after the tick.
bool still_moving(const arena::movement::MovementParameters& p, double speed, double press, arena::movement::Gait gait)
{
    return arena::movement::axis_speed_after_tick(p, speed, -press, gait) > 0;
}

// The halvings from [0, 1] toward the weakest press that stops the motion, each keeping the side that still moves
// low and the side that stops high.
double halved_press(const arena::movement::MovementParameters& p, double speed, arena::movement::Gait gait)
{
    double lo = 0;
    double hi = 1;
    for (int i = 0; i < halvings; ++i) {
        double press = (lo + hi) / 2;
        if (still_moving(p, speed, press, gait))
            lo = press;
        else
            hi = press;
    }
    return hi;
}

// What the halvings end on, found from the press worked out in closed form and a few steps beside it. A harder press
// never leaves more speed (each operation of the tick keeps the order of its inputs), so the halvings end on the
// first step whose press stops the motion: the one found here when it stops and the step below it does not (or it
// is the first). When the closed form misses by more than a few steps the halvings are run instead.
double weakest_stopping_press(
    const arena::movement::MovementParameters& p, double speed, double after_friction, arena::movement::Gait gait)
{
    const double rate = p.accelerate * p.tick * p.acceleration_basis(gait);
    const double guess = std::ceil((after_friction - 1) / rate / press_step);
    if (!(guess >= 1 && guess <= static_cast<double>(press_steps)))
        return halved_press(p, speed, gait);
    auto step = static_cast<std::int64_t>(guess);
    const auto moving = [&](std::int64_t at) { return still_moving(p, speed, static_cast<double>(at) * press_step, gait); };
    constexpr int most_moves = 4;
    for (int i = 0; i < most_moves && step < press_steps && moving(step); ++i)
        ++step;
    for (int i = 0; i < most_moves && step > 1 && !moving(step - 1); ++i)
        --step;
    if (!moving(step) && (step == 1 || moving(step - 1)))
        return static_cast<double>(step) * press_step;
    return halved_press(p, speed, gait);
}

} // namespace

double arena::movement::axis_speed_after_tick(const MovementParameters& p, double v, double u, Gait gait)
{
    double speed = std::abs(v);
    if (speed >= 0.1)
        speed = std::max(speed - std::max(speed, p.stop_speed) * p.friction * p.tick, 0.0);
    double w = sign(v) * speed;
    double strength = std::min(std::abs(u), 1.0);
    double wish = p.wished_speed(gait) * strength;
    if (wish > 0) {
        double room = wish - sign(u) * w;
        if (room > 0)
            w += sign(u) * std::min(strength * p.accelerate * p.tick * p.acceleration_basis(gait), room);
    }
    return std::abs(w) < 1 ? 0.0 : w;
}

arena::movement::CounterStep arena::movement::counter_step(const MovementParameters& p, double v, Gait gait)
{
    double after_friction = v;
    if (std::abs(v) >= 0.1)
        after_friction = sign(v) * std::max(std::abs(v) - std::max(std::abs(v), p.stop_speed) * p.friction * p.tick, 0.0);
    if (after_friction < 1)
        return {};
    double full = axis_speed_after_tick(p, v, -1, gait);
    if (full >= 0)
        return { -1, full };
    const double hi = weakest_stopping_press(p, v, after_friction, gait);
    return { -hi, std::max(axis_speed_after_tick(p, v, -hi, gait), 0.0) };
}

arena::movement::PlayerState arena::movement::look_ahead_state(const PlayerState& state)
{
    PlayerState test = state;
    test.position = {};
    test.velocity = horizontal(state.velocity);
    test.on_ground = true;
    return test;
}

arena::movement::World arena::movement::look_ahead_world()
{
    static constexpr FlatFloor floor { 0 };
    return floor.world();
}

std::array<arena::movement::KeyCombination, 9> arena::movement::key_combinations()
{
    std::array<KeyCombination, 9> all;
    std::size_t k = 0;
    for (int f = -1; f <= 1; ++f) {
        for (int s = -1; s <= 1; ++s) {
            double share = f != 0 && s != 0 ? diagonal_share : 1.0;
            all[k++] = KeyCombination { f * share, s * share, (f != 0 ? 1 : 0) + (s != 0 ? 1 : 0) };
        }
    }
    return all;
}

arena::movement::MoveInput arena::movement::full_speed_keys(
    const MovementParameters& p, const PlayerState& state, const MoveInput& ideal)
{
    double strength = std::hypot(ideal.forward, ideal.side);
    if (!state.on_ground || strength < 1e-12)
        return ideal;
    V3 wish = world_vector(ideal);
    double wish_length = length(wish);
    V3 direction = wish_length < 1e-9 ? V3 {} : wish * (1 / wish_length);
    Gait gait = state.ducked || ideal.crouch ? Gait::crouch : (ideal.walk ? Gait::walk : Gait::run);
    // A little above the reachable speed, so that the keys that accelerate hardest along the direction win.
    V3 target = direction * (p.wished_speed(gait) + 25);

    PlayerState test = look_ahead_state(state);
    World world = look_ahead_world();

    MoveInput best = ideal;
    double best_cost = std::numeric_limits<double>::max();
    for (const auto& keys : key_combinations()) {
        MoveInput trial = ideal;
        trial.forward = keys.forward;
        trial.side = keys.side;
        V3 v = step(p, world, test, trial).velocity;
        double cost = (v.x - target.x) * (v.x - target.x) + (v.y - target.y) * (v.y - target.y) + 0.001 * keys.pressed;
        if (cost < best_cost) {
            best_cost = cost;
            best = trial;
        }
    }
    return best;
}
