/*
 * Checks that step_bomb plants and explodes the bomb on a grid of 64 ticks a second and stamps
 * events and outcome with tick times. bomb and bomb_run prepare a run, run_ticks steps it through
 * the grid and notes when things change, and the table of cases holds the ticks expected. The
 * other tests step straight to chosen times, or set the phase by hand, to cover steps between
 * ticks, late steps, defusing and a bomb that has already exploded.
 */
#include "sim/bomb_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using sim::BombEvent;
using sim::BombEventKind;
using sim::BombPhase;
using sim::BombRun;
using sim::step_bomb;

// The planter matters for the timing: with PlantAt 5 the plant ends at tick 532 when there is one,
// and at tick 320 when there is none.
arena::Bomb bomb(std::optional<double> plant_at, bool planter, std::optional<double> timer = std::nullopt)
{
    arena::Bomb bomb;
    bomb.plant_at = plant_at;
    if (planter)
        bomb.planter = "b1";
    bomb.timer = timer;
    return bomb;
}

BombRun bomb_run(const arena::Bomb& bomb)
{
    BombRun run;
    run.bomb = bomb;
    return run;
}

// A field left at -1 means the change was never seen, which keeps it apart from a change on tick
// 0.
struct Ticks {
    std::int64_t plant_start = -1;
    std::int64_t plant_end = -1;
    std::int64_t explosion = -1;
    bool operator==(const Ticks&) const = default;
};

// GoogleTest finds this function through the namespace of Ticks, so the two must stay together; a
// failed comparison then prints the ticks in words.
void PrintTo(const Ticks& t, std::ostream* os)
{
    *os << "start " << t.plant_start << ", end " << t.plant_end << ", explosion " << t.explosion;
}

// Steps the bomb tick by tick, as the run does, and notes the tick of each phase change.
Ticks run_ticks(BombRun& run, std::int64_t last_tick)
{
    Ticks seen;
    for (std::int64_t tick = 0; tick <= last_tick; ++tick) {
        // 0.015625 is 1/64 and exact in binary, so tick times carry no rounding error and the
        // tests can compare doubles with EXPECT_EQ.
        step_bomb(run, static_cast<double>(tick) * 0.015625);
        // The three checks are independent, since one step can bring several changes: without
        // PlantAt and planter the plant starts and ends on tick 0. Each field is written once, by
        // the first tick that shows the change.
        if (seen.plant_start < 0 && run.phase != BombPhase::waiting)
            seen.plant_start = tick;
        if (seen.plant_end < 0 && run.planted)
            seen.plant_end = tick;
        if (seen.explosion < 0 && run.phase == BombPhase::exploded)
            seen.explosion = tick;
    }
    return seen;
}

struct Case {
    const char* name;
    arena::Bomb bomb;
    Ticks expected;
};

class BombClock : public testing::TestWithParam<Case> { };

TEST_P(BombClock, PlantsAndExplodesOnTheTickGrid)
{
    BombRun run = bomb_run(GetParam().bomb);
    // 4000 ticks are 62.5 s, which lies beyond the latest explosion in the table, tick 3520 or 55
    // s.
    EXPECT_EQ(run_ticks(run, 4000), GetParam().expected);

    double plant_time = static_cast<double>(GetParam().expected.plant_end) * 0.015625;
    double explosion_time = static_cast<double>(GetParam().expected.explosion) * 0.015625;
    EXPECT_EQ(run.plant_time, plant_time);
    EXPECT_EQ(run.events,
        (std::vector<BombEvent> {
            { plant_time, BombEventKind::BombPlanted }, { explosion_time, BombEventKind::Exploded } }));
    ASSERT_TRUE(run.outcome);
    EXPECT_EQ(*run.outcome,
        (sim::BombOutcome {
            .rule = "Exploded", .text = "The bomb exploded", .time = explosion_time, .failed = true }));
}

// Cases without a timer explode 40 s after PlantAt: 5 + 40 = 45 s is tick 2880. The ten second
// minimum is 640 ticks, so a plant that ends at 212 gives 852. The names become part of the test
// names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Sim, BombClock,
    testing::Values(
        // The plant ends on the tick grid: 3.3 s are 211.2 ticks, taken up to 212 (3.3125 s).
        Case { "NoPlantAtNoPlanter", bomb(std::nullopt, false), { 0, 0, 2560 } },
        Case { "PlanterWithoutPlantAt", bomb(std::nullopt, true), { 0, 212, 2560 } },
        Case { "PlantAt5WithPlanter", bomb(5, true), { 320, 532, 2880 } },
        Case { "PlantAt5WithoutPlanter", bomb(5, false), { 320, 320, 2880 } },
        // The timer runs from PlantAt, but the bomb never explodes sooner than 10 s after the plant completed.
        Case { "ShortTimerWaitsTenSeconds", bomb(0, false, 2), { 0, 0, 640 } },
        Case { "ShortTimerWithPlanter", bomb(0, true, 5), { 0, 212, 852 } },
        Case { "LateTimer", bomb(30, true, 25), { 1920, 2132, 3520 } },
        // Times between ticks are taken up to the next tick: 1.01 s is tick 64.64 -> 65, 41.01 s is 2624.64 -> 2625.
        Case { "OffTickPlantAt", bomb(1.01, false), { 65, 65, 2625 } }),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(BombClock, AStepBetweenTicksCountsAsTheNextTick)
{
    struct Step {
        double now;
        bool planted;
    };
    // PlantAt 5 is tick 320: 4.98 s is tick 318.72 -> 319, 4.99 s is 319.36 -> 320.
    for (Step step : { Step { 4.98, false }, Step { 4.99, true }, Step { 5.0, true } }) {
        SCOPED_TRACE(step.now);
        // Each step needs a run of its own, because a step changes the run it is given.
        BombRun run = bomb_run(bomb(5, false));
        step_bomb(run, step.now);
        EXPECT_EQ(run.planted, step.planted);
        if (step.planted) {
            // The event carries the time of the tick, 5.0, even when the step came at 4.99.
            EXPECT_EQ(run.events, (std::vector<BombEvent> { { 5.0, BombEventKind::BombPlanted } }));
        }
    }
}

TEST(BombClock, ALateStepCatchesUpWithEveryEventAtItsOwnTime)
{
    BombRun run = bomb_run(bomb(5, true));
    // One step has to raise both events in order: the plant at tick 532, which is 8.3125 s, and
    // the explosion at 5 + 40 = 45 s, not at 100.
    step_bomb(run, 100);
    EXPECT_EQ(run.events,
        (std::vector<BombEvent> { { 8.3125, BombEventKind::BombPlanted }, { 45, BombEventKind::Exploded } }));
    ASSERT_TRUE(run.outcome);
    EXPECT_EQ(run.outcome->time, 45);
}

TEST(BombClock, StandsStillOnceExploded)
{
    BombRun run = bomb_run(bomb(std::nullopt, false));
    step_bomb(run, 40);
    ASSERT_EQ(run.phase, BombPhase::exploded);
    auto outcome = run.outcome;
    run.events.clear(); // taken by the run
    // Serves as a marker: the value would change if a later step still worked on the exploded
    // bomb.
    run.pending_time = 1;
    for (double now : { 40.0, 41.0, 500.0 })
        step_bomb(run, now);
    EXPECT_TRUE(run.events.empty());
    EXPECT_EQ(run.outcome, outcome);
    EXPECT_EQ(run.pending_time, 1); // only the explosion itself clears it
}

TEST(BombClock, ABombBeingDefusedCanStillExplodeButADefusedOneCannot)
{
    BombRun defusing = bomb_run(bomb(std::nullopt, false));
    // The step at 0 plants the bomb, and only then is the phase set by hand. The pending time of
    // 39 lies before the step at 40, yet the explosion still comes and clears it.
    step_bomb(defusing, 0);
    defusing.phase = BombPhase::defusing;
    defusing.pending_time = 39;
    step_bomb(defusing, 40);
    EXPECT_EQ(defusing.phase, BombPhase::exploded);
    EXPECT_FALSE(defusing.pending_time);

    BombRun defused = bomb_run(bomb(std::nullopt, false));
    step_bomb(defused, 0);
    defused.phase = BombPhase::defused;
    step_bomb(defused, 40);
    EXPECT_EQ(defused.phase, BombPhase::defused);
    EXPECT_FALSE(defused.outcome);
}

TEST(BombClock, EventsAreRaisedAsTheLastFiveEventKinds)
{
    EXPECT_EQ(sim::event_kind(BombEventKind::BombPlanted), arena::EventKind::BombPlanted);
    EXPECT_EQ(sim::event_kind(BombEventKind::DefuseStarted), arena::EventKind::DefuseStarted);
    EXPECT_EQ(sim::event_kind(BombEventKind::Exploded), arena::EventKind::Exploded);
}

} // namespace
