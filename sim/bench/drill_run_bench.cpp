// A drill run with 64 bots and a handful of event rows (all bots released at the start, each playing a recipe that
// moves it over the map's floor, a counter every half second, a row per bot that comes out, timed notes), with the
// player standing behind a wall that the bots look through for him every tick: ticks stepped per second against real
// time (64 ticks a second), and a rewind within one checkpoint window against the frame budget of the preview (1/60 s).
#include "sim/bvh/bvh.h"
#include "sim/run/run.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int bot_count = 64;

// Moving: each bot plays a recipe and looks for the player; else the bots have nothing to play and see nothing (the
// run's event side and pacing alone).
base::json::Value arena_value(bool moving)
{
    std::string bots;
    std::string releases;
    for (int i = 0; i < bot_count; ++i) {
        std::string id = "bot_" + std::to_string(i);
        bots += (i ? "," : "") + std::string(R"({"Id":")") + id + R"(","Pos":{"X":)" + std::to_string(i * 50) +
                R"(,"Y":0,"Z":0},"Layout":)" + std::to_string(i % 4) + R"(,"Variants":[{"Id":"v")" +
                (moving ? R"(,"Recipe":{"Kind":"Wide","To":{"X":)" + std::to_string(i * 50 + 120) + R"(,"Y":300,"Z":0}})"
                        : std::string()) +
                "}]}";
        releases += (i ? "," : "") + std::string(R"({"Release":")") + id + R"(","After":)" + std::to_string(i * 0.25) + "}";
    }
    std::string text = R"({"Id":"bench","Map":"de_test","Name":"n","Format":2,)"
                       R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":1600,"Y":900,"Z":0}}]},"Bots":[)" + bots +
                       R"(],"Rules":{"Win":{"When":"Survive","N":100000}},"Events":[)"
                       R"({"When":{"Event":"Start"},"Do":[)" + releases + R"(]},)"
                       R"({"When":{"Event":"Every","S":0.5},"Chance":70,"Do":[{"Increment":"beat"}]},)"
                       R"({"When":{"Event":"BotOut"},"Do":[{"Increment":"out"},{"Score":1}]},)"
                       R"({"When":{"Event":"CounterReached","Counter":"beat"},"If":[{"Value":"botsLeft","Op":">","Than":0}],"Do":[{"Hud":"beat","S":0.25}]},)"
                       R"({"When":{"Event":"Timer","S":30},"Do":[{"Say":"half a minute"}]}]})";
    auto document = base::json::parse(text);
    return *base::json::read_json_value(document->root());
}

// The floor the bots run on, and a wall between them and the player with a gap the bots that come far enough see him
// through; the bots' moves collide with both.
const sim::bvh::Bvh& map()
{
    static const sim::bvh::Bvh bvh = [] {
        std::vector<sim::bvh::Triangle> triangles;
        triangles.push_back({{-1000, -1000, 0}, {5000, -1000, 0}, {5000, 2000, 0}});
        triangles.push_back({{-1000, -1000, 0}, {5000, 2000, 0}, {-1000, 2000, 0}});
        for (float x0 : {-200.0f, 1700.0f}) {
            float x1 = x0 == -200.0f ? 1500.0f : 3400.0f;
            triangles.push_back({{x0, 600, 0}, {x1, 600, 0}, {x1, 600, 200}});
            triangles.push_back({{x0, 600, 0}, {x1, 600, 200}, {x0, 600, 200}});
        }
        return sim::bvh::Bvh::build(std::move(triangles));
    }();
    return bvh;
}

sim::run::Run compile(bool moving = true)
{
    static const base::json::Value with_motion = arena_value(true);
    static const base::json::Value standing = arena_value(false);
    sim::run::Run run =
        *sim::run::compile_run(moving ? with_motion : standing, 42, sim::run::DifficultyChoice::Hard, 1500, moving);
    if (moving)
        sim::run::set_hierarchies(run, &map(), nullptr);
    return run;
}

void BM_StepSixtySeconds(benchmark::State& state)
{
    for (auto _ : state) {
        sim::run::Run run = compile(state.range(0) != 0);
        run.target_time = 60;
        sim::run::step_run(run);
        benchmark::DoNotOptimize(run.state.tick);
    }
    constexpr double ticks = 60 * 64 + 1;
    state.counters["ticks_per_s"] = benchmark::Counter(ticks * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Real time steps 64 ticks a second.
    state.counters["x_real_time"] =
        benchmark::Counter(ticks / 64 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepSixtySeconds)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RewindWithinAWindow(benchmark::State& state)
{
    sim::run::Run run = compile();
    run.target_time = 59.99;
    sim::run::step_run(run);
    for (auto _ : state) {
        // The worst case inside one window: a step back from the window's last tick restores the checkpoint of
        // 55 s and replays 319 ticks.
        run.target_time = 59.97;
        sim::run::step_run(run);
        state.PauseTiming();
        run.target_time = 59.99;
        sim::run::step_run(run);
        state.ResumeTiming();
    }
    state.counters["frame_budget_us"] = 1e6 / 60;
}
BENCHMARK(BM_RewindWithinAWindow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
