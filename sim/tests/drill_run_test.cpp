/*
 * Compiles small arenas written as JSON text, steps them at 64 ticks a second and checks how they
 * end, what they trace and what state they hold. A test pastes members into arena_text, compiles
 * the result, then alternates run_to, which moves the run to a time, with push_input, which hands
 * it an input for the next tick stepped. Times given to run_to and printed in traces are run time;
 * outcomes use drill time, which starts after the countdown, one second unless the arena sets
 * another. State and trace are turned into text lines, so comparing two runs means comparing lists
 * of strings.
 */
#include "sim/bvh/bvh.h"
#include "sim/plan/recorded_inputs.h"
#include "sim/run/run.h"

#include "box_map.h"
#include "arena-format/json/names.h"
#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using sim::run::DifficultyChoice;
using DrillRun = sim::run::Run;
using sim::run::RunInput;

// The comma goes in only when there are members: JSON takes no dangling comma, so an empty string
// has to close straight after the Format. The members are pasted in as they stand, so a caller
// hands over name and value pairs without the outer braces.
std::string arena_text(const std::string& members)
{
    return R"({"Id":"a","Map":"de_test","Name":"n","Format":2)" + (members.empty() ? "" : "," + members) + "}";
}

// A refused arena fails the test with the compile error but still returns an empty run, because
// gtest's ASSERT macros return without a value and can't stand in a function that returns one. The
// default seed keeps a test's random draws the same from one execution to the next.
DrillRun compile(const std::string& members, std::uint64_t seed = 7)
{
    auto run = sim::run::compile_run(arena_test::json(arena_text(members)), seed, DifficultyChoice::Normal, 1000, false);
    EXPECT_TRUE(run.has_value()) << (run ? "" : run.error());
    return run ? std::move(*run) : DrillRun{};
}

// Leaves everything but the kind and the name at its default. An Event input still needs the kind
// of its event, which play fills in, and a Shot can be given its line afterwards.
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
    // Times are printed in their shortest form, and expected lines have to be written the same
    // way: "4 5 Failed: Time up" is level 4 at 5 s, and the tick after 2 s reads 2.015625.
    for (const auto& line : run.state.world.trace.entries())
        out.push_back(std::to_string(static_cast<int>(line.level)) + " " + sim::pacing::shortest(line.time) + " " + line.text);
    return out;
}

// One call steps every tick up to and including the one at `seconds`; a time the run has already
// passed takes it back instead. The state's tick counter then names the next tick to step.
void run_to(DrillRun& run, double seconds)
{
    run.target_time = seconds;
    sim::run::step_run(run);
}

// The input is pushed once the run stands at `at`, so it is taken one tick later: 1.5 s shows up
// as 1.515625 in the trace. Entries have to be in ascending order, since stepping to an earlier
// time would take the run back.
struct Scripted {
    double at;
    RunInput input;
};

struct DrillCase {
    const char* name;
    std::string members;
    std::vector<Scripted> script;
    double until;
    // Empty when the run must still be going at `until`. Its time is drill time, while `at`,
    // `until` and the trace use run time: a time limit of 4 stands here as 4 and in the trace as
    // 5.
    std::optional<sim::run::RunEnd> end;
    // The whole trace in order, so an extra line fails the case just as a missing one does.
    std::vector<std::string> trace;
};

// Has no comma at either end, so a case appends further members with a leading comma of its own.
const std::string two_bots =
    R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]},)"
    R"({"Id":"b2","Pos":{"X":100,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}],)"
    R"("Pacing":{"Order":"Listed"})";

// The cases differ in what ends the run: an event's own Win, bots down, death, damage, the clock,
// a zone or the bomb. Two have no end: one fails but carries on, the other has reached no outcome
// when its time is up.
std::vector<DrillCase> drill_cases()
{
    using K = RunInput::Kind;
    using sim::pacing::OutcomeKind;
    // Rows without an Id are labelled by their place, #0 being the first. In
    // ClearedWhenEveryBotIsDown the second death is pushed at 2 s and taken at tick 129, which is
    // 2.015625 s; less the countdown that gives the outcome's 1.015625. A zone the player spawns
    // in counts from drill time 0, traced as 1, and not during the countdown. An Every row waits a
    // full period first, so S 1.5 fires at 2.5 and 4.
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
        // A copy, because the case is const and is played a second time for the repeat check.
        RunInput in = step.input;
        // The script's Event inputs carry the default kind, Start, so the case's name decides
        // between Damaged and Died. The name is compared as a std::string because comparing two
        // char pointers would compare addresses. Bot and zone inputs pass through unchanged.
        if (in.kind == RunInput::Kind::Event && in.event.kind == arena::EventKind::Start)
            in.event.kind = c.name == std::string("FailedByDamage") ? arena::EventKind::Damaged : arena::EventKind::Died;
        sim::run::push_input(run, in);
    }
    run_to(run, c.until);
    return run;
}

TEST(DrillRuns, SmallArenasToTheirOutcome)
{
    for (const auto& c : drill_cases()) {
        SCOPED_TRACE(c.name);
        DrillRun run = play(c);
        // Ticks are 1/64 s, which a double holds exactly, so times such as 1.015625 compare equal
        // without a tolerance. Two empty optionals are equal as well, which covers the runs that
        // don't end.
        EXPECT_EQ(run.state.world.end, c.end);
        EXPECT_EQ(trace_of(run), c.trace);
        // The same arena, seed and inputs give the same trace.
        EXPECT_EQ(trace_of(play(c)), trace_of(run));
    }
}

// A bot walks while the motion it plays walks, whichever way the motion was given, as it crouches while it crouches.
TEST(DrillRuns, ABotWalksWhileItsMotionWalks)
{
    // The position keys span 20 s, so the bot is still on its way when the test looks at it.
    // `walk` is put straight after the Pos list and brings its own leading comma.
    auto keyed = [](const std::string& walk) {
        return R"({"Id":"v","Timeline":{"Timed":true,"Pos":[{"T":0,"V":{"X":0,"Y":0,"Z":0}},{"T":20,"V":{"X":3000,"Y":0,"Z":0}}])" +
               walk + "}}";
    };
    // Five seconds standing on the spot, its recorded inputs holding `buttons` on every tick.
    auto recorded = [](std::uint64_t buttons) {
        std::string frames;
        // 161 frames at 32 a second and 321 input ticks at 64 a second both span 5 s, 160/32 and
        // 320/64. Both loops include their bound because n intervals need n + 1 samples.
        for (int i = 0; i <= 160; ++i)
            frames += std::string(i ? "," : "") + R"({"x":0,"y":0,"z":0,"p":0,"w":0})";
        std::string ticks;
        for (int i = 0; i <= 320; ++i)
            ticks += std::string(i ? "," : "") + "[" + std::to_string(buttons) + ",0,0]";
        return R"({"Id":"v","Frames":{"Rate":32,"Frames":[)" + frames + R"(],"Inputs":{"Rate":64,"Ticks":[)" + ticks +
               "]}}}";
    };
    struct Case {
        const char* name;
        std::string variant;
        bool walking;
        // Whether the motion carries a track to follow. The standing pose has none and already
        // reports itself finished, though its wait lasts 30 s, so the test expects finished to be
        // the opposite of this.
        bool tracked;
    } cases[] = {
        {"a walk key", keyed(R"(,"Walk":[{"T":0.5,"V":true}])"), true, true},
        {"a walk key taken back", keyed(R"(,"Walk":[{"T":0,"V":true},{"T":1,"V":false}])"), false, true},
        {"keys without a walk", keyed(""), false, true},
        {"untimed keys walked from the start",
         R"({"Id":"v","Timeline":{"Pos":[{"T":0,"V":{"X":0,"Y":0,"Z":0}},{"T":1,"V":{"X":3000,"Y":0,"Z":0}}],)"
         R"("Walk":[{"T":0,"V":true}]}})",
         true, true},
        {"a recipe's run", R"({"Id":"v","Recipe":{"Kind":"Wide","To":{"X":3000,"Y":0,"Z":0}}})", false, true},
        {"recorded inputs holding the walk button", recorded(sim::plan::buttons::walk), true, true},
        {"recorded inputs without it", recorded(sim::plan::buttons::duck), false, true},
        {"a standing pose", R"({"Id":"v","Motion":{"Steps":[{"Pose":{"Walk":true}},{"Wait":{"S":[30,30]}}]}})", true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A Wait of [0,0] leaves no range to draw from, so each variant has played for the same
        // time when it is sampled.
        DrillRun run = compile(R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-3000,"Z":0}}]},)"
                               R"("Bots":[{"Id":"b","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)" + c.variant +
                               R"(]}],"Pacing":{"Wait":[0,0]},"Rules":{"Win":{"When":"Survive","N":60}})");
        // 3 s of run time is 2 s of drill time: past the walk key at 0.5 and the one that takes it
        // back at 1, but short of the recording's 5 s and the keys' 20 s, so the tracked motions
        // are still playing.
        run_to(run, 3);
        ASSERT_EQ(run.state.pacing.bots.size(), 1u);
        const auto& bot = run.state.pacing.bots[0];
        // An ASSERT, because the lines below read through the motion and must not run when it is
        // empty.
        ASSERT_TRUE(bot.motion);
        EXPECT_EQ(bot.motion->has_track(), c.tracked);
        EXPECT_EQ(bot.motion->finished(), !c.tracked);
        // The motion's sample and the bot's own flag are checked separately, so a walk that gets
        // lost between the two shows up.
        EXPECT_EQ(bot.motion->sample().walking, c.walking);
        EXPECT_EQ(bot.walking, c.walking);
    }
}

// Everything a rewind has to bring back, a line per part (the pacing with each bot, the event side, the log and the
// per-bot maps), so that a failure shows which part differs. Numbers print exactly.
std::vector<std::string> state_lines(const sim::run::RunState& s)
{
    using sim::pacing::shortest;
    auto point = [](const std::array<float, 3>& p) {
        return shortest(p[0]) + "," + shortest(p[1]) + "," + shortest(p[2]);
    };
    // An empty optional prints as a dash, which can't be mistaken for one that holds 0.
    auto maybe = [](const auto& value) { return value ? shortest(static_cast<double>(*value)) : std::string("-"); };
    auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    std::vector<std::string> out;
    // The cursors belong to the state as much as the tick does: with the tick brought back but not
    // the place reached in the inputs, an input could be taken twice or skipped.
    out.push_back("tick " + std::to_string(s.tick) + " inputs " + std::to_string(s.input_cursor) + " messages " +
                  std::to_string(s.message_cursor) + " started " + flag(s.started) + " crouching " + flag(s.crouching));
    for (const auto& line : s.log)
        out.push_back("log " + shortest(line.time) + " " + line.text);
    for (const auto& [name, p] : s.previous_positions)
        out.push_back("before " + name + " " + point(p));
    for (const auto& [name, d] : s.distances)
        out.push_back("distance " + name + " " + shortest(d));
    for (const auto& [id, play, start] : s.reported_fights)
        out.push_back("reported " + id + " " + std::to_string(play) + " " + std::to_string(start));

    const auto& pacing = s.pacing;
    for (const auto& bot : pacing.bots) {
        // Flags print as bare digits with nothing between them. The seven after "flags" read in
        // this order: in_world, released, entered, removed, moved, seen_last_tick,
        // holds_after_end. A field added to a bot takes part in the rewind comparison only once it
        // is written here.
        std::string line = "bot " + bot.id + " phase " + std::to_string(static_cast<int>(bot.phase)) + " since " +
                           shortest(bot.phase_start) + " at " + point(bot.position) + " aim " +
                           shortest(bot.aim_yaw) + "," + shortest(bot.aim_pitch) + " pose " + flag(bot.crouched) +
                           flag(bot.walking) + " flags " + flag(bot.in_world) + flag(bot.released) +
                           flag(bot.entered) + flag(bot.removed) + flag(bot.moved) + flag(bot.seen_last_tick) +
                           flag(bot.holds_after_end) + " variant " + maybe(bot.variant) + " release " +
                           shortest(bot.release_time) + " seen " + shortest(bot.last_seen) + "/" +
                           maybe(bot.first_sight) + " out " + maybe(bot.came_out) + " times " +
                           shortest(bot.hold_start) + "," + shortest(bot.play_start) + "," +
                           shortest(bot.reaction_deadline) + "," + shortest(bot.lost_time) + " before " +
                           std::to_string(bot.before_cursor) + "," + shortest(bot.before_wait_end);
        // A missing play or motion adds no words at all, so a bot that has one in one run and none
        // in the other still gives different lines.
        if (bot.play)
            line += " play " + std::to_string(bot.play->number) + " " + maybe(bot.play->variant) + " " +
                    std::to_string(bot.play->stream) + " " + shortest(bot.play->start_wait) + " " +
                    shortest(bot.play->extra_delay) + " " + shortest(bot.play->speed) + " " +
                    shortest(bot.play->reach);
        if (bot.motion)
            line += " motion " + shortest(bot.motion->time()) + " " + flag(bot.motion->finished()) +
                    flag(bot.motion->has_track()) + " " + point(bot.motion->sample().position);
        out.push_back(line);
        for (const auto& entry : bot.log)
            out.push_back("bot log " + bot.id + " " + shortest(entry.time) + " " + std::to_string(entry.kind));
        for (const auto& note : bot.notes)
            out.push_back("bot note " + bot.id + " " + note);
    }
    for (const auto& entry : pacing.log)
        out.push_back("pacing log " + shortest(entry.time) + " " + std::to_string(entry.kind) + " " + entry.id + " " +
                      maybe(entry.variant));
    for (auto row : pacing.in_turn)
        out.push_back("in turn " + std::to_string(row));
    for (const auto& key : pacing.fired_keys)
        out.push_back("fired key " + key);
    for (const auto& note : pacing.notes)
        out.push_back("pacing note " + note);
    out.push_back("pacing " + flag(pacing.started) + " kills " + std::to_string(pacing.kills) + " respawns " +
                  std::to_string(pacing.respawn_count) + " last kill " + maybe(pacing.last_kill) + " entered " +
                  std::to_string(pacing.entered.size()));
    out.push_back("attempt " + flag(pacing.attempt.running) + " from " + shortest(pacing.attempt.start_time) +
                  " player " + std::to_string(pacing.attempt.player_kills) + "/" +
                  std::to_string(pacing.attempt.player_deaths));
    for (const auto& outcome : pacing.attempt.outcomes)
        out.push_back("outcome " + shortest(outcome.time) + " " + outcome.reason);

    const auto& world = s.world;
    // Pending actions and queued events go in as counts only. Two states that hold equally many
    // but different ones look alike here, and the difference shows only once the runs are stepped
    // further and the actions come due.
    out.push_back("world tick " + std::to_string(world.tick) + " now " + shortest(world.now) + " score " +
                  shortest(world.event_score) + " health " + shortest(world.player_health) + " pending " +
                  std::to_string(world.pending.size()) + " queued " + std::to_string(world.queue.size()) +
                  " running " + flag(world.running) + " ended " + flag(world.end.has_value()));
    for (const auto& [name, value] : world.counters)
        out.push_back("counter " + name + " " + shortest(value));
    // labels and fire_counts share the row's index, so a row needs an entry in both.
    for (std::size_t i = 0; i < world.fire_counts.size(); ++i)
        out.push_back("row " + world.labels[i] + " fired " + std::to_string(world.fire_counts[i]));
    for (const auto& action : world.fired.entries())
        out.push_back("action " + action.label + " " + action.kind + " " + shortest(action.time));
    for (const auto& evaluation : world.evaluations.entries())
        out.push_back("evaluated " + evaluation.label + " " + shortest(evaluation.time) + " " + flag(evaluation.fired));
    // The trace is not among these lines; a caller that needs it compares trace_of as well.
    return out;
}

// Bots that run along lanes across a wall, a step and a ledge, with the player hidden from their starts behind a
// long wall: each sees him once it has come far enough, reacts and fights. One more bot, shielded from him, is still
// on its long way at the checkpoints. A chance row and delayed score besides.
std::string moving_members()
{
    std::string bots;
    struct Lane {
        const char* id;
        float y;
        float to;
    };
    // The y of a lane picks what lanes_map puts in its way: nothing at 0, a wall 200 high at 400,
    // a step of 12 at 1200, a ledge of 40 at 1600, and at 1900 the far side of the second long
    // wall. `long` runs to x 1500 instead of 400, so it is still moving between the checkpoints.
    const Lane lanes[] = {{"floor", 0, 400}, {"wall", 400, 400}, {"step", 1200, 400}, {"ledge", 1600, 400},
                          {"long", 1900, 1500}};
    for (const auto& [id, y, to] : lanes) {
        std::string lane = std::to_string(y);
        bots += std::string(bots.empty() ? "" : ",") + R"({"Id":")" + id + R"(","Pos":{"X":0,"Y":)" + lane +
                R"(,"Z":0},"Variants":[{"Id":"run","Recipe":{"Kind":"Wide","To":{"X":)" + std::to_string(to) +
                R"(,"Y":)" + lane + R"(,"Z":0}}}]})";
    }
    // With a Chance of 50 the counter n depends on the seed, and each raise of n puts off a score
    // by 0.3 s, so an action can be waiting when a checkpoint is made. The Wait range makes the
    // starts depend on the seed too. Surviving 40 s is out of reach in the 12 s stepped, so the
    // goal doesn't end the run.
    return R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":350,"Y":-500,"Z":0}}]},"Bots":[)" + bots +
           R"(],"Pacing":{"Together":true,"Wait":[0,0.5]},"Rules":{"Win":{"When":"Survive","N":40}},"Events":[)"
           R"({"When":{"Event":"Every","S":0.7},"Chance":50,"Do":[{"Increment":"n"}]},)"
           R"({"When":{"Event":"CounterReached","Counter":"n"},"Do":[{"Score":1,"After":0.3}]}])";
}

sim::bvh::Bvh lanes_map()
{
    std::vector<sim::bvh::Triangle> triangles;
    // The box from y -216 to -200 hides the starts from the player at (350, -500). Seen in plan, a
    // line from him to the floor bot at (x, 0) passes y -200 at 140 + 0.6x, which clears the
    // wall's end at 300 once x is past about 267. The box at y 1760 stands between him and the
    // long lane.
    for (const auto& box : {sim_test::floor_box, sim_test::Box{{150, 300, 0}, {166, 500, 200}},
                            sim_test::Box{{150, 1100, 0}, {500, 1300, 12}}, sim_test::Box{{150, 1500, 0}, {500, 1700, 40}},
                            sim_test::Box{{-300, -216, 0}, {300, -200, 200}}, sim_test::Box{{-300, 1760, 0}, {2000, 1776, 200}}})
        sim_test::add_box(triangles, box);
    return sim::bvh::Bvh::build(std::move(triangles));
}

// Stands apart from compile because it passes true as the last argument and gives the run a map.
// The run is handed the map's address, so a caller keeps the map alive for as long as the run: the
// rewind test declares it ahead of its runs.
DrillRun compile_moving(const sim::bvh::Bvh& map, std::uint64_t seed)
{
    auto run = sim::run::compile_run(arena_test::json(arena_text(moving_members())), seed, DifficultyChoice::Normal, 1000,
                                     true);
    EXPECT_TRUE(run.has_value()) << (run ? "" : run.error());
    DrillRun out = run ? std::move(*run) : DrillRun{};
    sim::run::set_hierarchies(out, &map, nullptr);
    return out;
}

// Takes a run back and compares it with one compiled anew and stepped straight to the same time,
// then steps both on to 12 s and compares again. Map and seed are the same for both, so a
// difference comes from the rewind.
TEST(DrillRuns, ARewindEqualsARunFromTheStart)
{
    sim::bvh::Bvh map = lanes_map();
    DrillRun long_run = compile_moving(map, 99);
    run_to(long_run, 12);
    // The run has something to lose: bots that ran and began to fight at their own times, chance rows that fired,
    // lines in its log.
    std::set<double> fights;
    // A set keeps each start time once: three bots that began to fight on the same tick would
    // count as one, so the check below asks for three different moments.
    for (const auto& bot : long_run.state.pacing.bots)
        if (bot.phase == sim::pacing::Phase::Fighting)
            fights.insert(bot.phase_start);
    EXPECT_GE(fights.size(), 3u);
    // at() throws for a name that isn't there, so a bot without a distance fails the test instead
    // of reading as 0.
    EXPECT_GT(long_run.state.distances.at("floor"), 200);
    EXPECT_GT(long_run.checkpoints.at(1).distances.at("long"), long_run.checkpoints.at(0).distances.at("long"));
    EXPECT_FALSE(long_run.state.log.empty());
    EXPECT_FALSE(long_run.state.world.counters.empty());

    // Checkpoints fall every 320 ticks, 5 s apart. 4.0 lies before the first; 4.99 leaves the
    // counter at 320, exactly on it; 6.0 lies between the first and the second, and 11.5 after the
    // second at tick 640.
    for (double back_to : {4.0, 4.99, 6.0, 11.5}) {
        SCOPED_TRACE(back_to);
        // Compiled anew for each time, so that nothing left over from one rewind can affect the
        // next.
        DrillRun scrubbed = compile_moving(map, 99);
        run_to(scrubbed, 12);
        ASSERT_FALSE(scrubbed.checkpoints.empty());
        run_to(scrubbed, back_to);
        DrillRun fresh = compile_moving(map, 99);
        run_to(fresh, back_to);
        EXPECT_EQ(state_lines(scrubbed.state), state_lines(fresh.state));
        EXPECT_EQ(trace_of(scrubbed), trace_of(fresh));
        EXPECT_EQ(scrubbed.views, fresh.views);
        // Stepping on from the rewound state matches too.
        run_to(scrubbed, 12);
        run_to(fresh, 12);
        EXPECT_EQ(state_lines(scrubbed.state), state_lines(fresh.state));
        // long_run went to 12 s in one go and was never taken back, so this also shows that
        // stopping on the way changes nothing.
        EXPECT_EQ(state_lines(scrubbed.state), state_lines(long_run.state));
        EXPECT_EQ(trace_of(scrubbed), trace_of(fresh));
    }
    // Another seed draws other chances and waits.
    DrillRun other = compile_moving(map, 100);
    run_to(other, 12);
    // Guards the comparisons above as well: if state_lines left out what varies, two seeds would
    // look alike here.
    EXPECT_NE(state_lines(other.state), state_lines(long_run.state));
}

TEST(DrillRuns, TickCountsAndCheckpoints)
{
    // The counter comes to floor(seconds * 64) + 1, since the tick at the target time is stepped
    // too: time 0 gives 1 and 1.0 s gives 65.
    DrillRun run = compile("");
    run_to(run, 0);
    EXPECT_EQ(run.state.tick, 1u);
    run_to(run, 1.0);
    EXPECT_EQ(run.state.tick, 65u);
    DrillRun nan_target = compile("");
    // A target that is not a number is treated like time 0: one tick is stepped and no more.
    run_to(nan_target, std::nan(""));
    EXPECT_EQ(nan_target.state.tick, 1u);
    run_to(run, 12);
    // 12 s is tick 768, which holds the multiples 320 and 640; the next one, 960, isn't reached.
    ASSERT_EQ(run.checkpoints.size(), 2u);
    EXPECT_EQ(run.checkpoints[0].tick, 320u);
    run_to(run, 6);
    EXPECT_EQ(run.state.tick, 385u);
    // 4.99 * 64 is 319.36, so tick 319 is the last one stepped and 320 comes next. Going back,
    // here and to 6 s above, keeps the checkpoints that now lie ahead.
    run_to(run, 4.99);
    EXPECT_EQ(run.state.tick, 320u);
    EXPECT_EQ(run.checkpoints.size(), 2u);
}

TEST(DrillRuns, CompileChoicesAndCountdown)
{
    using sim::run::effective_preset;
    // Smart picks the preset from the number beside it; 100 and a value that is not a number both
    // come out as 0. Expert gives 3 at the same 600 where Smart gives 0.
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 600), 0);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 1050), 1);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 1275), 2);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 3000), 4);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, 100), 0);
    EXPECT_EQ(effective_preset(DifficultyChoice::Smart, std::nan("")), 0);
    EXPECT_EQ(effective_preset(DifficultyChoice::Expert, 600), 3);
    EXPECT_EQ(sim::run::countdown_tick_count(1.0), 64u);
    EXPECT_EQ(sim::run::countdown_tick_count(2.5), 160u);
    // Part ticks are rounded up, 1.01 * 64 = 64.64 giving 65, but with a little slack: 1.0 + 5e-10
    // comes to 64.000000032 ticks and stays at 64, so rounding noise doesn't cost an extra tick.
    EXPECT_EQ(sim::run::countdown_tick_count(1.01), 65u);
    EXPECT_EQ(sim::run::countdown_tick_count(1.0 + 5e-10), 64u);
    // A negative countdown comes out as 64 ticks, the same as one second, and not as none.
    EXPECT_EQ(compile(R"("Player":{"Countdown":-3})").countdown_ticks, 64u);
    // A countdown beyond any tick count ends on the last count instead of counting up for ever.
    EXPECT_EQ(sim::run::countdown_tick_count(1e20), UINT64_MAX);
    EXPECT_EQ(sim::run::countdown_tick_count(1e300), UINT64_MAX);
    EXPECT_EQ(compile(R"("Player":{"Countdown":1e300})").countdown_ticks, UINT64_MAX);

    // The player stands at the first spawn listed, and its missing Yaw reads as 0.
    DrillRun spawned = compile(R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":1,"Y":2,"Z":3}},{"Id":"s2","Pos":{"X":4,"Y":5,"Z":6},"Yaw":90}]})");
    EXPECT_EQ(spawned.spawn_name, "s1");
    EXPECT_EQ(spawned.spawn_pose, (sim::run::SpawnPose{1, 2, 3, 0}));
    auto refused = sim::run::compile_run(arena_test::json("[1]"), 1, DifficultyChoice::Easy, 0, false);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("The arena doesn't read as Format 2: ")) << refused.error();
}

// Past the bots an arena holds, a run reads and compiles nothing of it and says why.
TEST(DrillRuns, AnArenaPastTheBotsItHoldsIsRefusedUnread)
{
    std::string bots = R"("Bots":[)";
    // One bot past the limit. The bots have distinct Ids and an ordinary recipe, which leaves
    // their number as the ground for the refusal.
    for (int b = 0; b < 4097; ++b)
        bots += (b ? "," : "") + std::string(R"({"Id":"b)") + std::to_string(b) +
                R"(","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v","Recipe":{"Kind":"Hold"}}]})";
    auto refused =
        sim::run::compile_run(arena_test::json(arena_text(bots + "]")), 1, DifficultyChoice::Easy, 0, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "The arena can't run: 4097 bots is more than an arena holds (4096)");
}

TEST(DrillRuns, ShotsAndStoppedFiring)
{
    std::string members = R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[{"When":{"Event":"Fired"},"Do":[{"Increment":"fired"}]},)"
                          R"({"When":{"Event":"StoppedFiring"},"Do":[{"Increment":"stopped"}]}])";
    // The pushes are gap - 1 ticks apart, since the first comes with the counter at m + 1 and the
    // second at m + gap. With 12 ticks between them both shots belong to one burst, which stops
    // once; with 13 the first burst has ended before the second shot, so there are two stops.
    for (auto [gap, stops] : {std::pair{10, 1}, std::pair{13, 1}, std::pair{14, 2}}) {
        SCOPED_TRACE(gap);
        DrillRun run = compile(members);
        run_to(run, 2);
        sim::run::push_input(run, input(RunInput::Kind::Shot));
        // The first shot went in at tick counter m; the second goes in when the counter reaches m + gap.
        std::uint64_t m = run.state.tick - 1;
        // Half a tick is taken off to aim between two ticks, clear of rounding. With m = 128 and a
        // gap of 10 the target is 137.5 / 64: tick 137 is the last one stepped and the counter
        // stands at 138.
        run_to(run, (static_cast<double>(m + gap) - 0.5) / 64);
        ASSERT_EQ(run.state.tick, m + gap);
        sim::run::push_input(run, input(RunInput::Kind::Shot));
        // Going on to 5 s leaves time for the last burst to end as well.
        run_to(run, 5);
        EXPECT_EQ(run.state.world.counters["fired"], 2);
        EXPECT_EQ(run.state.world.counters["stopped"], stops);
    }
}

TEST(DrillRuns, KillBotSchedulesOneDeath)
{
    DrillRun run = compile(two_bots + R"(,"Rules":{"Win":{"When":"Kills","N":2}})");
    EXPECT_FALSE(sim::run::kill_bot(run, "b1", false)); // still counting down
    run_to(run, 2);
    // True means that a death has been scheduled, not that the bot is already dead. A second call
    // before the next tick finds it scheduled and returns false, as does an Id that no bot has.
    EXPECT_TRUE(sim::run::kill_bot(run, "b1", true));
    EXPECT_FALSE(sim::run::kill_bot(run, "b1", true));
    EXPECT_FALSE(sim::run::kill_bot(run, "nobody", true));
    run_to(run, 2.1);
    // The ticks up to 2.1 s carry out the death: it is counted once, and as a headshot because
    // that call passed true.
    EXPECT_EQ(run.state.world.kills, 1u);
    EXPECT_EQ(run.state.world.headshots, 1u);
    EXPECT_FALSE(sim::run::kill_bot(run, "b1", false)); // out of the world
}

TEST(DrillRuns, ChainsThatRaiseThemselvesStop)
{
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[)"
                           R"({"When":{"Event":"Start"},"Do":[{"Increment":"c"}]},)"
                      R"({"When":{"Event":"CounterReached","Counter":"c"},"Do":[{"Increment":"c"}]}])");
    run_to(run, 2);
    // The start row and eight rounds of the row that answers its own counter.
    EXPECT_EQ(run.state.world.counters["c"], 9);
    auto trace = trace_of(run);
    // The ninth increment raises one more event, and that is the one dropped. The whole chain
    // happens within the tick at 1 s, so the note carries that time and is the last line.
    EXPECT_EQ(trace.back(), "5 1 CounterReached c dropped: an event chain deeper than 8 (a row raises its own When?)");
}

TEST(DrillRuns, RowsThatMultiplyTheirEventsStopAtTheTicksActionLimit)
{
    // Each round raises five events for the next: within the chain limit that alone is 5^8 actions in one tick.
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[)"
                           R"({"When":{"Event":"Start"},"Do":[{"Increment":"c"}]},)"
                           R"({"When":{"Event":"CounterReached","Counter":"c"},"Do":[{"Increment":"c"},)"
                           R"({"Increment":"c"},{"Increment":"c"},{"Increment":"c"},{"Increment":"c"}]}])");
    // By rounds, 1 + 5 + 25 + 125 + 625 + 3125 makes 3906 actions after five, and a sixth would
    // add 15625. The limit of 10000 is therefore met before the chain limit of eight rounds.
    run_to(run, 1.5);
    // Each action of this arena adds one to c, so the counter is also the number of actions
    // carried out.
    EXPECT_EQ(run.state.world.counters["c"], sim::run::most_actions_per_tick);
    const auto trace = trace_of(run);
    const std::string dropped = "5 1 more than 10000 actions in one tick: the rest of the tick's actions and events are "
                                "dropped (rows that raise each other's When?)";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), dropped), 1);
    // The run goes on: the next ticks are stepped as usual.
    EXPECT_FALSE(run.state.world.end);
    EXPECT_GT(run.state.tick, 64u);
}

TEST(DrillRuns, AFailsReasonIsKeptToALineInEveryOutcomeItLeaves)
{
    // A fail that lets the run carry on leaves an outcome and a log line every tick: each held its whole text, so a
    // long text made gigabytes over a run.
    std::string said;
    // The letter takes two bytes in UTF-8, so this is 40000 bytes, and the 256 letters kept are
    // 512. The length is counted in characters and not in bytes, so the cut can't fall inside a
    // letter.
    for (int i = 0; i < 20000; ++i)
        said += "\u00e9";
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30},"AfterFail":"Continue"},"Events":[)"
                           R"({"When":{"Event":"Every","S":0.001},"Do":[{"Fail":")" + said + R"("}]}])");
    run_to(run, 2);
    std::string line;
    for (int i = 0; i < 256; ++i)
        line += "\u00e9";
    const auto& outcomes = run.state.pacing.attempt.outcomes;
    // A period of 0.001 s is due 15 or 16 times a tick, yet leaves one outcome a tick. Run time 2
    // s is drill tick 64, and nothing is due at tick 0, so ticks 1 to 64 give 64 outcomes.
    ASSERT_EQ(outcomes.size(), 64u);
    for (const auto& outcome : outcomes)
        EXPECT_EQ(outcome.reason, line);
    ASSERT_FALSE(run.state.log.empty());
    for (const auto& entry : run.state.log)
        EXPECT_EQ(entry.text, "Failed: " + line);
    EXPECT_FALSE(run.state.world.end);
}

TEST(DrillRuns, TheBotLogLetsGoOfItsOldestEntriesPastItsRoom)
{
    // Rows that play a bot's variant again 640 times a tick each leave an entry in the bot log, with the bot's Id (as
    // long as an id may be): some 60 MB in two seconds, kept for the whole run.
    const std::string id(arena::most_id_characters, 'b');
    std::string rows;
    // Each of these rows is due 1562 times a tick and held to 64 matches, the cap that
    // TimedRowsAndTheirCaps checks. The BotOut row added last closes the list without a trailing
    // comma.
    for (int i = 0; i < 40; ++i)
        rows += R"({"When":{"Event":"Every","S":0.00001},"Do":[{"PlayVariant":")" + id + R"(","Variant":"v"}]},)";
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},"Bots":[{"Id":")" + id +
                           R"(","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v","Recipe":{"Kind":"Hold"}}]}],)"
                           R"("Events":[)" + rows + R"({"When":{"Event":"BotOut"},"Do":[{"Increment":"out"}]}])");
    run_to(run, 2);
    const auto& log = run.state.pacing.log;
    std::uint64_t bytes = 0;
    // Counted the way the run keeps log_bytes, an entry plus the characters of its Id. The two
    // have to agree, or the log would be cut too early or too late.
    for (const auto& entry : log)
        bytes += sizeof(entry) + entry.id.size();
    EXPECT_LE(bytes, sim::pacing::most_bot_log_bytes);
    EXPECT_EQ(bytes, run.state.pacing.log_bytes);
    ASSERT_FALSE(log.empty());
    // The latest entries stay, and those that were let go had all been turned into events.
    EXPECT_EQ(log.back().time, 2.0);
    // The cursor is a place in the list as it now stands. When entries go from the front it has to
    // come down by as many, or it would point past the end and newer entries would be missed.
    EXPECT_EQ(run.state.world.bot_log_cursor, log.size());
    EXPECT_EQ(run.state.world.counters["out"], 1);
    int said = 0;
    // The comparison adds 0 or 1, so this counts matching lines. Entries can be let go many times
    // over, but the note must stand in the log once.
    for (const auto& line : run.state.log)
        said += line.text == "the bot log takes more than 16777216 bytes in memory: its oldest entries are let go";
    EXPECT_EQ(said, 1);
}

TEST(DrillRuns, DelayedActionsPastTheMostThatWaitAreDropped)
{
    // Twenty rows that each put off 64 actions a tick for longer than any run lasts.
    std::string rows;
    for (int i = 0; i < 20; ++i)
        rows += R"({"Id":"r)" + std::to_string(i) +
                R"(","When":{"Event":"Every","S":0.00001},"Do":[{"Say":"x","After":1000}]},)";
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[)"
                           R"({"Id":"soon","When":{"Event":"Start"},"Do":[{"Increment":"c","After":1.5}]},)" +
                           rows + R"({"Id":"last","When":{"Event":"Every","S":0.5},"Do":[{"Increment":"d"}]}])");
    run_to(run, 3);
    // Still full at 3 s: the action of `soon` came due at 2.5 s, and the rows took the place it
    // left.
    EXPECT_EQ(run.state.world.pending.size(), 65536u);
    const auto trace = trace_of(run);
    // Twenty rows at 64 matches put off 1280 actions a tick, on top of the one from `soon`. After
    // 51 ticks 65281 wait, leaving room for 255: r0 to r2 take 192 and r3 takes 63, so r3's last
    // one is the first dropped. Drill tick 52 is 1 + 52/64 = 1.8125 s.
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        "5 1.8125 r3: a delayed Say is dropped: 65536 actions wait already, the most a run holds"),
              trace.end());
    // What waited before still comes, and what is not delayed still runs.
    EXPECT_EQ(run.state.world.counters["c"], 1);
    // `last` is due at drill times 0.5, 1, 1.5 and 2, the last of which is the 3 s stepped to.
    EXPECT_EQ(run.state.world.counters["d"], 4);
}

TEST(DrillRuns, TheRunsListsKeepToTheirRoomWhateverTheRowsSay)
{
    // Within the action limit rows that say the longest text an arena keeps 64 times a tick fill a megabyte a tick of
    // lines and fired actions: a few kilobytes of arena would hold gigabytes over a long run.
    const std::string said(arena::most_text_characters, 'x');
    std::string talk;
    // Sixteen rows at 64 matches say the text 1024 times a tick. That is well below the 10000
    // actions a tick allows, so it is the lists' own room that is tested here.
    for (int k = 0; k < 16; ++k)
        talk += R"({"Id":"talk)" + std::to_string(k) + R"(","When":{"Event":"Every","S":0.00001},"Do":[{"Say":")" + said
            + R"("}]},)";
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[)" + talk
                           + R"({"Id":"tick","When":{"Event":"Every","S":0.5},"Do":[{"Increment":"c"}]}])");
    const std::uint64_t room = sim::run::most_log_bytes;
    auto lines_bytes = [](const DrillRun& r) {
        // Adds up the characters alone, without what a line takes besides, so this is a lower
        // bound for the memory held.
        std::uint64_t bytes = 0;
        for (const auto& line : r.state.world.trace.entries())
            bytes += line.text.size();
        return bytes;
    };
    auto fired_bytes = [](const DrillRun& r) {
        std::uint64_t bytes = 0;
        // An action's value may hold something other than a string; then it adds nothing to the
        // sum.
        for (const auto& fired : r.state.world.fired.entries())
            bytes += fired.label.size() + fired.kind.size() +
                     (fired.value.get_if<std::string>() ? fired.value.get_if<std::string>()->size() : 0);
        return bytes;
    };
    run_to(run, 3);
    EXPECT_LE(lines_bytes(run), room);
    EXPECT_LE(fired_bytes(run), room);
    EXPECT_LE(run.state.world.evaluations.size() * sizeof(sim::run::RowEvaluation), room);
    const auto trace = trace_of(run);
    ASSERT_FALSE(trace.empty());
    // 0.234375 * 64 is drill tick 15. The trace keeps nothing after this line, so the note about
    // the fired actions, which goes into the same trace, has to have been written before it.
    EXPECT_EQ(trace.back(),
              "5 1.234375 the run's trace lines take more than 16777216 bytes in memory: later ones are not kept");
    // Said once, at the tick the fired actions pass their room.
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& line) {
                                return line.starts_with("5 1.")
                                    && line.ends_with(" the run's fired actions take more than 16777216 bytes in "
                                                      "memory: later ones are not kept");
                            }),
              1);
    // The run itself goes on as before: only what it writes down stops.
    EXPECT_FALSE(run.state.world.end);
    EXPECT_EQ(run.state.world.counters["c"], 4);
    // A scrub back and forth again keeps the same lines, the note at the same place.
    auto kept = run.state.world.trace.entries();
    run_to(run, 1.1);
    run_to(run, 3);
    EXPECT_EQ(run.state.world.trace.entries(), kept);
}

} // namespace

namespace {

TEST(DrillRuns, TimedRowsAndTheirCaps)
{
    DrillRun run = compile(R"("Rules":{"Win":{"When":"Survive","N":30}},"Events":[)"
                           R"({"Id":"zero","When":{"Event":"Timer","S":0},"Do":[{"Increment":"zero"}]},)"
                           R"({"Id":"later","When":{"Event":"Timer","S":1.5},"Do":[{"Increment":"later"}]},)"
                           R"({"Id":"flood","When":{"Event":"Every","S":0.00001},"Do":[{"Increment":"flood"}]},)"
                           R"({"Id":"off","When":{"Event":"Start"},"Do":[{"Say":"late","After":1},{"Disable":"off"}]}])");
    run_to(run, 1.0);
    // A Timer at 0 fires on drill tick 0 itself, while an Every row first comes due one period in,
    // so flood still stands at 0.
    EXPECT_EQ(run.state.world.counters["zero"], 1);
    EXPECT_EQ(run.state.world.counters["flood"], 0);
    // Drill tick 1: the flood row is due 1,562 times and fires 64 times, with a note.
    run_to(run, 1.016);
    EXPECT_EQ(run.state.world.counters["flood"], 64);
    auto trace = trace_of(run);
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        "5 1.015625 flood: every 1e-05 s is due 1562 times in one tick; only the first 64 match"),
              trace.end());
    // Past both delays: `later` is due at 1 + 1.5 = 2.5 s, and the Say that `off` put off by 1 s
    // at the start is due at 2 s.
    run_to(run, 2.6);
    EXPECT_EQ(run.state.world.counters["later"], 1);
    trace = trace_of(run);
    // The row switched itself off, so its delayed chat is dropped when due.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "5 2 off: a pending Say is dropped (the row was disabled)"), trace.end());
}

} // namespace

namespace {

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
    // Refers into the run's state and is read only before the next step; after stepping, the test
    // looks the slots up again.
    const auto& slots = run.state.world.targets->sets.at(0).slots;
    ASSERT_EQ(slots.size(), 2u);
    // Disabled at drill tick 640 with a respawn delay of 2 s: each target waits until tick 768.
    for (const auto& slot : slots) {
        // Ends the test before std::get, which throws when the slot holds another alternative.
        ASSERT_TRUE(std::holds_alternative<arena::targets::DeadSlot>(slot));
        EXPECT_EQ(std::get<arena::targets::DeadSlot>(slot).respawn_at, 768);
    }
    run_to(run, 12.1);
    EXPECT_TRUE(run.state.world.targets->sets.at(0).enabled);
    auto trace = trace_of(run);
    // The second Enable finds the set already on. It is traced all the same, but it must not start
    // the wait anew.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "1 12 #1: targets t on"), 2);
    // Waiting targets keep their tick when switched on, so they stand again from tick 768.
    run_to(run, 13.1);
    for (const auto& slot : run.state.world.targets->sets.at(0).slots)
        EXPECT_TRUE(std::holds_alternative<arena::targets::LiveSlot>(slot));
    // Every result of the target step is logged with its drill tick: both placed at the start, both again at 768
    // (taking them away when switched off is no result).
    std::vector<std::pair<std::int64_t, std::size_t>> log;
    // The index of the alternative held stands for the kind of result, so the list compares ticks
    // and kinds and leaves out the contents.
    for (const auto& entry : run.state.world.target_log.entries())
        log.emplace_back(entry.tick, entry.result.index());
    const std::size_t spawned = 0;
    EXPECT_EQ(log, (std::vector<std::pair<std::int64_t, std::size_t>>{
                       {0, spawned}, {0, spawned}, {768, spawned}, {768, spawned}}));
}

} // namespace

namespace {

TEST(DrillRuns, ZeduvaGoalsCountTheOnesSwitchedOn)
{
    DrillRun run = compile(R"("Rules":{"Win":{"When":"ZeduvasLanded"}},)"
                           R"("Zeduvas":[{"Id":"z1","Target":{"X":0,"Y":0,"Z":0}},{"Id":"z2","Target":{"X":9,"Y":0,"Z":0}}],)"
                           R"("Events":[{"When":{"Event":"Timer","S":2},"Do":[{"Disable":"z2"}]}])");
    run_to(run, 1.5);
    ASSERT_TRUE(run.state.world.progress);
    EXPECT_EQ(sim::zeduvas_total(*run.state.world.progress), 2u);
    // The run's own step lands zeduvas; here the first one is marked by hand.
    run.state.world.progress->zeduvas[0].landed = true;
    // One of two has landed, so the goal stays open. At 3 s the row switches z2 off and the total
    // falls to 1, which the landing already made satisfies: the run ends without a new one.
    run_to(run, 2.5);
    EXPECT_FALSE(run.state.world.end);
    run_to(run, 3.5);
    ASSERT_TRUE(run.state.world.end);
    EXPECT_EQ(run.state.world.end->reason, "1 of 1 zeduvas landed");
    auto trace = trace_of(run);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "1 3 #0: z2 off"), trace.end());
}

// The target goal counts the hits of the sets the win names, or of every set when it names none; it runs out when
// the counted sets have nothing left to place. Set "a" lies in one zone and times out 2 s into the drill, set "b"
// in another and stands until it is shot; a shot from above goes down on b's target 1 s into the drill.
TEST(DrillRuns, TheTargetGoalCountsTheSetsTheWinNames)
{
    struct Case {
        const char* name;
        const char* win;
        bool shoot;
        // The cause, the reason and the drill time joined into one string, or "none" while the run
        // is still going.
        std::string end;
    };
    // The shot is taken at the tick after it was pushed.
    const std::string hit = "TargetsHit: 1 targets hit at 1.015625";
    const auto out_at = [](const char* t) { return std::string("TargetsOut: Out of targets: 0 of 1 hit at ") + t; };
    // Leaving Targets out counts every set, while an empty list counts no set: nothing is left to
    // place, and the goal runs out at drill time 0. When every set counts, `a` timing out isn't
    // enough to end the run, as b can still be hit.
    const Case cases[] = {
        {"every set, b hit", R"({"When":"TargetsHit","N":1})", true, hit},
        {"every set, b still standing", R"({"When":"TargetsHit","N":1})", false, "none"},
        {"b named and hit", R"({"When":"TargetsHit","N":1,"Targets":["b"]})", true, hit},
        {"a named: b's hit doesn't count and a runs out", R"({"When":"TargetsHit","N":1,"Targets":["a"]})", true,
         out_at("2")},
        {"an empty list counts nothing", R"({"When":"TargetsHit","N":1,"Targets":[]})", false, out_at("0")},
        {"an unknown set counts nothing", R"({"When":"TargetsHit","N":1,"Targets":["x"]})", false, out_at("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // c.win is a plain char pointer, so the first literal is wrapped in a std::string; two
        // pointers can't be joined with +.
        DrillRun run = compile(std::string(R"("Rules":{"Win":)") + c.win + "}," +
                               R"("Zones":[{"Id":"za","Shape":"Box","Role":"Marker",)"
                               R"("Min":{"X":0,"Y":0,"Z":0},"Max":{"X":100,"Y":100,"Z":0}},)"
                               R"({"Id":"zb","Shape":"Box","Role":"Marker",)"
                               R"("Min":{"X":2000,"Y":0,"Z":0},"Max":{"X":2100,"Y":100,"Z":0}}],)"
                               R"("Targets":[{"Id":"a","Zone":"za","AtOnce":1,"Total":1,"Lifetime":2},)"
                               R"({"Id":"b","Zone":"zb","AtOnce":1,"Total":1}])");
        // Drill time runs one second behind run time (the countdown).
        run_to(run, 2);
        ASSERT_TRUE(run.state.world.targets);
        if (c.shoot) {
            const auto& slot = run.state.world.targets->sets.at(1).slots.at(0);
            const auto* standing = std::get_if<arena::targets::LiveSlot>(&slot);
            ASSERT_NE(standing, nullptr);
            const arena::V3 at = standing->position;
            RunInput shot = input(RunInput::Kind::Shot);
            // Starts 500 units above the target and points straight down. The zones lie 1900 units
            // apart along x, so this line stays clear of the target of `a`.
            shot.shot = sim::run::ShotInput{
                {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z) + 500}, {0, 0, -1}, 1e9f};
            sim::run::push_input(run, shot);
        }
        run_to(run, 6);
        // Counts a hit on either set, whether the win names it or not: with only `a` named it is
        // 1, while the goal reports 0 of 1.
        EXPECT_EQ(run.state.world.targets_hit, c.shoot ? 1u : 0u);
        const auto& end = run.state.world.end;
        EXPECT_EQ(end ? end->cause + ": " + end->reason + " at " + sim::pacing::shortest(end->time) : "none", c.end);
    }
}

} // namespace
