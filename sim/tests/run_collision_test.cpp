#include "sim/bvh/bvh.h"
#include "sim/bvh/movement_world.h"
#include "sim/run/run.h"

#include "arena-format/movement/model.h"
#include "arena-format/movement/parameters.h"
#include "box_map.h"
#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

using sim::bvh::Bvh;
using sim::bvh::Triangle;
using sim_test::Box;
using DrillRun = sim::run::Run;
using Track = std::vector<std::array<float, 3>>;

// How far the movement hull reaches from the feet to each side.
constexpr float hull_half = 16;
// A swept hull stops this far short of what it touches.
constexpr float skin = 0.03125f;

Bvh hierarchy_of(const std::vector<Box>& boxes, std::vector<Triangle> triangles = {})
{
    for (const auto& box : boxes)
        sim_test::add_box(triangles, box);
    return Bvh::build(std::move(triangles));
}

TEST(MovementWorld, TheMovementStepStandsStopsAndClimbsOnTheHierarchyAndItsProps)
{
    struct Case {
        const char* name;
        std::vector<Box> map;
        std::vector<Box> props;
        float x_min;
        float x_max;
        float z;
    };
    const Box wall { { 100, -200, 0 }, { 116, 200, 200 } };
    const Box step { { 50, -200, 0 }, { 1000, 200, 12 } };
    const Box ledge { { 50, -200, 0 }, { 1000, 200, 40 } };
    const std::vector<Case> cases = {
        { "FloorOnly", { sim_test::floor_box }, {}, 250, 1000, 0 },
        { "WallOfTheMap", { sim_test::floor_box, wall }, {}, 100 - hull_half - 0.1f, 100 - hull_half, 0 },
        { "WallAmongTheProps", { sim_test::floor_box }, { wall }, 100 - hull_half - 0.1f, 100 - hull_half, 0 },
        { "StepClimbed", { sim_test::floor_box, step }, {}, 250, 1000, 12 },
        { "LedgeTooHighToStepOn", { sim_test::floor_box, ledge }, {}, 50 - hull_half - 0.1f, 50 - hull_half, 0 },
    };
    const auto params = arena::movement::parameters(arena::movement::thread_model(), "weapon_ak47", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bvh map = hierarchy_of(c.map);
        if (!c.props.empty())
            map.set_extra(hierarchy_of(c.props));
        arena::movement::World world = sim::bvh::movement_world(map);
        // Dropped from 1.5 units up, the player lands on the floor and stands there, 1/32 unit above it.
        arena::movement::PlayerState state;
        state.position = { 0, 0, 1.5 };
        state = arena::movement::settle_on_floor(params, world, state, 2);
        EXPECT_TRUE(state.on_ground);
        EXPECT_NEAR(state.position.z, skin, 1e-6);
        arena::movement::MoveInput forward;
        forward.forward = 1;
        for (int tick = 0; tick < 128; ++tick)
            state = arena::movement::step(params, world, state, forward);
        EXPECT_GE(state.position.x, c.x_min);
        EXPECT_LE(state.position.x, c.x_max);
        EXPECT_NEAR(state.position.z, c.z, 0.05);
        EXPECT_NEAR(state.position.y, 0, 1e-9);
        EXPECT_TRUE(state.on_ground);
    }
}

// Five bots, each in its own lane 400 units apart, run a recipe from x 0 to x 400 across what stands in their lane:
// nothing (that bot was placed 30 units above the floor), a wall, a wall at a slant, a step and a ledge too high to
// step onto.
struct Lane {
    const char* id;
    float y;
    float z;
};
const Lane lanes[]
    = { { "floor", 0, 30 }, { "wall", 400, 0 }, { "slant", 800, 0 }, { "step", 1200, 0 }, { "ledge", 1600, 0 } };
const Box wall_box { { 150, 300, 0 }, { 166, 500, 200 } };
const Box step_box { { 150, 1100, 0 }, { 500, 1300, 12 } };
const Box ledge_box { { 150, 1500, 0 }, { 500, 1700, 40 } };
// The slanted wall runs from (100, 740) to (300, 860).
const std::array<float, 2> slant_from { 100, 740 };
const std::array<float, 2> slant_to { 300, 860 };

Bvh lanes_map()
{
    std::vector<Triangle> triangles;
    sim_test::add_wall(triangles, slant_from[0], slant_from[1], slant_to[0], slant_to[1], 200);
    return hierarchy_of({ sim_test::floor_box, wall_box, step_box, ledge_box }, std::move(triangles));
}

std::string lanes_arena()
{
    std::string bots;
    for (const auto& lane : lanes) {
        std::string y = std::to_string(lane.y);
        bots += std::string(bots.empty() ? "" : ",") + R"({"Id":")" + lane.id + R"(","Pos":{"X":0,"Y":)" + y
            + R"(,"Z":)" + std::to_string(lane.z)
            + R"(},"Variants":[{"Id":"run","Recipe":{"Kind":"Wide","To":{"X":400,"Y":)" + y + R"(,"Z":0}}}]})";
    }
    return R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Bots":[)" + bots
        + R"(],"Pacing":{"Together":true,"Wait":[0,0]},"Rules":{"Win":{"When":"Survive","N":60}}})";
}

DrillRun compile_lanes()
{
    auto run = sim::run::compile_run(arena_test::json(lanes_arena()), 5, sim::run::DifficultyChoice::Normal, 1000, false);
    EXPECT_TRUE(run.has_value()) << (run ? "" : run.error());
    return run ? std::move(*run) : DrillRun {};
}

// Every bot's feet after each tick up to `seconds`.
std::map<std::string, Track> tracks(DrillRun& run, double seconds)
{
    std::map<std::string, Track> out;
    for (int k = 0; k <= static_cast<int>(seconds * 64); ++k) {
        run.target_time = k / 64.0;
        sim::run::step_run(run);
        for (const auto& view : run.views)
            out[view.name].push_back(view.position);
    }
    return out;
}

// The track up to the tick before the bot moves more than a tick's run allows: a path follower that makes no
// progress on a leg for half a second gives up on it and puts the bot on the leg's end.
Track until_placed(const Track& track)
{
    for (std::size_t i = 1; i < track.size(); ++i)
        if (std::hypot(track[i][0] - track[i - 1][0], track[i][1] - track[i - 1][1]) > 32)
            return Track(track.begin(), track.begin() + static_cast<std::ptrdiff_t>(i));
    return track;
}

bool overlaps_in_x(const std::array<float, 3>& feet, float x0, float x1)
{
    return feet[0] + hull_half > x0 && feet[0] - hull_half < x1;
}

// How far the hull keeps from the slanted wall, on the side the bots come from: the distance of the feet from the
// wall's line less the hull's reach toward it.
float slant_clearance(const std::array<float, 3>& feet)
{
    float dx = slant_to[0] - slant_from[0];
    float dy = slant_to[1] - slant_from[1];
    float length = std::hypot(dx, dy);
    float nx = -dy / length;
    float ny = dx / length;
    float distance = (feet[0] - slant_from[0]) * nx + (feet[1] - slant_from[1]) * ny;
    return distance - hull_half * (std::fabs(nx) + std::fabs(ny));
}

std::size_t count_if(const Track& track, const std::function<bool(const std::array<float, 3>&)>& test)
{
    return static_cast<std::size_t>(std::count_if(track.begin(), track.end(), test));
}

TEST(DrillRunCollision, BotsStopAtWallsSlideAlongThemClimbStepsAndStayOnTheFloor)
{
    Bvh map = lanes_map();
    DrillRun run = compile_lanes();
    sim::run::set_hierarchies(run, &map, nullptr);
    auto on_map = tracks(run, 5);
    DrillRun bare = compile_lanes();
    auto through = tracks(bare, 5);
    for (const auto& lane : lanes) {
        SCOPED_TRACE(lane.id);
        ASSERT_GT(on_map[lane.id].size(), 200u);
        ASSERT_GT(through[lane.id].size(), 200u);
        // No bot ever sinks into the floor.
        EXPECT_EQ(count_if(on_map[lane.id], [](const auto& p) { return p[2] < 0; }), 0u);
        // Without the map each bot runs straight to its end, at the height it started at.
        EXPECT_NEAR(through[lane.id].back()[0], 400, 1);
        EXPECT_NEAR(through[lane.id].back()[1], lane.y, 1e-3);
        EXPECT_NEAR(through[lane.id].back()[2], lane.z, 0.05);
    }
    auto near_the_wall = [](float face) { return [face](const auto& p) { return p[0] > face - hull_half - 0.1f; }; };

    // On the floor: put down onto it from 30 units up when its play starts, the bot runs its whole way there.
    Track floor(on_map["floor"].begin() + 65, on_map["floor"].end());
    EXPECT_EQ(count_if(floor, [](const auto& p) { return p[2] > 0.05f; }), 0u);
    EXPECT_NEAR(floor.back()[0], 400, 1);

    // The wall stops the bot at its face, where it pushes for a while; without the map it runs through the wall.
    Track wall = until_placed(on_map["wall"]);
    EXPECT_EQ(count_if(wall, [](const auto& p) { return overlaps_in_x(p, 150, 166); }), 0u);
    EXPECT_GE(count_if(wall, near_the_wall(150)), 24u);
    EXPECT_GT(count_if(through["wall"], [](const auto& p) { return overlaps_in_x(p, 150, 166); }), 0u);

    // At a slant the wall turns the bot aside along it, never into it; without the map it runs through the wall and
    // keeps to its lane.
    const Track& slant = on_map["slant"];
    EXPECT_EQ(count_if(slant, [](const auto& p) { return slant_clearance(p) < -0.01f; }), 0u);
    EXPECT_GT(slant.back()[1], 800 + 10);
    EXPECT_LT(slant.back()[0], 300);
    EXPECT_GT(count_if(through["slant"], [](const auto& p) { return slant_clearance(p) < 0; }), 0u);
    EXPECT_EQ(count_if(through["slant"], [](const auto& p) { return std::fabs(p[1] - 800) > 1e-3f; }), 0u);

    // The step is low enough to step onto: the bot runs on along its top to the end. Without the map it runs through
    // the step at floor height.
    const Track& step = on_map["step"];
    EXPECT_NEAR(step.back()[0], 400, 1);
    EXPECT_NEAR(step.back()[2], 12 + skin, 0.01);
    auto on_top = [](const auto& p) { return p[0] - hull_half > 150 && std::fabs(p[2] - (12 + skin)) < 0.01f; };
    auto over_the_step = [](const auto& p) { return p[0] - hull_half > 150; };
    EXPECT_EQ(count_if(step, on_top), count_if(step, over_the_step));
    EXPECT_EQ(count_if(through["step"], [](const auto& p) { return p[0] - hull_half > 150 && p[2] > 1; }), 0u);

    // A ledge higher than a step stops the bot at its face like a wall.
    Track ledge = until_placed(on_map["ledge"]);
    EXPECT_EQ(count_if(ledge, [](const auto& p) { return overlaps_in_x(p, 150, 500); }), 0u);
    EXPECT_GE(count_if(ledge, near_the_wall(150)), 24u);
    EXPECT_GT(count_if(through["ledge"], [](const auto& p) { return overlaps_in_x(p, 150, 500); }), 0u);
}

TEST(DrillRunCollision, AMapSetAfterSteppingReplaysTheRunOverIt)
{
    Bvh map = lanes_map();
    auto run_to = [](DrillRun& run, double seconds) {
        run.target_time = seconds;
        sim::run::step_run(run);
    };
    DrillRun from_the_start = compile_lanes();
    sim::run::set_hierarchies(from_the_start, &map, nullptr);
    run_to(from_the_start, 4);
    DrillRun bare = compile_lanes();
    run_to(bare, 4);
    ASSERT_NE(from_the_start.views, bare.views);

    // Set at 2 s, the map takes the run back to its start: by 4 s it is the run that had the map all along.
    DrillRun late = compile_lanes();
    run_to(late, 2);
    sim::run::set_hierarchies(late, &map, nullptr);
    EXPECT_EQ(late.state.tick, 129u);
    run_to(late, 4);
    EXPECT_EQ(late.views, from_the_start.views);
    EXPECT_EQ(late.state.distances, from_the_start.state.distances);

    // A hierarchy put in place by hand is noticed by the next step.
    DrillRun by_hand = compile_lanes();
    run_to(by_hand, 2);
    by_hand.hierarchy = &map;
    run_to(by_hand, 4);
    EXPECT_EQ(by_hand.views, from_the_start.views);

    // Taking the map away again gives back the run without it.
    DrillRun taken_away = compile_lanes();
    sim::run::set_hierarchies(taken_away, &map, nullptr);
    run_to(taken_away, 3);
    sim::run::set_hierarchies(taken_away, nullptr, nullptr);
    run_to(taken_away, 4);
    EXPECT_EQ(taken_away.views, bare.views);
}

} // namespace
