// The jump planner and the motion plan, each beside an anchor measured in the same run: the movement step alone
// (one tick of the model in the same world, with its traces) and the path follower's own ticks. The planner's figure
// is per call, for the longest searches found on each world; the plan's figures are ticks per second of planned
// track.
#include "sim/follow/follow.h"
#include "sim/jump/jump.h"
#include "sim/plan/recorded_inputs.h"
#include "sim/plan/simulate_motion.h"
#include "arena-format/tests/box_world.h"
#include "arena-format/tests/movement_fixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using arena::V3;
using arena::testing::BoxWorld;
using arena::testing::SolidBox;

const BoxWorld& flat()
{
    static const BoxWorld world { 0, {} };
    return world;
}

// A low wall across the line at x = 260 to 270, 40 u tall, and 49 crates around the run, none on the line: every
// trace sweeps all 50 boxes.
const BoxWorld& fifty_boxes()
{
    static const BoxWorld world = [] {
        BoxWorld w { 0, { SolidBox { { 260, -500, 0 }, { 270, 500, 40 } } } };
        for (int i = 0; i < 49; ++i) {
            double x = -400 + (i % 7) * 150;
            double y = (i % 2 == 0 ? 1 : -1) * (600 + (i / 7) * 100);
            w.boxes.push_back(SolidBox { { x, y, 0 }, { x + 32, y + 32, 64 } });
        }
        return w;
    }();
    return world;
}

// A world that counts its traces, to report how much work a call does.
struct CountingWorld {
    arena::movement::World inner;
    mutable std::int64_t traces = 0;

    static arena::movement::TraceHit trace(
        const void* data, const arena::movement::HullBox& box, const V3& start, const V3& end)
    {
        const auto& self = *static_cast<const CountingWorld*>(data);
        ++self.traces;
        return self.inner.sweep(box, start, end);
    }
    arena::movement::World world() const { return { this, trace }; }
};

void report_ticks(benchmark::State& state, std::int64_t ticks_per_iteration)
{
    state.counters["ticks/s"] = benchmark::Counter(
        static_cast<double>(ticks_per_iteration) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ticks"] = static_cast<double>(ticks_per_iteration);
}

// Anchor: the movement step alone, running forward and turning, 640 ticks (one try's budget) per iteration.
void step_anchor(benchmark::State& state, const BoxWorld& box_world)
{
    auto params = arena::testing::ak47();
    auto world = box_world.world();
    for (auto _ : state) {
        auto player = arena::testing::on_ground();
        for (int tick = 0; tick < 640; ++tick) {
            arena::movement::MoveInput input;
            input.forward = 1;
            input.yaw = tick * 0.5;
            player = arena::movement::step(params, world, player, input);
        }
        benchmark::DoNotOptimize(player);
    }
    report_ticks(state, 640);
}

void step_flat(benchmark::State& state)
{
    step_anchor(state, flat());
}

void step_fifty_boxes(benchmark::State& state)
{
    step_anchor(state, fifty_boxes());
}

// The longest searches found: on the flat floor a crouch-jump from rest onto a point 168 u away, which the runner
// cannot reach at speed (20 tries, bisected to the end); among the boxes a jump over the wall onto a point it
// cannot clear in time (18 tries, ending "too far").
void plan_jump_longest(benchmark::State& state, const BoxWorld& box_world, V3 landing, bool crouch)
{
    auto params = arena::testing::ak47();
    auto start = arena::testing::on_ground();
    CountingWorld counting { box_world.world() };
    auto counted = counting.world();
    (void)sim::jump::plan_jump(params, counted, start, landing, crouch, false);
    auto world = box_world.world();
    for (auto _ : state) {
        auto plan = sim::jump::plan_jump(params, world, start, landing, crouch, false);
        benchmark::DoNotOptimize(plan);
    }
    state.counters["traces/call"] = static_cast<double>(counting.traces);
}

void plan_jump_flat(benchmark::State& state)
{
    plan_jump_longest(state, flat(), { 168, 0, 0 }, true);
}

void plan_jump_fifty_boxes(benchmark::State& state)
{
    plan_jump_longest(state, fifty_boxes(), { 300, 0, 0 }, false);
}

arena::Step make_step(arena::Step::Body body)
{
    return arena::Step { std::move(body) };
}

// About ten seconds of mixed motion around a 200 u square: runs, a walk, a wait, a look, a jump, a running throw,
// a partial move and the way back, a crouched wait at the end.
arena::Motion mixed_motion()
{
    arena::Motion m;
    m.path = std::vector<std::array<double, 3>> { { 0, 0, 0 }, { 200, 0, 0 }, { 200, 200, 0 }, { 0, 200, 0 } };
    arena::ThrowAim aim { -10, 90, arena::Technique::Run, std::nullopt, {} };
    arena::Throw grenade;
    grenade.item = "weapon_smokegrenade";
    grenade.aim = aim;
    m.steps = {
        make_step(arena::MoveStep { { 0, 2 }, {}, {}, {} }),
        make_step(arena::WaitStep { { 0.25, 0.25 }, {} }),
        make_step(arena::LookStep { 180, V3 { 0, 0, 64 }, {}, {} }),
        make_step(arena::MoveStep { { 2, 3 }, arena::Gait::Walk, arena::Until { {}, arena::NumRange { 0.5, 0.5 }, {} }, {} }),
        make_step(arena::BackStep { { 0, 0 }, {}, {} }),
        make_step(arena::JumpStep { { 200, 200, 0 }, { 200, 40, 0 }, std::nullopt, {} }),
        make_step(grenade),
        make_step(arena::PoseStep { true, std::nullopt, {} }),
        make_step(arena::WaitStep { { 2, 2 }, {} }),
    };
    return m;
}

// Anchor: the follower's own ticks, running the square's three sides and stopping.
void follower_anchor(benchmark::State& state)
{
    auto params = arena::testing::ak47();
    auto world = flat().world();
    std::vector<V3> points { { 0, 0, 0 }, { 200, 0, 0 }, { 200, 200, 0 }, { 0, 200, 0 } };
    auto path = sim::follow::measure(points);
    sim::follow::Plan plan;
    sim::follow::Leg leg;
    leg.end = path.length();
    leg.stop = true;
    plan.legs.push_back(leg);
    sim::follow::AimProvider aim = [](double, const V3& d) { return sim::follow::yaw_degrees(d.x, d.y); };
    std::int64_t ticks = 0;
    for (auto _ : state) {
        auto result = sim::follow::follow_fresh(
            params, world, path, plan, arena::testing::on_ground(), 0, aim);
        ticks = static_cast<std::int64_t>(result.ticks.size()) - 1;
        benchmark::DoNotOptimize(result);
    }
    report_ticks(state, ticks);
}

void simulate_motion_mixed(benchmark::State& state)
{
    auto params = arena::testing::ak47();
    auto world = flat().world();
    const arena::Motion motion = mixed_motion();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        auto track = sim::plan::simulate_motion(params, world, {}, 0, false, {}, motion, {});
        if (!track) {
            state.SkipWithError("the mixed motion does not plan");
            return;
        }
        ticks = static_cast<std::int64_t>(track->ticks.size()) - 1;
        benchmark::DoNotOptimize(track);
    }
    report_ticks(state, ticks);
}

// A 3000-frame recording at 64 frames a second, made by stepping its own inputs (running and circling), so the
// re-simulation in the world never drifts from it and runs to its end.
arena::FramesJson recorded_run()
{
    auto params = arena::testing::ak47();
    auto world = flat().world();
    arena::FramesJson recording;
    recording.rate = 64;
    arena::Inputs inputs;
    inputs.rate = 64;
    auto player = arena::testing::on_ground();
    for (int k = 0; k < 3000; ++k) {
        double yaw = std::fmod(k * 0.75, 360.0);
        arena::InputTick tick { sim::plan::buttons::forward, 0, yaw };
        inputs.ticks.push_back(tick);
        if (k > 0)
            player = arena::movement::step(params, world, player, sim::plan::recorded_input(tick));
        arena::Frame frame;
        frame.x = player.position.x;
        frame.y = player.position.y;
        frame.z = player.position.z;
        frame.w = yaw;
        recording.frames.push_back(frame);
    }
    inputs.ticks.push_back(inputs.ticks.back());
    recording.inputs = inputs;
    return recording;
}

void simulate_motion_recorded(benchmark::State& state)
{
    auto params = arena::testing::ak47();
    auto world = flat().world();
    arena::Motion motion;
    motion.steps.push_back(make_step(recorded_run()));
    sim::plan::PlanOptions options;
    options.frames_mode = sim::plan::FramesMode::SimulateInWorld;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        auto track = sim::plan::simulate_motion(params, world, {}, 0, false, {}, motion, options);
        if (!track) {
            state.SkipWithError("the recorded motion does not plan");
            return;
        }
        ticks = static_cast<std::int64_t>(track->ticks.size()) - 1;
        benchmark::DoNotOptimize(track);
    }
    report_ticks(state, ticks);
}

BENCHMARK(step_flat)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(plan_jump_flat)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(step_fifty_boxes)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(plan_jump_fifty_boxes)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(follower_anchor)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(simulate_motion_mixed)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(simulate_motion_recorded)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
