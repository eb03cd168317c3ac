/*
 * Plays small arenas written as JSON text through the drill simulation and checks the outcomes,
 * counters and trace they leave. arena_text and compile turn an arena's members into a run, run_to
 * moves it to a given time, and push_input feeds it deaths, shots and zone entries between steps.
 * The countdown, 64 ticks by default, comes before the drill, so trace lines carry run time while
 * an end carries drill time, one second less. An input pushed after run_to acts on the next tick:
 * pushed at 2.0 s, it shows up at 129 / 64 = 2.015625.
 */
#include "cs2-render/sim/run/run.h"

#include "json_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sim::run::DifficultyChoice;
using DrillRun = sim::run::Run;
using sim::run::RunInput;

// Members are raw JSON without a leading or trailing comma; the joining comma is added here, and
// left out when there are none, since `"Format":2,}` would not parse.
std::string arena_text(const std::string& members)
{
    return R"({"Id":"a","Map":"de_test","Name":"n","Format":2)" + (members.empty() ? "" : "," + members) + "}";
}

// The default seed is fixed so that chance draws repeat from one test run to the next; tests about
// chance pass their own.
DrillRun compile(const std::string& members, std::uint64_t seed = 7)
{
    auto run = sim::run::compile_run(sim_test::json(arena_text(members)), seed, DifficultyChoice::Normal, 1000, false);
    EXPECT_TRUE(run.has_value()) << (run ? "" : run.error());
    // gtest's ASSERT macros need a void function, so a failed compile is reported with EXPECT and
    // an empty run goes back; the checks that follow then run on that empty run.
    return run ? std::move(*run) : DrillRun{};
}

// Name is the bot for BotDied and the zone for ZoneEntered. An Event input leaves its event kind
// at the default, which play replaces.
RunInput input(RunInput::Kind kind, std::string name = {})
{
    RunInput in;
    in.kind = kind;
    in.name = std::move(name);
    return in;
}

// The trace of the run's world with each line's level and time.
std::vector<std::string> trace_of(const DrillRun& run)
{
    std::vector<std::string> out;
    // The level leads each line: 0 for a row firing, 1 for a change to the run, 2 for chat, sound
    // or screen text, 4 for an outcome, 5 for something dropped or capped. A death at drill time
    // 1.515625 reads "4 2.515625 Failed: You died".
    for (const auto& line : run.state.world.trace.entries())
        out.push_back(std::to_string(static_cast<int>(line.level)) + " " + sim::pacing::shortest(line.time) + " " + line.text);
    return out;
}

// Works in both directions: a later time steps the run on, an earlier one rewinds it. The tick
// holding the target time is played too, so afterwards state.tick is floor(seconds * 64) + 1, as
// 65 for 1.0 s.
void run_to(DrillRun& run, double seconds)
{
    run.target_time = seconds;
    sim::run::step_run(run);
}

// The run is stepped to `at` before the input goes in, so a script must list its entries in rising
// time; a smaller `at` would rewind the run.
struct Scripted {
    double at;
    RunInput input;
};

// An empty `end` expects the run to be still going at `until`. The trace has to match line for
// line, so a row that fires once too often fails the case as surely as a missing one.
struct DrillCase {
    const char* name;
    std::string members;
    std::vector<Scripted> script;
    double until;
    std::optional<sim::run::RunEnd> end;
    std::vector<std::string> trace;
};

// Ends without a comma, so a case that adds members starts its own text with one.
const std::string two_bots =
    R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]},)"
    R"({"Id":"b2","Pos":{"X":100,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}],)"
    R"("Pacing":{"Order":"Listed"})";

// Where an arena sets Survive 30, that goal lies beyond the case's `until`, so it can't end the
// run before the outcome under test. Rows without an Id appear in the trace as # and their
// position, counted from 0.
std::vector<DrillCase> drill_cases()
{
    using K = RunInput::Kind;
    using sim::pacing::OutcomeKind;
    // Expected ends hold drill time and traces run time: a TimeLimit of 4 ends at 4 and is traced
    // at 5. In the bot case the second death is pushed at 2.0, lands at 2.015625 and ends the
    // drill at 1.015625, after the BotOut row has answered it. The finish case shows the same
    // order: the ZoneEntered row plays its sound before the run is cleared. Every 1.5 first fires
    // after a full period, at run time 2.5, not when the drill starts.
    return {
        {"WonByAnEvent", R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[{"Id":"go","When":{"Event":"Timer","S":2},"Do":[{"Say":"now"},{"Win":"done"}]}])",
         {}, 10, sim::run::RunEnd{"done", "done", 2, OutcomeKind::Cleared},
         {"0 3 go fires on Timer", "2 3 go: chat \u201cnow\u201d", "4 3 Cleared: done"}},
        {"ClearedWhenEveryBotIsDown",
         two_bots + R"(,"Events":[{"When":{"Event":"Start"},"Do":[{"Release":"b1"},{"Release":"b2"}]},)"
                    R"({"Id":"out","When":{"Event":"BotOut"},"Do":[{"Increment":"out"}]}])",
         {{1.5, input(K::BotDied, "b1")}, {2.0, input(K::BotDied, "b2")}}, 10,
         sim::run::RunEnd{"AllBotsDead", "All bots down", 1.015625, OutcomeKind::Cleared},
         {"0 1 #0 fires on Start", "1 1 #0: b1 comes out", "1 1 #0: b2 comes out", "0 1 out fires on BotOut b1",
          "1 1 out: out = 1", "0 1 out fires on BotOut b2", "1 1 out: out = 2", "4 2.015625 Cleared: All bots down"}},
        {"FailedByDying", R"("Rules":{"Win":{"When":"Survive","N":30}})", {{2.5, input(K::Event)}}, 10,
         sim::run::RunEnd{"Died", "You died", 1.515625, OutcomeKind::Failed}, {"4 2.515625 Failed: You died"}},
        {"FailedByDamage", R"("Rules":{"Fail":["DamageTaken"],"Win":{"When":"Survive","N":30}})", {{3, input(K::Event)}},
         10, sim::run::RunEnd{"DamageTaken", "You took damage", 2.015625, OutcomeKind::Failed},
         {"4 3.015625 Failed: You took damage"}},
        {"FailedByTheTimeLimit", two_bots + R"(,"Rules":{"Win":{"When":"Kills","N":2},"TimeLimit":4})", {}, 10,
         sim::run::RunEnd{"TimeUp", "Time up", 4, OutcomeKind::Failed}, {"4 5 Failed: Time up"}},
        // A listed TimeUp fail rule adds nothing to the time limit, which fails the run on its own.
        {"FailedByTheTimeUpRule", two_bots + R"(,"Rules":{"Fail":["TimeUp"],"Win":{"When":"Kills","N":2},"TimeLimit":2.5})",
         {}, 10, sim::run::RunEnd{"TimeUp", "Time up", 2.5, OutcomeKind::Failed}, {"4 3.5 Failed: Time up"}},
        {"SurvivedTheTime", two_bots + R"(,"Rules":{"Win":{"When":"Survive","N":3}})", {}, 10,
         sim::run::RunEnd{"Survive", "Survived 3.0 s", 3, OutcomeKind::Cleared}, {"4 4 Cleared: Survived 3.0 s"}},
        {"FailedByAnEventAndCarriesOn",
         two_bots + R"(,"Rules":{"AfterFail":"Continue","Win":{"When":"Kills","N":5}},)"
                    R"("Events":[{"When":{"Event":"ZoneEntered","Zone":"pit"},"Do":[{"Fail":"fell"}]},)"
                    R"({"When":{"Event":"Reset"},"Do":[{"Increment":"resets"}]}])",
         {{2, input(K::ZoneEntered, "pit")}}, 6, std::nullopt,
         {"0 2.015625 #0 fires on ZoneEntered pit", "4 2.015625 Failed, the run carries on: fell",
          "0 2.015625 #1 fires on Reset", "1 2.015625 #1: resets = 1"}},
        {"FailedInAFailZone",
         R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":5,"Y":5,"Z":0}}]},"Rules":{"Win":{"When":"Survive","N":30}},)"
         R"("Zones":[{"Id":"lava","Shape":"Box","Role":"Fail","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":10,"Y":10,"Z":50}}])",
         {}, 5, sim::run::RunEnd{"FailZone", "Entered a fail zone", 0, OutcomeKind::Failed},
         {"4 1 Failed: Entered a fail zone"}},
        {"FinishedInTheFinishZone",
         R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":5,"Y":5,"Z":0}}]},"Rules":{"Win":{"When":"Finish"}},)"
         R"("Zones":[{"Id":"end","Shape":"Box","Role":"Finish","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":10,"Y":10,"Z":50}}],)"
         R"("Events":[{"When":{"Event":"ZoneEntered","Zone":"end"},"Do":[{"Sound":"Success"}]}])",
         {}, 5, sim::run::RunEnd{"Finish", "Finish", 0, OutcomeKind::Cleared},
         {"0 1 #0 fires on ZoneEntered end", "2 1 #0: sound Success", "4 1 Cleared: Finish"}},
        {"FailedWhenTheBombGoesOff",
         R"("Rules":{"Win":{"When":"Survive","N":30}},"Bomb":{"Site":"A","At":{"X":0,"Y":0,"Z":0},"Timer":12},)"
         R"("Events":[{"When":{"Event":"BombPlanted"},"Do":[{"Hud":"planted","S":1}]}])",
         {}, 20, sim::run::RunEnd{"Exploded", "The bomb exploded", 12, OutcomeKind::Failed},
         {"0 1 #0 fires on BombPlanted", "2 1 #0: on screen \u201cplanted\u201d for 1 s", "4 13 Failed: The bomb exploded"}},
        {"StillGoingAtTheEnd", two_bots + R"(,"Events":[{"When":{"Event":"Every","S":1.5},"Do":[{"Score":2}]}])", {}, 4,
         std::nullopt,
         {"0 2.5 #0 fires on Every", "1 2.5 #0: score +2 (event score 2)", "0 4 #0 fires on Every",
          "1 4 #0: score +2 (event score 4)"}},
    };
}

DrillRun play(const DrillCase& c)
{
    DrillRun run = compile(c.members);
    for (const auto& step : c.script) {
        run_to(run, step.at);
        RunInput in = step.input;
        // An Event input still at its default kind, Start, becomes the player's death, or damage
        // in the one case picked by name. Renaming that case turns its damage into a death. The
        // std::string makes this a comparison of text, not of pointers.
        if (in.kind == RunInput::Kind::Event && in.event.kind == arena::EventKind::Start)
            in.event.kind = c.name == std::string("FailedByDamage") ? arena::EventKind::Damaged : arena::EventKind::Died;
        sim::run::push_input(run, in);
    }
    // Steps past the last input, since an input only takes effect once the run moves on.
    run_to(run, c.until);
    return run;
}

TEST(DrillRuns, SmallArenasToTheirOutcome)
{
    for (const auto& c : drill_cases()) {
        SCOPED_TRACE(c.name);
        DrillRun run = play(c);
        // Both sides are optional, so a run that ended when none was expected fails here as well.
        EXPECT_EQ(run.state.world.end, c.end);
        EXPECT_EQ(trace_of(run), c.trace);
        // The same arena, seed and inputs give the same trace.
        EXPECT_EQ(trace_of(play(c)), trace_of(run));
    }
}

// Rewinds one run and compares it with a fresh run stepped straight to the same time. The rows mix
// chance draws with delayed scores, so a rewind that lost the random state or a pending action
// would drift apart. Survive 40 keeps the run from ending within the 12 seconds played.
TEST(DrillRuns, ARewindEqualsARunFromTheStart)
{
    std::string members = two_bots +
                          R"(,"Rules":{"Win":{"When":"Survive","N":40}},"Events":[)"
                          R"({"When":{"Event":"Every","S":0.7},"Chance":50,"Do":[{"Increment":"n"}]},)"
                          R"({"When":{"Event":"CounterReached","Counter":"n"},"Do":[{"Score":1,"After":0.3}]}])";
    // The first checkpoint lies at tick 320, which is 5 s: 4.0 and 4.99 fall before it, the latter
    // by a single tick, while 6.0 and 11.5 fall after it.
    for (double back_to : {4.0, 4.99, 6.0, 11.5}) {
        SCOPED_TRACE(back_to);
        DrillRun scrubbed = compile(members, 99);
        run_to(scrubbed, 12);
        // Without a checkpoint the rewinds below could only start over, and the test would say
        // nothing about restoring one.
        ASSERT_FALSE(scrubbed.checkpoints.empty());
        run_to(scrubbed, back_to);
        DrillRun fresh = compile(members, 99);
        run_to(fresh, back_to);
        EXPECT_EQ(scrubbed.state.tick, fresh.state.tick);
        EXPECT_EQ(trace_of(scrubbed), trace_of(fresh));
        // Counters, score and fired rows are compared besides the trace, because a state that
        // differs there need not have written a different line yet.
        EXPECT_EQ(scrubbed.state.world.counters, fresh.state.world.counters);
        EXPECT_EQ(scrubbed.state.world.event_score, fresh.state.world.event_score);
        EXPECT_EQ(scrubbed.state.world.fired.size(), fresh.state.world.fired.size());
        // Stepping on from the rewound state matches too.
        run_to(scrubbed, 12);
        run_to(fresh, 12);
        EXPECT_EQ(trace_of(scrubbed), trace_of(fresh));
    }
    // Another seed draws other chances.
    DrillRun one = compile(members, 99), other = compile(members, 100);
    run_to(one, 12);
    run_to(other, 12);
    EXPECT_NE(trace_of(one), trace_of(other));
}

// Pins how target times map to ticks: time 0 plays tick 0 and leaves the counter at 1, and a
// target that is not a number does the same instead of running on.
TEST(DrillRuns, TickCountsAndCheckpoints)
{
    DrillRun run = compile("");
    run_to(run, 0);
    EXPECT_EQ(run.state.tick, 1u);
    run_to(run, 1.0);
    EXPECT_EQ(run.state.tick, 65u);
    DrillRun nan_target = compile("");
    run_to(nan_target, std::nan(""));
    EXPECT_EQ(nan_target.state.tick, 1u);
    run_to(run, 12);
    // 12 s is tick 768, enough for two checkpoints, the first at tick 320.
    ASSERT_EQ(run.checkpoints.size(), 2u);
    EXPECT_EQ(run.checkpoints[0].tick, 320u);
    run_to(run, 6);
    EXPECT_EQ(run.state.tick, 385u);
    // 4.99 * 64 is 319.36, so tick 319 is the last one played and the counter stands at 320.
    run_to(run, 4.99);
    EXPECT_EQ(run.state.tick, 320u);
    // Going back before the first checkpoint keeps both, so they stay usable when the run goes
    // forward again.
    EXPECT_EQ(run.checkpoints.size(), 2u);
}

TEST(DrillRuns, CompileChoicesAndCountdown)
{
    using sim::run::effective_preset;
    // Smart derives the preset from the number beside it, with low values and a NaN giving 0;
    // Expert gives 3 for the same 600 that Smart turns into 0.
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 600), 0);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 1050), 1);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 1275), 2);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 3000), 4);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 100), 0);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, std::nan("")), 0);
    EXPECT_EQ(effective_preset(DifficultyChoice::Expert, 600), 3);
    EXPECT_EQ(sim::run::countdown_tick_count(1.0), 64u);
    EXPECT_EQ(sim::run::countdown_tick_count(2.5), 160u);
    // Part ticks round up: 1.01 * 64 is 64.64, which gives 65. An excess as tiny as 5e-10 s counts
    // as rounding noise and adds no tick.
    EXPECT_EQ(sim::run::countdown_tick_count(1.01), 65u);
    EXPECT_EQ(sim::run::countdown_tick_count(1.0 + 5e-10), 64u);
    // A negative countdown compiles to the same 64 ticks as 1 s.
    EXPECT_EQ(compile(R"("Player":{"Countdown":-3})").countdown_ticks, 64u);

    DrillRun spawned = compile(R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":1,"Y":2,"Z":3}},{"Id":"s2","Pos":{"X":4,"Y":5,"Z":6},"Yaw":90}]})");
    // With several spawns the first listed is used, and a spawn without a Yaw faces 0.
    EXPECT_EQ(spawned.spawn_name, "s1");
    EXPECT_EQ(spawned.spawn_pose, (sim::run::SpawnPose{1, 2, 3, 0}));
    auto refused = sim::run::compile_run(sim_test::json("[1]"), 1, DifficultyChoice::Easy, 0, false);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("The arena doesn't read as Format 2: ")) << refused.error();
}

TEST(DrillRuns, ShotsAndStoppedFiring)
{
    std::string members = R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[{"When":{"Event":"Fired"},"Do":[{"Increment":"fired"}]},)"
                          R"({"When":{"Event":"StoppedFiring"},"Do":[{"Increment":"stopped"}]}])";
    // Gaps of 10 and 13 let the second shot join the first burst, so firing stops once; at 14 the
    // first burst has already ended and the second shot makes a burst of its own.
    for (auto [gap, stops] : {std::pair{10, 1}, std::pair{13, 1}, std::pair{14, 2}}) {
        SCOPED_TRACE(gap);
        DrillRun run = compile(members);
        run_to(run, 2);
        sim::run::push_input(run, input(RunInput::Kind::Shot));
        // The first shot went in at tick counter m; the second goes in when the counter reaches m + gap.
        std::uint64_t m = run.state.tick - 1;
        // Aiming half a tick short keeps rounding from tipping the target over a tick edge. With m
        // = 128 and a gap of 10 the target is 137.5 / 64 s, so tick 137 is the last played and the
        // counter reads 138.
        run_to(run, (static_cast<double>(m + gap) - 0.5) / 64);
        ASSERT_EQ(run.state.tick, m + gap);
        sim::run::push_input(run, input(RunInput::Kind::Shot));
        // Runs on well past the last shot, so that its stop is counted too.
        run_to(run, 5);
        EXPECT_EQ(run.state.world.counters["fired"], 2);
        EXPECT_EQ(run.state.world.counters["stopped"], stops);
    }
}

// kill_bot returns whether it scheduled a death. The kill itself counts only after the run has
// stepped, so until then a second call must be refused by the pending death, not by the bot being
// gone. The goal of two kills keeps the run going after the first.
TEST(DrillRuns, KillBotSchedulesOneDeath)
{
    DrillRun run = compile(two_bots + R"(,"Rules":{"Win":{"When":"Kills","N":2}})");
    EXPECT_FALSE(sim::run::kill_bot(run, "b1", false)); // still counting down
    run_to(run, 2);
    EXPECT_TRUE(sim::run::kill_bot(run, "b1", true));
    EXPECT_FALSE(sim::run::kill_bot(run, "b1", true));
    EXPECT_FALSE(sim::run::kill_bot(run, "nobody", true));
    run_to(run, 2.1);
    EXPECT_EQ(run.state.world.kills, 1u);
    EXPECT_EQ(run.state.world.headshots, 1u);
    EXPECT_FALSE(sim::run::kill_bot(run, "b1", false)); // out of the world
}

TEST(DrillRuns, ChainsThatRaiseThemselvesStop)
{
    // The second row answers the counter it raises, an endless loop within one tick unless the
    // chain's depth is limited.
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[)"
                           R"({"When":{"Event":"Start"},"Do":[{"Increment":"c"}]},)"
                      R"({"When":{"Event":"CounterReached","Counter":"c"},"Do":[{"Increment":"c"}]}])");
    run_to(run, 2);
    // The start row and eight rounds of the row that answers its own counter.
    EXPECT_EQ(run.state.world.counters["c"], 9);
    auto trace = trace_of(run);
    EXPECT_EQ(trace.back(), "5 1 CounterReached c dropped: an event chain deeper than 8 (a row raises its own When?)");
}

} // namespace

namespace {

TEST(DrillRuns, TimedRowsAndTheirCaps)
{
    // The zero row is due on the first drill tick, run time 1.0, when no period of the flood row
    // has passed yet. The later row is due at 1.5 in the drill, which is 2.5 in the run.
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[)"
                           R"({"Id":"zero","When":{"Event":"Timer","S":0},"Do":[{"Increment":"zero"}]},)"
                           R"({"Id":"later","When":{"Event":"Timer","S":1.5},"Do":[{"Increment":"later"}]},)"
                           R"({"Id":"flood","When":{"Event":"Every","S":0.00001},"Do":[{"Increment":"flood"}]},)"
                           R"({"Id":"off","When":{"Event":"Start"},"Do":[{"Say":"late","After":1},{"Disable":"off"}]}])");
    run_to(run, 1.0);
    EXPECT_EQ(run.state.world.counters["zero"], 1);
    EXPECT_EQ(run.state.world.counters["flood"], 0);
    // Drill tick 1: the flood row is due 1,562 times and fires 64 times, with a note.
    run_to(run, 1.016);
    EXPECT_EQ(run.state.world.counters["flood"], 64);
    auto trace = trace_of(run);
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        "5 1.015625 flood: every 1e-05 s is due 1562 times in one tick; only the first 64 match"),
              trace.end());
    run_to(run, 2.6);
    EXPECT_EQ(run.state.world.counters["later"], 1);
    trace = trace_of(run);
    // The row switched itself off, so its delayed chat is dropped when due.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "5 2 off: a pending Say is dropped (the row was disabled)"), trace.end());
}

} // namespace

namespace {

// Switching a set off starts the respawn delay of its targets, and switching it on again must not
// restart that delay or cut it short. The second Enable in the same row checks that repeating it
// changes nothing.
TEST(DrillRuns, SwitchingATargetSetRetimesItsTargets)
{
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},)"
                           R"("Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":100,"Y":100,"Z":10}}],)"
                           R"("Targets":[{"Id":"t","Zone":"z","AtOnce":2,"Respawn":2}],)"
                           R"("Events":[{"When":{"Event":"Timer","S":10},"Do":[{"Disable":"t"}]},)"
                           R"({"When":{"Event":"Timer","S":11},"Do":[{"Enable":"t"},{"Enable":"t"}]}])");
    // Drill time runs one second behind run time (the countdown).
    run_to(run, 11.5);
    ASSERT_TRUE(run.state.world.targets);
    // This refers into the run's own state, so it is read only before the next step; the later
    // check looks the slots up again.
    const auto& slots = run.state.world.targets->sets.at(0).slots;
    ASSERT_EQ(slots.size(), 2u);
    // Disabled at drill tick 640 with a respawn delay of 2 s: each target waits until tick 768.
    for (const auto& slot : slots) {
        ASSERT_TRUE(std::holds_alternative<arena::targets::DeadSlot>(slot));
        EXPECT_EQ(std::get<arena::targets::DeadSlot>(slot).respawn_at, 768);
    }
    run_to(run, 12.1);
    EXPECT_TRUE(run.state.world.targets->sets.at(0).enabled);
    auto trace = trace_of(run);
    // Both Enable actions write their line, although the second finds the set already on.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "1 12 #1: targets t on"), 2);
    // Waiting targets keep their tick when switched on, so they stand again from tick 768.
    run_to(run, 13.1);
    for (const auto& slot : run.state.world.targets->sets.at(0).slots)
        EXPECT_TRUE(std::holds_alternative<arena::targets::LiveSlot>(slot));
}

} // namespace

namespace {

// The goal compares landed zeduvas with those still switched on, so switching one off can win the
// run without another landing.
TEST(DrillRuns, ZeduvaGoalsCountTheOnesSwitchedOn)
{
    DrillRun run = compile(R"("Rules":{"Win":{"When":"ZeduvasLanded"}},)"
                           R"("Zeduvas":[{"Id":"z1","Target":{"X":0,"Y":0,"Z":0}},{"Id":"z2","Target":{"X":9,"Y":0,"Z":0}}],)"
                           R"("Events":[{"When":{"Event":"Timer","S":2},"Do":[{"Disable":"z2"}]}])");
    run_to(run, 1.5);
    ASSERT_TRUE(run.state.world.progress);
    EXPECT_EQ(arena::sim::zeduvas_total(*run.state.world.progress), 2u);
    // The run's own step lands zeduvas; here the first one is marked by hand.
    run.state.world.progress->zeduvas[0].landed = true;
    run_to(run, 2.5);
    // One of two has landed, so the goal is still open. The Disable at drill time 2 comes at run
    // time 3, and from then on one of one is enough.
    EXPECT_FALSE(run.state.world.end);
    run_to(run, 3.5);
    ASSERT_TRUE(run.state.world.end);
    EXPECT_EQ(run.state.world.end->reason, "1 of 1 zeduvas landed");
    auto trace = trace_of(run);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "1 3 #0: z2 off"), trace.end());
}

} // namespace
