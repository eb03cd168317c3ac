// The triangle hierarchy over a synthetic map of about a million triangles (a rolling floor of 1000 x 500 quads
// with 1,000 boxes standing on it): the build, and line-of-sight and ray queries between points at eye height.
// Anchors in the same run: sorting the triangles' centroids along one axis (the order of work a build cannot beat by
// much), and the real-time budget of one bot's line of sight in a 64-bot tick (1/64 s / 64).
#include "sim/bvh/bvh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using sim::bvh::Bvh;
using sim::bvh::Triangle;
using sim::bvh::Vec3;

constexpr int grid_x = 1000;
constexpr int grid_y = 500;
constexpr float cell = 16;

float ground(float x, float y) { return 40 * std::sin(x / 700) * std::cos(y / 500) + 8 * std::sin(x / 90 + y / 130); }

std::vector<Triangle> make_map()
{
    std::vector<Triangle> triangles;
    triangles.reserve(grid_x * grid_y * 2 + 12000);
    for (int i = 0; i < grid_x; ++i) {
        for (int j = 0; j < grid_y; ++j) {
            float x0 = i * cell, x1 = (i + 1) * cell, y0 = j * cell, y1 = (j + 1) * cell;
            Vec3 a{x0, y0, ground(x0, y0)}, b{x1, y0, ground(x1, y0)}, c{x1, y1, ground(x1, y1)}, d{x0, y1, ground(x0, y1)};
            triangles.push_back({a, b, c});
            triangles.push_back({a, c, d});
        }
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> px(0, grid_x * cell), py(0, grid_y * cell), size(20, 120);
    for (int k = 0; k < 1000; ++k) {
        float x = px(rng), y = py(rng), w = size(rng), h = size(rng) * 1.5f, z = ground(x, y) - 10;
        Vec3 c[8] = {{x, y, z}, {x + w, y, z}, {x + w, y + w, z}, {x, y + w, z},
                     {x, y, z + h}, {x + w, y, z + h}, {x + w, y + w, z + h}, {x, y + w, z + h}};
        int faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
        for (auto& f : faces)
            triangles.push_back({c[f[0]], c[f[1]], c[f[2]]});
    }
    return triangles;
}

const std::vector<Triangle>& map_triangles()
{
    static const std::vector<Triangle> triangles = make_map();
    return triangles;
}

const Bvh& map_bvh()
{
    static const Bvh bvh = Bvh::build(map_triangles());
    return bvh;
}

// Pairs of eye points within 2,500 units of each other, as bots and the player stand in a drill.
std::vector<std::pair<Vec3, Vec3>> eye_pairs()
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> px(200, grid_x * cell - 200), py(200, grid_y * cell - 200), off(-2500, 2500);
    std::vector<std::pair<Vec3, Vec3>> pairs;
    while (pairs.size() < 4096) {
        float x = px(rng), y = py(rng);
        float x2 = std::clamp(x + off(rng), 0.0f, grid_x * cell), y2 = std::clamp(y + off(rng), 0.0f, grid_y * cell);
        pairs.push_back({{x, y, ground(x, y) + 64}, {x2, y2, ground(x2, y2) + 64}});
    }
    return pairs;
}

void BM_BuildMillionTriangles(benchmark::State& state)
{
    const auto& triangles = map_triangles();
    for (auto _ : state) {
        Bvh bvh = Bvh::build(triangles);
        benchmark::DoNotOptimize(bvh.nodes().data());
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
}
BENCHMARK(BM_BuildMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AnchorSortCentroids(benchmark::State& state)
{
    const auto& triangles = map_triangles();
    std::vector<float> centroids;
    for (const auto& t : triangles)
        centroids.push_back((t.a[0] + t.b[0] + t.c[0]) / 3);
    for (auto _ : state) {
        auto copy = centroids;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_AnchorSortCentroids)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LineClear(benchmark::State& state)
{
    const Bvh& bvh = map_bvh();
    auto pairs = eye_pairs();
    std::size_t i = 0, clear = 0;
    for (auto _ : state) {
        const auto& [from, to] = pairs[i++ & 4095];
        clear += bvh.line_clear(from, to);
    }
    state.counters["clear_share"] = static_cast<double>(clear) / static_cast<double>(state.iterations());
    // One bot's share of a 64-bot tick in real time, in nanoseconds.
    state.counters["budget_ns"] = 1e9 / 64 / 64;
}
BENCHMARK(BM_LineClear)->Unit(benchmark::kNanosecond);

void BM_CastRayDown(benchmark::State& state)
{
    const Bvh& bvh = map_bvh();
    auto pairs = eye_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& from = pairs[i++ & 4095].first;
        benchmark::DoNotOptimize(bvh.cast_ray({from[0], from[1], from[2] + 500}, {0, 0, -1}, 10000));
    }
}
BENCHMARK(BM_CastRayDown)->Unit(benchmark::kNanosecond);

void BM_SweepPlayerHull(benchmark::State& state)
{
    const Bvh& bvh = map_bvh();
    auto pairs = eye_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = pairs[i++ & 4095];
        sim::bvh::Vec3d start{from[0], from[1], from[2]};
        sim::bvh::Vec3d end{from[0] + (to[0] - from[0]) * 0.1, from[1] + (to[1] - from[1]) * 0.1, from[2] - 80};
        benchmark::DoNotOptimize(bvh.sweep_box({-16, -16, 0}, {16, 16, 72}, start, end));
    }
}
BENCHMARK(BM_SweepPlayerHull)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
