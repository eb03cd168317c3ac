// One keyed variant compiled over a collision world, as the editor's background threads compile each bot of an
// arena: the bot a short walk from its spot (the one-key bots of a generated arena) and a longer walk of three keys
// with a wait and a crouch, on a floor of tiles with walls and crates. The anchor in the same run is the same
// compile with no world, where the follower's ticks meet nothing.
// Not a test: run it by hand from build/run. `--digest` prints instead one stamp of every compile's motion, issues and
// track for each of the four cases, so that two builds can be shown to compile alike.
#include "sim/bvh/bvh.h"
#include "sim/bvh/movement_world.h"
#include "sim/compile/variant_track.h"

#include "arena-format/raw/record_codecs.h"
#include "arena-format/writer_value.h"

#include "base/json/parse.h"
#include "base/stamp.h"
#include "base/tests/json_digest.h"
#include "base/json/value.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sim::bvh::Triangle;

// A square floor of `tiles` x `tiles` tiles of two triangles each, walls round it and a row of crates.
sim::bvh::Bvh room()
{
    constexpr int tiles = 16;
    constexpr float half = 1024;
    constexpr float step = 2 * half / tiles;
    std::vector<Triangle> all;
    const auto quad = [&](sim::bvh::Vec3 a, sim::bvh::Vec3 b, sim::bvh::Vec3 c, sim::bvh::Vec3 d) {
        all.push_back({a, b, c});
        all.push_back({a, c, d});
    };
    for (int y = 0; y < tiles; ++y)
        for (int x = 0; x < tiles; ++x) {
            const float x0 = -half + x * step, y0 = -half + y * step;
            quad({x0, y0, 0}, {x0 + step, y0, 0}, {x0 + step, y0 + step, 0}, {x0, y0 + step, 0});
        }
    const auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1) {
        quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
        quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
        quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1});
        quad({x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1});
        quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
    };
    box(-half - 16, -half, 0, -half, half, 256);
    box(half, -half, 0, half + 16, half, 256);
    box(-half, -half - 16, 0, half, -half, 256);
    box(-half, half, 0, half, half + 16, 256);
    for (int c = 0; c < 8; ++c)
        box(-600.0f + c * 150, 500, 0, -536.0f + c * 150, 564, 64);
    return sim::bvh::Bvh::build(std::move(all));
}

base::json::Value parse(const std::string& text)
{
    auto document = base::json::parse(text);
    return *base::json::read_json_value(document->root());
}

struct Bot {
    base::json::Value bot;
    base::json::Value variant;
};

// `count` bots on a grid, each with one key 10 units ahead, or (long) three keys with a wait and a crouch.
std::vector<Bot> bots(int count, bool long_walk)
{
    std::vector<Bot> out;
    for (int i = 0; i < count; ++i) {
        const int x = (i % 50) * 20 - 500;
        const int y = (i / 50) * 20 - 400;
        const std::string at = R"("Pos":{"X":)" + std::to_string(x) + R"(,"Y":)" + std::to_string(y) + R"(,"Z":0})";
        std::string keys = R"({"T":1,"V":{"X":)" + std::to_string(x + 10) + R"(,"Y":)" + std::to_string(y) + R"(,"Z":0}})";
        if (long_walk)
            keys = R"({"T":1,"V":{"X":)" + std::to_string(x + 150) + R"(,"Y":)" + std::to_string(y) +
                   R"(,"Z":0},"Wait":0.5},{"T":2,"V":{"X":)" + std::to_string(x + 150) + R"(,"Y":)" +
                   std::to_string(y + 120) + R"(,"Z":0}},{"T":3,"V":{"X":)" + std::to_string(x) + R"(,"Y":)" +
                   std::to_string(y + 60) + R"(,"Z":0}})";
        const std::string crouch = long_walk ? R"(,"Crouch":[{"T":1.5,"V":true}])" : "";
        out.push_back({parse(R"({"Id":"b)" + std::to_string(i) + R"(",)" + at + R"(,"Yaw":90})"),
                       parse(R"({"Id":"v1","Timeline":{"Pos":[)" + keys + "]" + crouch + "}}")});
    }
    return out;
}

void compile_all(benchmark::State& state, const std::vector<Bot>& all, const sim::compile::HullWorld* world)
{
    std::size_t made = 0;
    for (auto _ : state)
        for (const Bot& b : all) {
            auto compiled = sim::compile::compile_variant(b.bot, b.variant, world);
            made += compiled.motion ? 1 : 0;
            benchmark::DoNotOptimize(compiled);
        }
    state.counters["variants_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * all.size()), benchmark::Counter::kIsRate);
    if (made != state.iterations() * all.size())
        state.SkipWithError("a variant did not compile");
}

void BM_CompileNoWorld(benchmark::State& state)
{
    compile_all(state, bots(200, state.range(0) != 0), nullptr);
}
BENCHMARK(BM_CompileNoWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CompileInRoom(benchmark::State& state)
{
    static const sim::bvh::Bvh hierarchy = room();
    const auto world = sim::bvh::movement_world(hierarchy);
    compile_all(state, bots(200, state.range(0) != 0), &world);
}
BENCHMARK(BM_CompileInRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every compile's motion, issues and track in one stamp, to compare builds by.
void digest()
{
    static const sim::bvh::Bvh hierarchy = room();
    const auto world = sim::bvh::movement_world(hierarchy);
    for (const bool long_walk : {false, true})
        for (const auto* in : {static_cast<const sim::compile::HullWorld*>(nullptr), &world}) {
            base::Stamp hash;
            for (const Bot& b : bots(200, long_walk)) {
                const auto compiled = sim::compile::compile_variant(b.bot, b.variant, in);
                hash.mix(compiled.motion.has_value());
                if (compiled.motion) {
                    base::testing::mix_json(hash, ::arena::to_general_json(::arena::raw::Codec<::arena::Motion>::write(compiled.motion->motion)));
                    for (const auto& issue : compiled.motion->issues)
                        hash.mix_text(issue.text);
                }
                if (compiled.track)
                    for (const auto& f : compiled.track->frames) {
                        for (float v : {f.x, f.y, f.z, f.pitch, f.yaw})
                            hash.mix_float(v);
                        hash.mix(f.d * 4 + f.a * 2 + f.i);
                    }
            }
            std::printf("%s %s %016llx\n", long_walk ? "long" : "short", in ? "room" : "none",
                        static_cast<unsigned long long>(hash.value()));
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--digest") == 0) {
        digest();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
