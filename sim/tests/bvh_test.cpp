#include "sim/bvh/bvh.h"

#include "sim/tests/every_axis_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using sim::bvh::Bvh;
using sim::bvh::ContactKind;
using sim::bvh::Node;
using sim::bvh::Triangle;
using sim::bvh::Vec3;
using sim::bvh::Vec3d;

Triangle tri(Vec3 a, Vec3 b, Vec3 c) { return Triangle{a, b, c}; }

// A horizontal square at height z, as two triangles.
std::vector<Triangle> floor_at(float z, float half = 100)
{
    return {tri({-half, -half, z}, {half, -half, z}, {half, half, z}),
            tri({-half, -half, z}, {half, half, z}, {-half, half, z})};
}

std::vector<Triangle> random_soup(std::mt19937& rng, std::size_t n, float world = 1000, float size = 40)
{
    std::uniform_real_distribution<float> place(-world, world);
    std::uniform_real_distribution<float> offset(-size, size);
    std::vector<Triangle> soup;
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 p{place(rng), place(rng), place(rng)};
        Triangle t;
        for (Vec3* corner : {&t.a, &t.b, &t.c})
            *corner = {p[0] + offset(rng), p[1] + offset(rng), p[2] + offset(rng)};
        soup.push_back(t);
    }
    return soup;
}

// The checks of every built hierarchy: children in pairs, leaves of 1 to 4 triangles covering the list once, boxes
// holding every corner below them.
void check_structure(const Bvh& bvh, const std::vector<Triangle>& input)
{
    const auto& nodes = bvh.nodes();
    const auto& triangles = bvh.triangles();
    ASSERT_EQ(triangles.size(), input.size());
    std::vector<int> covered(triangles.size(), 0);
    std::size_t leaves = 0;
    std::vector<std::pair<std::uint32_t, int>> work{{0, 1}};
    int deepest = 0;
    while (!work.empty()) {
        auto [at, depth] = work.back();
        work.pop_back();
        deepest = std::max(deepest, depth);
        const Node& node = nodes.at(at);
        auto holds = [&](const Triangle& t) {
            for (const Vec3* c : {&t.a, &t.b, &t.c})
                for (int k = 0; k < 3; ++k)
                    if ((*c)[k] < node.min[k] || (*c)[k] > node.max[k])
                        return false;
            return true;
        };
        if (node.count > 0) {
            ASSERT_LE(node.count, 4u);
            ++leaves;
            for (std::uint32_t i = node.index; i < node.index + node.count; ++i) {
                ++covered.at(i);
                EXPECT_TRUE(holds(triangles[i]));
            }
            continue;
        }
        ASSERT_LT(node.index + 1, nodes.size());
        work.push_back({node.index, depth + 1});
        work.push_back({node.index + 1, depth + 1});
    }
    EXPECT_EQ(nodes.size(), 2 * leaves - 1);
    EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int c) { return c == 1; }));
    EXPECT_LT(deepest, 40);
    auto key = [](const Triangle& t) { return std::tuple(t.a, t.b, t.c); };
    std::vector<std::tuple<Vec3, Vec3, Vec3>> a, b;
    for (const auto& t : input)
        a.push_back(key(t));
    for (const auto& t : triangles)
        b.push_back(key(t));
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST(BvhBuild, SmallListsAndShapes)
{
    Bvh empty = Bvh::build({});
    ASSERT_EQ(empty.nodes().size(), 1u);
    EXPECT_EQ(empty.nodes()[0], Node{});
    EXPECT_TRUE(empty.triangles().empty());
    EXPECT_FALSE(empty.cast_ray({0, 0, 0}, {1, 0, 0}, 1e9f));
    EXPECT_TRUE(empty.line_clear({0, 0, 0}, {100, 0, 0}));
    EXPECT_EQ(empty.sweep_box({-1, -1, -1}, {1, 1, 1}, {0, 0, 0}, {5, 0, 0}).fraction, 1.0);

    std::mt19937 rng(7);
    for (std::size_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto soup = random_soup(rng, n);
        Bvh bvh = Bvh::build(soup);
        ASSERT_EQ(bvh.nodes().size(), 1u);
        EXPECT_EQ(bvh.nodes()[0].count, n);
        EXPECT_EQ(bvh.nodes()[0].index, 0u);
        check_structure(bvh, soup);
    }
    auto five = random_soup(rng, 5);
    Bvh bvh = Bvh::build(five);
    ASSERT_EQ(bvh.nodes().size(), 3u);
    EXPECT_EQ(bvh.nodes()[0].count, 0u);
    EXPECT_EQ(bvh.nodes()[0].index, 1u);
    EXPECT_EQ(bvh.nodes()[1].count, 2u);
    EXPECT_EQ(bvh.nodes()[2].count, 3u);

    for (std::size_t n : {6u, 17u, 100u, 1000u, 4099u}) {
        SCOPED_TRACE(n);
        auto soup = random_soup(rng, n);
        check_structure(Bvh::build(soup), soup);
    }
}

TEST(BvhBuild, CoincidentCentroidsStillSplitAtTheMedian)
{
    std::vector<Triangle> same(64, tri({-1, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    Bvh bvh = Bvh::build(same);
    check_structure(bvh, same);
    // 64 triangles in leaves of 4 make 16 leaves when every split halves its run.
    EXPECT_EQ(bvh.nodes().size(), 31u);
}

TEST(BvhBuild, SplitAxisPrefersXThenY)
{
    // Five triangles whose centroids spread equally in x and y but less in z: the root splits on x, so the left leaf
    // holds the two smallest x centroids.
    std::vector<Triangle> soup;
    for (int i = 0; i < 5; ++i) {
        float v = static_cast<float>(i * 10);
        soup.push_back(tri({v, 40 - v, 0}, {v, 40 - v, 0}, {v, 40 - v, 1}));
    }
    Bvh bvh = Bvh::build(soup);
    const Node& left = bvh.nodes()[1];
    EXPECT_EQ(left.max[0], 10.0f);
    // ex < ey = ez: y.
    soup.clear();
    for (int i = 0; i < 5; ++i) {
        float v = static_cast<float>(i * 10);
        soup.push_back(tri({0, 40 - v, v}, {0, 40 - v, v}, {1, 40 - v, v}));
    }
    bvh = Bvh::build(soup);
    EXPECT_EQ(bvh.nodes()[1].max[1], 10.0f);
}

TEST(BvhExtra, EmptyHierarchiesLeaveTheSlotEmpty)
{
    Bvh bvh = Bvh::build(floor_at(0));
    bvh.set_extra(Bvh::build(floor_at(10)));
    EXPECT_NE(bvh.extra(), nullptr);
    bvh.set_extra(Bvh::build({}));
    EXPECT_EQ(bvh.extra(), nullptr);
    bvh.set_extra(Bvh::build(floor_at(10)));
    bvh.set_extra(std::nullopt);
    EXPECT_EQ(bvh.extra(), nullptr);
}

TEST(BvhRay, AgreesWithEveryTriangleTriedAlone)
{
    std::mt19937 rng(11);
    auto soup = random_soup(rng, 3000);
    auto props = random_soup(rng, 200);
    Bvh bvh = Bvh::build(soup);
    bvh.set_extra(Bvh::build(props));
    std::vector<Bvh> singles;
    for (const auto& t : soup)
        singles.push_back(Bvh::build({t}));
    for (const auto& t : props)
        singles.push_back(Bvh::build({t}));
    std::uniform_real_distribution<float> place(-1100, 1100);
    std::normal_distribution<float> dir(0, 1);
    int hits = 0;
    for (int q = 0; q < 400; ++q) {
        Vec3 origin{place(rng), place(rng), place(rng)};
        Vec3 direction{dir(rng), dir(rng), dir(rng)};
        float max_t = q % 2 ? 3000.0f : 400.0f;
        std::optional<float> best;
        for (const auto& single : singles)
            if (auto hit = single.cast_ray(origin, direction, max_t); hit && (!best || hit->t < *best))
                best = hit->t;
        auto hit = bvh.cast_ray(origin, direction, max_t);
        ASSERT_EQ(hit.has_value(), best.has_value()) << q;
        if (hit) {
            ++hits;
            EXPECT_EQ(hit->t, *best) << q;
        }
        Vec3 to{origin[0] + direction[0] * 300, origin[1] + direction[1] * 300, origin[2] + direction[2] * 300};
        bool clear = std::all_of(singles.begin(), singles.end(), [&](const Bvh& s) { return s.line_clear(origin, to); });
        EXPECT_EQ(bvh.line_clear(origin, to), clear) << q;
    }
    EXPECT_GT(hits, 20);
}

TEST(BvhRay, BoundsFacesAndNormals)
{
    Bvh bvh = Bvh::build(floor_at(0));
    // From above, straight down: the normal faces up whichever way the corners wind.
    auto hit = bvh.cast_ray({10, 10, 50}, {0, 0, -1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->t, 50);
    EXPECT_EQ(hit->normal, (Vec3{0, 0, 1}));
    EXPECT_EQ(hit->point, (Vec3{10, 10, 0}));
    hit = bvh.cast_ray({10, 10, -50}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->normal, (Vec3{0, 0, -1}));
    // The bound is exclusive; a ray starting on the surface does not hit it; a ray in the plane never does.
    EXPECT_FALSE(bvh.cast_ray({10, 10, 50}, {0, 0, -1}, 50));
    EXPECT_FALSE(bvh.cast_ray({10, 10, 0}, {0, 0, -1}, 100));
    EXPECT_FALSE(bvh.cast_ray({-200, 0, 0}, {1, 0, 0}, 1000));
    // Edges count: the shared diagonal and the outer edge.
    EXPECT_TRUE(bvh.cast_ray({20, 20, 5}, {0, 0, -1}, 100));
    EXPECT_TRUE(bvh.cast_ray({0, -100, 5}, {0, 0, -1}, 100));
    // A zero-area triangle never blocks.
    Bvh flat = Bvh::build({tri({0, 0, 0}, {10, 0, 0}, {20, 0, 0})});
    EXPECT_FALSE(flat.cast_ray({5, 0, 10}, {0, 0, -1}, 100));
}

TEST(BvhRay, TheHierarchyWinsATieWithItsExtra)
{
    Bvh bvh = Bvh::build({tri({-10, -10, 0}, {10, -10, 0}, {0, 10, 0})});
    bvh.set_extra(Bvh::build({tri({-10, -10, 0}, {0, 10, 0}, {10, -10, 0}), tri({-10, -10, 5}, {10, -10, 5}, {0, 10, 5})}));
    // The extra's nearer triangle wins; at the same distance the map's stays (its normal is the same, so compare
    // through a ray from below, where only the distance decides).
    auto hit = bvh.cast_ray({0, 0, 20}, {0, 0, -1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->t, 15);
    hit = bvh.cast_ray({0, 0, -20}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->t, 20);
}

// A box that any triangle's bounds reach is met, in the hierarchy or its extra; one that none reaches may be
// answered as empty, and then every ray kept inside it misses.
TEST(BvhBox, MetWheneverATriangleMayLieInIt)
{
    std::mt19937 rng(5);
    auto soup = random_soup(rng, 2000);
    auto props = random_soup(rng, 100);
    Bvh bvh = Bvh::build(soup);
    bvh.set_extra(Bvh::build(props));
    soup.insert(soup.end(), props.begin(), props.end());
    std::uniform_real_distribution<float> place(-1200, 1200);
    std::uniform_real_distribution<float> size(0, 60);
    int empty = 0;
    for (int q = 0; q < 2000; ++q) {
        const Vec3 low{place(rng), place(rng), place(rng)};
        const Vec3 high{low[0] + size(rng), low[1] + size(rng), low[2] + size(rng)};
        const bool reached = std::any_of(soup.begin(), soup.end(), [&](const Triangle& t) {
            for (int k = 0; k < 3; ++k)
                if (std::max({t.a[k], t.b[k], t.c[k]}) < low[k] || std::min({t.a[k], t.b[k], t.c[k]}) > high[k])
                    return false;
            return true;
        });
        const bool met = bvh.may_meet_box(low, high);
        if (reached) {
            ASSERT_TRUE(met) << q;
        }
        if (met)
            continue;
        ++empty;
        const Vec3 top{(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, high[2]};
        EXPECT_FALSE(bvh.cast_ray(top, {0, 0, -1}, high[2] - low[2])) << q;
    }
    EXPECT_GT(empty, 200);
    // Faces that only touch count; an empty hierarchy meets nothing.
    const Bvh floor = Bvh::build(floor_at(0));
    EXPECT_TRUE(floor.may_meet_box({100, 100, 0}, {120, 120, 10}));
    EXPECT_FALSE(floor.may_meet_box({100.5f, 0, -10}, {120, 10, 10}));
    EXPECT_FALSE(floor.may_meet_box({0, 0, 0.5f}, {10, 10, 10}));
    EXPECT_FALSE(Bvh::build({}).may_meet_box({-10, -10, -10}, {10, 10, 10}));
}

TEST(BvhLineClear, TheFarEndIsLeftOut)
{
    Bvh bvh = Bvh::build(floor_at(0));
    EXPECT_FALSE(bvh.line_clear({0, 0, 100}, {0, 0, -100}));
    // The far point stands on the floor: the last half unit is not tested.
    EXPECT_TRUE(bvh.line_clear({0, 0, 100}, {0, 0, 0}));
    EXPECT_TRUE(bvh.line_clear({0, 0, 100}, {0, 0, -0.4f}));
    EXPECT_FALSE(bvh.line_clear({0, 0, 100}, {0, 0, -0.6f}));
    // Short lines leave out 1 %.
    EXPECT_TRUE(bvh.line_clear({0, 0, 10}, {0, 0, -0.09f}));
    EXPECT_FALSE(bvh.line_clear({0, 0, 10}, {0, 0, -0.2f}));
    // Points that coincide are always clear.
    EXPECT_TRUE(bvh.line_clear({0, 0, 0}, {0.0005f, 0, 0}));
    // A prop in between blocks.
    bvh.set_extra(Bvh::build(floor_at(50, 5)));
    EXPECT_FALSE(bvh.line_clear({0, 0, 100}, {0, 0, 1}));
}

TEST(BvhSweep, AgreesWithEveryTriangleSweptAlone)
{
    std::mt19937 rng(5);
    auto soup = random_soup(rng, 2000, 500, 60);
    Bvh bvh = Bvh::build(soup);
    std::uniform_real_distribution<double> place(-550, 550);
    std::uniform_real_distribution<double> step(-150, 150);
    int touches = 0;
    for (int q = 0; q < 300; ++q) {
        Vec3d start{place(rng), place(rng), place(rng)};
        Vec3d end{start[0] + step(rng), start[1] + step(rng), start[2] + step(rng)};
        Vec3d lo{-16, -16, 0};
        Vec3d hi{16, 16, 72};
        Vec3d h{16, 16, 36};
        Vec3d c0{start[0], start[1], start[2] + 36};
        Vec3d d{end[0] - start[0], end[1] - start[1], end[2] - start[2]};
        bool solid = false;
        std::optional<sim::bvh::Contact> best;
        for (const auto& t : soup) {
            auto contact = sim::bvh::sweep_triangle({t.a[0], t.a[1], t.a[2]}, {t.b[0], t.b[1], t.b[2]},
                                                       {t.c[0], t.c[1], t.c[2]}, c0, h, d);
            solid |= contact.kind == ContactKind::StartSolid;
            if (contact.kind == ContactKind::Touch && (!best || contact.t < best->t))
                best = contact;
        }
        auto sweep = bvh.sweep_box(lo, hi, start, end);
        ASSERT_EQ(sweep.start_solid, solid) << q;
        if (solid)
            continue;
        ASSERT_EQ(sweep.fraction < 1.0, best.has_value()) << q;
        if (best) {
            ++touches;
            EXPECT_EQ(sweep.normal, best->normal) << q;
        }
    }
    EXPECT_GT(touches, 20);
}

// The same bits: a signed zero or a NaN counts.
bool same_contact(const sim::bvh::Contact& l, const sim::bvh::Contact& r)
{
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    return l.kind == r.kind && bits(l.t) == bits(r.t) && bits(l.normal[0]) == bits(r.normal[0])
        && bits(l.normal[1]) == bits(r.normal[1]) && bits(l.normal[2]) == bits(r.normal[2]);
}

TEST(BvhSweep, EachTriangleAnswersAsWithEveryAxisWorkedOutFirst)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Vec3d a, b, c, c0, h, d;
    };
    const Vec3d hull{16, 16, 36};
    const Case cases[] = {
        {"resting on a floor, moving along it", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 36}, hull, {10, 0, 0}},
        {"dropping onto a floor", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 40}, hull, {0, 0, -8}},
        {"a ground check into the floor", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 36.03125}, hull, {0, 0, -2}},
        {"sunk into a floor", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 30}, hull, {0, 0, -1}},
        {"sunk and climbing out", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 30}, hull, {0, 0, 20}},
        {"standing still inside", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 30}, hull, {0, 0, 0}},
        {"a wall met head on", {100, -50, 0}, {100, 50, 0}, {100, 50, 100}, {0, 0, 46}, hull, {200, 0, 0}},
        {"a wall passed alongside", {100, -50, 0}, {100, 50, 0}, {100, 50, 100}, {80, -200, 46}, hull, {0, 400, 0}},
        {"a wall behind", {100, -50, 0}, {100, 50, 0}, {100, 50, 100}, {0, 0, 46}, hull, {-200, 0, 0}},
        {"a slope walked up", {0, -100, 0}, {200, -100, 100}, {200, 100, 100}, {60, 0, 66}, hull, {8, 0, 0}},
        {"an edge met across", {0, 0, 0}, {50, 50, 80}, {-30, 60, 10}, {-40, 10, 40}, hull, {60, 5, 3}},
        {"a degenerate line", {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {5, 0, 36}, hull, {0, 0, -50}},
        {"a point", {3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 40}, hull, {0, 0, -50}},
        {"negative zeros", {-0.0, -0.0, -0.0}, {100, -0.0, 0}, {100, 100, -0.0}, {-0.0, -0.0, 36}, hull, {-0.0, -0.0, -4}},
        {"a NaN in the motion", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 40}, hull, {0, nan, -8}},
        {"a NaN in the box", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {nan, 0, 40}, hull, {0, 0, -8}},
        {"a NaN corner", {-100, -100, 0}, {nan, -100, 0}, {100, 100, 0}, {0, 0, 40}, hull, {0, 0, -8}},
        {"an endless motion", {-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 40}, hull, {0, 0, -inf}},
        {"an endless corner", {-100, -100, 0}, {inf, -100, 0}, {100, 100, 0}, {0, 0, 40}, hull, {0, 0, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = sim::bvh::sweep_triangle(c.a, c.b, c.c, c.c0, c.h, c.d);
        const auto want = sim_test::every_axis_sweep(c.a, c.b, c.c, c.c0, c.h, c.d);
        EXPECT_TRUE(same_contact(got, want)) << int(got.kind) << " " << got.t << " vs " << int(want.kind) << " " << want.t;
    }
    // And a soup of triangles about boxes moving every way, many of them near.
    std::mt19937 rng(11);
    const auto soup = random_soup(rng, 400, 120, 60);
    std::uniform_real_distribution<double> place(-150, 150);
    std::uniform_real_distribution<double> step(-60, 60);
    std::uniform_int_distribution<int> axis_still(0, 5);
    int touches = 0, solid = 0;
    for (int q = 0; q < 400; ++q) {
        const Vec3d c0{place(rng), place(rng), place(rng)};
        Vec3d d{step(rng), step(rng), step(rng)};
        // Motions along the box's axes and none at all are where its own axes decide alone.
        if (const int still = axis_still(rng); still < 3)
            d[still] = 0;
        else if (still == 3)
            d = {0, 0, 0};
        for (const auto& t : soup) {
            const Vec3d a{t.a[0], t.a[1], t.a[2]}, b{t.b[0], t.b[1], t.b[2]}, c{t.c[0], t.c[1], t.c[2]};
            const auto got = sim::bvh::sweep_triangle(a, b, c, c0, hull, d);
            ASSERT_TRUE(same_contact(got, sim_test::every_axis_sweep(a, b, c, c0, hull, d))) << q;
            touches += got.kind == ContactKind::Touch;
            solid += got.kind == ContactKind::StartSolid;
        }
    }
    // The soup is dense enough that both kinds of meeting are compared, not only misses.
    EXPECT_GT(touches, 100);
    EXPECT_GT(solid, 100);
}

TEST(BvhSweep, FloorsWallsAndStuckBoxes)
{
    Bvh bvh = Bvh::build(floor_at(0));
    Vec3d lo{-16, -16, 0};
    Vec3d hi{16, 16, 72};
    auto empty = Bvh::build({}).sweep_box(lo, hi, {0, 0, 10}, {3, 4, 5});
    EXPECT_EQ(empty.position, (Vec3d{3, 4, 5}));
    EXPECT_EQ(empty.normal, (Vec3d{0, 0, 0}));

    // Straight down onto the floor: stops 1/32 above it.
    auto down = bvh.sweep_box(lo, hi, {0, 0, 10}, {0, 0, -10});
    EXPECT_FALSE(down.start_solid);
    EXPECT_EQ(down.normal, (Vec3d{0, 0, 1}));
    EXPECT_NEAR(down.position[2], 0.03125, 1e-9);
    EXPECT_NEAR(down.fraction, (10 - 0.03125) / 20, 1e-12);

    // Overlapping the floor and moving further in: stuck at the start.
    auto stuck = bvh.sweep_box(lo, hi, {0, 0, -5}, {0, 0, -20});
    EXPECT_TRUE(stuck.start_solid);
    EXPECT_EQ(stuck.fraction, 0.0);
    EXPECT_EQ(stuck.position, (Vec3d{0, 0, -5}));
    // Overlapping at the start but leaving within the motion: not held.
    auto leaving = bvh.sweep_box(lo, hi, {0, 0, -5}, {0, 0, 20});
    EXPECT_FALSE(leaving.start_solid);
    EXPECT_EQ(leaving.fraction, 1.0);
    // Standing still on nothing ends where it started; standing still in the floor is stuck.
    EXPECT_EQ(bvh.sweep_box(lo, hi, {0, 0, 10}, {0, 0, 10}).fraction, 1.0);
    EXPECT_TRUE(bvh.sweep_box(lo, hi, {0, 0, -5}, {0, 0, -5}).start_solid);

    // A wall in the plane x = 100 met head on, and passed alongside at more than the half extent.
    Bvh wall = Bvh::build({tri({100, -50, 0}, {100, 50, 0}, {100, 50, 100}), tri({100, -50, 0}, {100, 50, 100}, {100, -50, 100})});
    auto head_on = wall.sweep_box(lo, hi, {0, 0, 10}, {200, 0, 10});
    EXPECT_EQ(head_on.normal, (Vec3d{-1, 0, 0}));
    EXPECT_NEAR(head_on.position[0], 100 - 16 - 0.03125, 1e-9);
    auto alongside = wall.sweep_box(lo, hi, {80, -200, 10}, {80, 200, 10});
    EXPECT_EQ(alongside.fraction, 1.0);

    // A prop in the extra hierarchy nearer than the floor wins.
    bvh.set_extra(Bvh::build(floor_at(-4, 50)));
    auto onto_prop = bvh.sweep_box(lo, hi, {0, 0, -10}, {0, 0, -30});
    EXPECT_TRUE(onto_prop.start_solid);
    bvh.set_extra(Bvh::build(floor_at(5, 50)));
    auto onto_top = bvh.sweep_box(lo, hi, {0, 0, 20}, {0, 0, -10});
    EXPECT_NEAR(onto_top.position[2], 5.03125, 1e-9);

    // A degenerate triangle never stops a box.
    Bvh flat = Bvh::build({tri({0, 0, 0}, {10, 0, 0}, {20, 0, 0})});
    EXPECT_EQ(flat.sweep_box(lo, hi, {5, 0, 50}, {5, 0, -50}).fraction, 1.0);
}

TEST(BvhSweep, ATouchAlongTheSurfaceDoesNotMove)
{
    // The box rests exactly on the floor (touching, not overlapping) and moves sideways and down a little: the
    // touch's normal is not opposed enough to the motion, so the box stays where it is.
    Bvh bvh = Bvh::build(floor_at(0));
    auto c = sim::bvh::sweep_triangle({-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {0, 0, 36}, {16, 16, 36},
                                         {10, 0, 0});
    EXPECT_EQ(c.kind, ContactKind::Clear);
    auto sweep = bvh.sweep_box({-16, -16, 0}, {16, 16, 72}, {0, 0, 0}, {50, 0, -1e-10});
    EXPECT_EQ(sweep.fraction, 0.0);
    EXPECT_EQ(sweep.position, (Vec3d{0, 0, 0}));
}

} // namespace
