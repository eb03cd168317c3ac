// read_world on a synthetic map of a million triangles (the room with 322 crates of 3,072 triangles each), per
// stage, on one thread against every core. The stages are the spans between the reader's progress reports: the
// world and its nodes, the entities with the models' geometry, the materials, and the collision.
#include "bench_support.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/map/world.h"

#include "tools/cs2_files/map_writer.h"

#include "base/usable_cores.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Remembers when each stage (by the text before its first " (") began.
struct StageClock final : assets::ProgressSink {
    std::mutex mutex;
    std::vector<std::pair<std::string, Clock::time_point>> starts;
    void report(std::string_view stage, float) override
    {
        std::string name(stage.substr(0, stage.find(" (")));
        std::lock_guard lock(mutex);
        if (name.starts_with("Building"))
            return; // reported from the pool while the geometry stage runs
        starts.emplace_back(std::move(name), Clock::now());
    }
};

struct Run {
    std::vector<std::pair<std::string, double>> stages;
    double total = 0;
    std::size_t triangles = 0;
};

Run read_once(const assets::GameFiles& files, std::size_t threads)
{
    StageClock clock;
    const auto begin = Clock::now();
    auto world = assets::map::read_world(files, "mf_synthetic", clock, {.threads = threads, .limits = {}});
    const auto end = Clock::now();
    if (!world || !world->warnings.empty()) {
        std::fprintf(stderr, "read_world: %s\n", world ? world->warnings.front().c_str() : world.error().to_string().c_str());
        std::exit(1);
    }
    Run run;
    for (std::size_t i = 0; i < clock.starts.size(); ++i) {
        const auto stop = i + 1 < clock.starts.size() ? clock.starts[i + 1].second : end;
        run.stages.emplace_back(clock.starts[i].first, std::chrono::duration<double>(stop - clock.starts[i].second).count());
    }
    run.total = std::chrono::duration<double>(end - begin).count();
    for (const auto& mesh : world->meshes)
        run.triangles += mesh.indices.size() / 3;
    return run;
}

Run best_of(int runs, const assets::GameFiles& files, std::size_t threads)
{
    Run best;
    best.total = 1e30;
    for (int i = 0; i < runs; ++i) {
        Run run = read_once(files, threads);
        if (run.total < best.total)
            best = run;
    }
    return best;
}

} // namespace

int main()
{
    bench::ScratchFolder scratch;
    cs2_files::write_loose_files(cs2_files::synthetic_map_files({.floor_tiles = 64, .crates = 322, .crate_subdivision = 16}),
                                 scratch.path());
    assets::GameFiles files;
    files.loose_folders = {scratch.path()};

    (void)read_once(files, 0); // warm the page cache
    const Run one = best_of(3, files, 1);
    const Run all = best_of(3, files, 0);
    std::printf("read_world, %zu triangles, best of 3; cores: %zu\n", one.triangles, base::usable_cores());
    std::printf("%-22s %12s %12s %8s\n", "stage", "1 thread s", "all cores s", "ratio");
    for (std::size_t i = 0; i < one.stages.size() && i < all.stages.size(); ++i)
        std::printf("%-22s %12.4f %12.4f %8.2f\n", one.stages[i].first.c_str(), one.stages[i].second, all.stages[i].second,
                    one.stages[i].second / all.stages[i].second);
    std::printf("%-22s %12.4f %12.4f %8.2f\n", "whole read", one.total, all.total, one.total / all.total);
    return 0;
}
