// The compiles an opened arena hands out, on the editor's own path (each variant's entry made in a fresh cache, its
// motion written as the arena's JSON), over the synthetic map's collision world: the arena the bots benchmark opens,
// at 100 bots (the anchor, in the same run) and at the counts asked for. Prints the thread's CPU time and the wall
// time per bot, the median of a few rounds, so that the figures hold on a loaded machine.
// Not a test: run it by hand from build/run. `--digest` prints instead one stamp of every compile's motion, problems,
// keys and track at each count, so that two builds can be shown to compile alike.
//   editor_bench_compile_bots [--digest] [bot counts...]   (4000 when none are given; 100 is always measured)
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/tests/runs/editor_process.h"
#include "tolvo-editor/views/world/map_world.h"

#include "cs2-render/load/map_loader.h"
#include "cs2-render/load/tests/synthetic_install.h"

#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/stamp.h"
#include "base/tests/json_digest.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Rounds of each count, of which the median is printed.
constexpr int rounds = 5;

std::shared_ptr<const ::arena::movement::World> synthetic_world(const std::filesystem::path& folder)
{
    render::load::testing::write_synthetic_install(folder);
    render::load::ArchiveCache cache;
    auto map = render::load::load_map({folder, "mf_synthetic", folder / "scratch", 2048, true}, cache, {});
    if (!map) {
        std::fprintf(stderr, "the synthetic map did not load: %s\n", map.error().c_str());
        return nullptr;
    }
    editor::MapHierarchies hierarchies;
    hierarchies.sight = std::make_shared<sim::bvh::Bvh>(std::move(map->pick_bvh));
    hierarchies.movement = std::make_shared<sim::bvh::Bvh>(std::move(map->collision_bvh));
    return editor::collision_world(hierarchies);
}

base::json::Value arena_value(int count)
{
    auto document = base::json::parse(editor::testing::arena_of(count));
    return *base::json::read_json_value(document->root());
}

// Every variant of the arena, compiled into `cache` as the editor's rebuild compiles one it has no entry for.
std::size_t compile_all(editor::arena::CompiledMotions& cache, const base::json::Value& arena,
                        const ::arena::movement::World* world)
{
    std::size_t compiled = 0;
    for (const auto& bot : *arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())
        for (const auto& variant :
             *bot.get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>())
            editor::arena::compiled_variant(cache, bot, variant, 1, world, &compiled);
    return compiled;
}

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(int count, const ::arena::movement::World* world)
{
    const auto arena = arena_value(count);
    std::vector<double> cpu, wall;
    for (int r = 0; r < rounds; ++r) {
        editor::arena::CompiledMotions cache;
        const double cpu_start = thread_seconds();
        const auto wall_start = std::chrono::steady_clock::now();
        const std::size_t compiled = compile_all(cache, arena, world);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count());
        cpu.push_back(thread_seconds() - cpu_start);
        if (compiled != static_cast<std::size_t>(count))
            std::fprintf(stderr, "%d bots: %zu compiles\n", count, compiled);
    }
    std::printf("%5d bots: cpu %.4f ms/bot (%.1f ms)  wall %.4f ms/bot (%.1f ms)\n", count,
                median(cpu) * 1e3 / count, median(cpu) * 1e3, median(wall) * 1e3 / count, median(wall) * 1e3);
}

void digest(int count, const ::arena::movement::World* world)
{
    const auto arena = arena_value(count);
    editor::arena::CompiledMotions cache;
    compile_all(cache, arena, world);
    base::Stamp hash;
    for (const auto& [ids, entry] : cache) {
        hash.mix_text(ids.first);
        hash.mix_text(ids.second);
        hash.mix(entry.motion.has_value());
        if (entry.motion)
            base::testing::mix_json(hash, *entry.motion);
        for (const auto& problem : entry.problems) {
            hash.mix_text(problem.text);
            hash.mix_text(problem.source);
            hash.mix(problem.level);
        }
        hash.mix(entry.keys != nullptr);
        if (entry.keys)
            hash.mix(entry.keys->pos.size());
        hash.mix(entry.track_made);
        if (entry.track)
            for (const auto& f : entry.track->frames) {
                for (float v : {f.x, f.y, f.z, f.pitch, f.yaw})
                    hash.mix_float(v);
                hash.mix(f.d * 4 + f.a * 2 + f.i);
            }
    }
    std::printf("%5d bots: %016llx\n", count, static_cast<unsigned long long>(hash.value()));
}

} // namespace

int main(int argc, char** argv)
{
    platform::testing::remove_on_termination();
    bool digest_only = false;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--digest") == 0)
            digest_only = true;
        else
            counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty())
        counts.push_back(4000);
    counts.insert(counts.begin(), 100);
    platform::testing::TempFolder folder;
    const auto world = synthetic_world(folder.path());
    if (!world)
        return 1;
    for (int count : counts) {
        if (digest_only)
            digest(count, world.get());
        else
            measure(count, world.get());
    }
    return 0;
}
