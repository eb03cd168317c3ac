// The simulation core on the generated 200-bot arena: compiling every bot variant, and evaluating keyed timelines
// into 32 frames per second for all 200 bots, against real time (200 bots x 32 frames each second). Anchors in the
// same run: reading the arena's JSON text into a value, and sampling the finished recordings of all bots.
#include "sim/compile/compile_motion.h"
#include "sim/timeline/frames.h"
#include "sim/timeline/recording.h"
#include "arena-format/bench/large_arena.h"
#include "arena-format/json/access.h"

#include "base/json/parse.h"
#include "base/json/value.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// One second of play for the whole arena is 6400 bot frames. A measured rate divided by this reads
// 1 at exactly real time and 10 at 64,000 frames a second. It holds only while timelines() makes
// 200 bots and the recordings run at 32 frames a second.
constexpr double real_time_frames = 200 * 32.0;

// The text must be valid JSON, because neither result is tested before it is dereferenced.
base::json::Value parse(const std::string& text)
{
    auto document = base::json::parse(text);
    return *base::json::read_json_value(document->root());
}

// Generated on the first call and kept, so later calls pay only for the lookup.
const std::string& arena_text()
{
    static const std::string text = arena_bench::large_arena();
    return text;
}

// Parsed once per process, so repeated passes of the compile benchmark do not measure JSON reading
// again.
const base::json::Value& arena()
{
    static const base::json::Value value = parse(arena_text());
    return value;
}

void BM_ReadArenaValue(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(arena_text()));
}
BENCHMARK(BM_ReadArenaValue)->Unit(benchmark::kMillisecond);

void BM_CompileArena(benchmark::State& state)
{
    // Runs on across iterations, so the rate below needs no multiplying by the iteration count: 3
    // passes over 500 variants count 1500.
    std::size_t variants = 0;
    for (auto _ : state) {
        for (const auto& bot : arena::json::array_field(arena(), "Bots")) {
            for (const auto& variant : arena::json::variants_of(bot)) {
                benchmark::DoNotOptimize(sim::compile::compile_bot_motion(bot, variant, nullptr));
                ++variants;
            }
        }
    }
    state.counters["variants_per_s"] = benchmark::Counter(static_cast<double>(variants), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompileArena)->Unit(benchmark::kMillisecond);

// 200 different keyed timelines of about 8 s: three position keys with a wait, a walk change and two look keys.
std::vector<sim::timeline::BotTimeline> timelines()
{
    std::vector<sim::timeline::BotTimeline> out;
    for (int b = 0; b < 200; ++b) {
        auto t = sim::timeline::new_timeline();
        // Spreads the bots 8 units apart in x. The benchmarks derive each start from the same b *
        // 8, so the two must change together.
        double s = b * 8.0;
        auto key = [](double time, double x, double y) {
            arena::PosKey k;
            k.t = time;
            k.v = { x, y, 0 };
            return k;
        };
        // Bot 10 has s = 80: it is at (380, 0) at 2 s, (380, 250) at 4.5 s and (80, 260) at 8 s.
        // The added b makes the last leg differ from bot to bot.
        t.pos = { key(2, s + 300, 0), key(4.5, s + 300, 250), key(8, s, 250 + b) };
        t.pos[1].wait = 0.5;
        t.pos[0].smooth = true;
        t.walk = { arena::BoolKey { 5, true, {} } };
        t.yaw = { arena::YawKey { 1, 90, std::nullopt, {} }, arena::YawKey { 6, -90, std::nullopt, {} } };
        out.push_back(std::move(t));
    }
    return out;
}

void BM_EvaluateTimelines(benchmark::State& state)
{
    auto all = timelines();
    // Gives no ground height for any point, so the figure contains no cost of a real ground query.
    auto no_ground = [](const sim::timeline::Point3&) { return std::optional<float> {}; };
    double frames = 0;
    for (auto _ : state) {
        for (std::size_t b = 0; b < all.size(); ++b) {
            // Equals this bot's s in timelines(), which puts the first key 300 units ahead in x.
            sim::timeline::Point3 start { static_cast<float>(b * 8.0), 0, 0 };
            // Counts the frames really returned, so the rate stays right if the length of the
            // timelines changes.
            frames += static_cast<double>(sim::timeline::timeline_frames(all[b], start, 0, no_ground).size());
        }
    }
    state.counters["bot_frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(frames / real_time_frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvaluateTimelines)->Unit(benchmark::kMillisecond);

// Evaluation and recording happen before the timed loop, which leaves only the sampling in the
// figure.
void BM_SampleRecordings(benchmark::State& state)
{
    auto all = timelines();
    auto no_ground = [](const sim::timeline::Point3&) { return std::optional<float> {}; };
    std::vector<sim::timeline::Recording> recordings;
    for (std::size_t b = 0; b < all.size(); ++b) {
        sim::timeline::Point3 start { static_cast<float>(b * 8.0), 0, 0 };
        // The 32 is the frame rate that real_time_frames assumes.
        recordings.push_back(sim::timeline::build_recording(sim::timeline::timeline_frames(all[b], start, 0, no_ground), 32));
    }
    double frames = 0;
    for (auto _ : state) {
        // 256 samples 1/32 s apart cover 0 to 7.96875 s, about the length of a timeline. The step
        // is exact in binary, so the times carry no rounding error.
        for (int j = 0; j < 256; ++j) {
            for (const auto& recording : recordings)
                benchmark::DoNotOptimize(sim::timeline::sample_recording(recording, j * 0.03125));
            // One sample per bot: a full iteration adds 256 x 200 = 51,200, which is 8 s of real
            // time.
            frames += static_cast<double>(recordings.size());
        }
    }
    state.counters["bot_frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(frames / real_time_frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleRecordings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
