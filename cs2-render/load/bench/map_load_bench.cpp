// Map load time per stage for the synthetic map grown to about a million triangles, best of three loads, with two
// anchors measured in the same run: the raw read of the install's package files (every byte the load may touch;
// the crates are one model placed many times, so the files are small) and a plain copy of the loaded geometry's
// vertex and index bytes (the least that building the buffers can cost).
// Not a test: run it by hand, on a build without sanitizers.
//   cs2_render_load_bench_map_load_bench [runs]
#include "cs2-render/load/map_loader.h"

#include "cs2-render/load/tests/synthetic_install.h"

#include "base/usable_cores.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

namespace {

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads every file of the install whole; returns the bytes read.
std::size_t read_all(const std::filesystem::path& root)
{
    std::size_t total = 0;
    std::vector<char> buffer(1 << 20);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            total += static_cast<std::size_t>(in.gcount());
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    platform::testing::TempFolder temp;
    render::load::testing::InstallOptions options;
    options.map = {.floor_tiles = 64, .crates = 322, .crate_subdivision = 16};
    render::load::testing::write_synthetic_install(temp.path(), options);

    render::load::ArchiveCache cache;
    const render::load::MapLoadRequest request{temp.path(), "mf_synthetic", temp.path() / "scratch", 2048, true};
    (void)read_all(temp.path()); // warm the page cache
    (void)render::load::load_map(request, cache, {});

    double best_raw = 1e30, best_total = 1e30, best_copy = 1e30;
    std::size_t geometry_bytes = 0;
    std::size_t bytes = 0;
    std::vector<std::pair<std::string, double>> best_stages;
    std::size_t triangles = 0, chunks = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        bytes = read_all(temp.path());
        best_raw = std::min(best_raw, seconds_since(start));

        render::load::ArchiveCache fresh; // the base archives are opened anew, as for the first map of a process
        auto map = render::load::load_map(request, fresh, {});
        if (!map) {
            std::fprintf(stderr, "the load failed: %s\n", map.error().c_str());
            return 1;
        }
        const auto copy_start = std::chrono::steady_clock::now();
        std::size_t copied = 0;
        for (const auto& c : map->chunks) {
            std::vector<render::load::MapVertex> vertices(c.vertices);
            std::vector<std::uint32_t> indices(c.indices);
            copied += vertices.size() * sizeof(vertices[0]) + indices.size() * 4;
        }
        best_copy = std::min(best_copy, seconds_since(copy_start));
        geometry_bytes = copied;
        if (map->load_seconds < best_total) {
            best_total = map->load_seconds;
            best_stages = map->timings;
            triangles = 0;
            for (const auto& c : map->chunks)
                triangles += c.indices.size() / 3;
            chunks = map->chunks.size();
        }
    }
    std::printf("map load, %zu triangles in %zu chunk(s), best of %d; cores: %zu\n", triangles, chunks, runs,
                base::usable_cores());
    std::printf("%-30s %10s\n", "stage", "seconds");
    for (const auto& [stage, s] : best_stages)
        std::printf("%-30s %10.4f\n", stage.c_str(), s);
    std::printf("%-30s %10.4f\n", "whole load", best_total);
    std::printf("%-30s %10.4f  (%.1f MB)\n", "anchor: raw read of the files", best_raw, double(bytes) / 1e6);
    std::printf("%-30s %10.4f  (%.1f MB)\n", "anchor: copy of the geometry", best_copy, double(geometry_bytes) / 1e6);
    std::printf("%-30s %10.1f\n", "load / raw read", best_total / best_raw);
    std::printf("%-30s %10.1f\n", "load / geometry copy", best_total / best_copy);
    return 0;
}
