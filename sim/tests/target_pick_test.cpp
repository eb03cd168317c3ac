/*
 * Checks which target a ray picks and which names the bots' release conditions yield, using runs
 * compiled from small JSON texts. A shared helper wraps each test's own members in a fixed run
 * document. No target stands until target_time is set and the run is stepped, so both ray tests do
 * that first, read the centre back from target_balls, and place their rays relative to it.
 */
#include "sim/run/target_pick.h"

#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

namespace {

// The text goes in straight after the comma that follows Rules, so it must hold at least one JSON
// member and must not end in a comma.
sim::run::Run compile(const std::string& members)
{
    std::string text = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Rules":{"Win":{"When":"Survive","N":99}},)" + members + "}";
    auto run = sim::run::compile_run(arena_test::json(text), 3, sim::run::DifficultyChoice::Easy, 0, false);
    EXPECT_TRUE(run.has_value()) << (run ? "" : run.error());
    return std::move(*run);
}

TEST(TargetPick, RaysPickTheNearestStandingTarget)
{
    auto run = compile(R"("Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":10,"Y":10,"Z":0}}],)"
                       R"("Targets":[{"Id":"t","Zone":"z","AtOnce":1}])");
    // The run has not been stepped yet, so there is no ball and a pick comes back empty.
    EXPECT_TRUE(sim::run::target_balls(run).empty());
    EXPECT_FALSE(sim::run::pick_target(run, {0, 0, 0}, {1, 0, 0}));
    run.target_time = 2;
    sim::run::step_run(run);
    auto balls = sim::run::target_balls(run);
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(balls[0].radius, 8.0f);
    // A hit is expected to return exactly this centre, not the point where the ray enters the
    // ball.
    auto c = balls[0].centre;
    // A ray passing 11.9 units from the centre hits (4 units of grace); 12.1 misses; from inside, distance 0.
    EXPECT_EQ(sim::run::pick_target(run, {c[0] - 500, c[1] + 11.9f, c[2]}, {1, 0, 0}), c);
    EXPECT_FALSE(sim::run::pick_target(run, {c[0] - 500, c[1] + 12.1f, c[2]}, {1, 0, 0}));
    EXPECT_EQ(sim::run::pick_target(run, c, {0, 0, 1}), c);
    // Pointing away misses.
    EXPECT_FALSE(sim::run::pick_target(run, {c[0] - 500, c[1], c[2]}, {-1, 0, 0}));
}

// The set's Size is the radius the grace is added to; a target shot down waits for its respawn and is not picked.
TEST(TargetPick, TheSetsSizeAndAShotTargetWaiting)
{
    auto run = compile(R"("Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":10,"Y":10,"Z":0}}],)"
                       R"("Targets":[{"Id":"t","Zone":"z","AtOnce":1,"Size":20,"Respawn":5}])");
    run.target_time = 2;
    sim::run::step_run(run);
    auto balls = sim::run::target_balls(run);
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(balls[0].radius, 20.0f);
    const auto c = balls[0].centre;
    // The limit is now 20 + 4 = 24, so 23.9 hits and 24.1 misses.
    EXPECT_EQ(sim::run::pick_target(run, {c[0] - 500, c[1] + 23.9f, c[2]}, {1, 0, 0}), c);
    EXPECT_FALSE(sim::run::pick_target(run, {c[0] - 500, c[1] + 24.1f, c[2]}, {1, 0, 0}));

    sim::run::RunInput shot;
    shot.kind = sim::run::RunInput::Kind::Shot;
    shot.shot = sim::run::ShotInput{{c[0] - 500, c[1], c[2]}, {1, 0, 0}, 1e9f};
    // The shot is only queued here; the next step_run applies it. With a Respawn of 5 the target
    // is still down at 2.5, so neither the ball list nor a pick along the same line may find it.
    sim::run::push_input(run, shot);
    run.target_time = 2.5;
    sim::run::step_run(run);
    ASSERT_EQ(run.state.world.targets_hit, 1u);
    EXPECT_TRUE(sim::run::target_balls(run).empty());
    EXPECT_FALSE(sim::run::pick_target(run, {c[0] - 500, c[1], c[2]}, {1, 0, 0}));
}

TEST(TargetPick, ReleaseNamesSortedOnce)
{
    auto run = compile(R"("Bots":[)"
                       R"({"Id":"a","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"ZoneEntered","Zone":"b_site"}},)"
                       R"({"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"ZoneEntered","Zone":"a_site"}},)"
                       R"({"Id":"c","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"ZoneEntered","Zone":"b_site"}},)"
                       R"({"Id":"d","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"PointSeen","Point":"window"}}])");
    // Bots a and c both wait on b_site, which must be listed once, and a_site sorts first although
    // its bot comes second. The window point belongs to another condition and stays out.
    EXPECT_EQ(sim::run::release_names(run, arena::ReleaseWhen::ZoneEntered), (std::vector<std::string>{"a_site", "b_site"}));
    EXPECT_EQ(sim::run::release_names(run, arena::ReleaseWhen::PointSeen), std::vector<std::string>{"window"});
}

} // namespace
