#include "sim/events/actions.h"
#include "sim/events/fire_row.h"
#include "sim/events/outcome.h"
#include "sim/events/pending_list.h"
#include "sim/events/raise.h"

#include "sim/pacing/plan.h"

#include "arena-format/events/parse_action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// Each action below is a designated initializer that names only its own keys, as a document writes it; the others
// are value-initialized (empty), which is what the test means. GCC still takes each one left out for a missing
// initializer (clang does not), once per member of arena::ActionJson.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using sim::events::Occurrence;
using sim::pacing::OutcomeKind;
using sim::run::RunWorld;
using sim::run::TraceLevel;

// The bots of a test: ids with whether each is in play, alive, or waiting to come out.
class TestBots : public sim::events::BotPacing {
public:
    // An id missing from the map is neither alive nor in play. A waiting bot counts as alive but
    // not in play.
    std::map<std::string, std::string> phase; // "waiting", "playing", "out"
    std::vector<std::string> released;
    std::vector<std::string> removed;

    // Counts waiting bots as well as playing ones, so the run isn't out of bots while one has yet
    // to come out.
    std::uint32_t bots_left() const override
    {
        return static_cast<std::uint32_t>(std::count_if(phase.begin(), phase.end(), [](auto& p) { return p.second != "out"; }));
    }
    bool in_play(const std::string& id) const override { return phase.contains(id) && phase.at(id) == "playing"; }
    bool alive(const std::string& id) const override { return phase.contains(id) && phase.at(id) != "out"; }
    std::optional<std::size_t> variant_index(const std::string&, const std::string& variant) const override
    {
        // Only "b" resolves, to index 1; any other name gives no index.
        return variant == "b" ? std::optional<std::size_t>(1) : std::nullopt;
    }
    bool release_now(const std::string& id, double, std::optional<std::size_t>, std::optional<double>) override
    {
        // The contains check has to come first: phase[id] on an unknown id would insert an empty
        // phase, which bots_left would then count as a bot still in the run.
        if (!phase.contains(id) || phase[id] != "waiting")
            return false;
        phase[id] = "playing";
        released.push_back(id);
        return true;
    }
    void switch_variant(const std::string&, double, std::optional<std::size_t>) override {}
    bool remove(const std::string& id, double) override
    {
        // Works on a waiting bot as well as a playing one. A second removal of the same id returns
        // false and isn't recorded again.
        if (!phase.contains(id) || phase[id] == "out")
            return false;
        phase[id] = "out";
        removed.push_back(id);
        return true;
    }
    bool join(std::size_t, double) override { return true; }
    // zoneA is the one name the bots' side claims, so a test can tell a zone from a name nobody
    // knows.
    bool switch_zone_or_wall(const std::string& id, bool) override { return id == "zoneA"; }
    // Turns each bot released since the last call into a BotOut notice, then empties the list, so
    // a release is reported once and not on every call.
    std::vector<Occurrence> bot_notices() override
    {
        std::vector<Occurrence> out;
        for (auto& id : released) {
            Occurrence e;
            e.kind = arena::EventKind::BotOut;
            e.bot = id;
            out.push_back(e);
        }
        released.clear();
        return out;
    }
    // Unlike bot_notices this drains nothing: it answers with the event on every call while no bot
    // is left. An empty phase table counts as no bots left too.
    std::vector<Occurrence> all_dead_events() override
    {
        if (bots_left() > 0)
            return {};
        Occurrence e;
        e.kind = arena::EventKind::AllBotsDead;
        return {e};
    }
};

// Goes through the real parser, so the tests run on actions as a document would yield them. A
// failed parse marks the test as failed but returns an empty action, because the fatal ASSERT
// macros can't be used in a function that returns a value.
arena::EventAction action(arena::ActionJson json)
{
    auto parsed = arena::events::parse_action(std::move(json));
    EXPECT_TRUE(parsed.has_value());
    return parsed ? *parsed : arena::EventAction{};
}

// A run in progress for the given rows. Members are initialized in declaration order, so context
// stays last, after the attempt, arena and bots it is built from. Tests may fill bots.phase after
// construction; the context sees the change.
struct Fixture {
    arena::Arena arena;
    sim::pacing::AttemptState attempt;
    TestBots bots;
    RunWorld world;
    sim::events::TickContext context{attempt, arena, 1234, 10.0, bots};

    explicit Fixture(std::vector<arena::EventRow> rows) : world(sim::run::new_world(rows))
    {
        attempt.running = true;
        // Started at 3 s with the clock at 10 s, the run is 7 s old, which at 64 ticks a second is
        // tick 448. Change these values together, since expected times and the "time" condition
        // rely on them.
        attempt.start_time = 3;
        world.now = 10;
        world.tick = 448;
    }

    // Copies only the texts, oldest first, so a test can compare the whole trace or look at its
    // end.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const auto& line : world.trace.entries())
            out.push_back(line.text);
        return out;
    }
};

// Leaves the trigger, chance, conditions and once at their defaults; a test that needs them sets
// them on the returned row.
arena::EventRow row(std::optional<std::string> id, std::vector<arena::EventAction> actions)
{
    arena::EventRow r;
    r.id = std::move(id);
    r.actions = std::move(actions);
    return r;
}

TEST(SharedLog, ARewoundCopyOverwritesWhatCameAfterIt)
{
    RunWorld world = sim::run::new_world({});
    sim::events::trace(world, TraceLevel::Note, "one");
    // The copy is taken after one line and must keep its length of 1 while the original grows to
    // 3.
    RunWorld checkpoint = world;
    sim::events::trace(world, TraceLevel::Note, "two");
    sim::events::trace(world, TraceLevel::Note, "three");
    EXPECT_EQ(world.trace.size(), 3u);
    EXPECT_EQ(checkpoint.trace.size(), 1u);
    // After going back, the next line belongs at index 1, in the place of "two"; neither "two" nor
    // "three" may show up again.
    world = checkpoint;
    sim::events::trace(world, TraceLevel::Note, "again");
    ASSERT_EQ(world.trace.size(), 2u);
    EXPECT_EQ(world.trace[1].text, "again");
}

TEST(Counters, SettingRaisesOnlyOnChange)
{
    RunWorld world = sim::run::new_world({});
    sim::run::set_counter(world, "#0", "kills", 3, 2);
    sim::run::set_counter(world, "#0", "kills", 3, 2);
    sim::run::set_counter(world, "#1", "ratio", std::nan(""), 0);
    sim::run::set_counter(world, "#1", "ratio", std::nan(""), 0);
    // One event for kills, as the second call sets the same 3, and two for ratio: NaN never equals
    // itself, so setting it again still counts as a change. That makes 1 + 2 = 3.
    ASSERT_EQ(world.queue.size(), 3u);
    EXPECT_EQ(world.queue[0].depth, 2u);
    EXPECT_EQ(world.queue[0].event.counter, "kills");
    EXPECT_EQ(world.queue[0].event.value, 3.0);
    EXPECT_EQ(world.trace[0].text, "#0: kills = 3");
    EXPECT_EQ(world.trace[2].text, "#1: ratio = NaN");
}

TEST(ApplyOutcome, TitlesEndsAndOneFailPerMoment)
{
    using arena::AfterFail;
    struct Case {
        const char* name;
        sim::pacing::RunOutcome outcome;
        std::string line;
        // Empty when the run goes on. The first field is the text for an outcome from an event,
        // but the rule's own name otherwise, as with "TimeUp" beside the text "Time up". The 7 is
        // the run's age in seconds.
        std::optional<sim::run::RunEnd> end;
    } cases[] = {
        {"FailRestart", {"Fail", "Event", true, OutcomeKind::Failed, AfterFail::Restart}, "Failed: Fail",
         sim::run::RunEnd{"Fail", "Fail", 7, OutcomeKind::Failed}},
        {"FailCheckpoint", {"Fail", "Event", false, OutcomeKind::Failed, AfterFail::Checkpoint},
         "Failed, back to the checkpoint: Fail", std::nullopt},
        {"FailContinue", {"Fail", "Event", false, OutcomeKind::Failed, AfterFail::Continue},
         "Failed, the run carries on: Fail", std::nullopt},
        {"WinWithText", {"Well done", "Event", true, OutcomeKind::Cleared, AfterFail::Restart}, "Cleared: Well done",
         sim::run::RunEnd{"Well done", "Well done", 7, OutcomeKind::Cleared}},
        {"RuleTimeUp", {"Time up", "TimeUp", true, OutcomeKind::Failed, AfterFail::Restart}, "Failed: Time up",
         sim::run::RunEnd{"TimeUp", "Time up", 7, OutcomeKind::Failed}},
        {"Restart", {"Restart", "Restart", true, OutcomeKind::Restarted, AfterFail::Restart},
         "Restarted (a new run would start): Restart", sim::run::RunEnd{"Restart", "Restart", 7, OutcomeKind::Restarted}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({});
        f.world.tick = 448;
        // A pending action and a message are planted so that the checks below can tell an end,
        // which clears both, from a fail that leaves them alone.
        f.world.pending.push_back({});
        f.world.message = sim::run::ScreenMessage{"hi", 20};
        sim::events::apply_outcome(f.world, f.attempt, 42, c.outcome);
        EXPECT_EQ(f.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(f.world.end, c.end);
        ASSERT_EQ(f.attempt.outcomes.size(), 1u);
        // Outcome times count from the start of the attempt: 42 - 3 = 39.
        EXPECT_EQ(f.attempt.outcomes[0].time, 39.0);
        EXPECT_EQ(f.world.pending.empty(), c.end.has_value());
        EXPECT_EQ(f.world.message.has_value(), !c.end.has_value());
        EXPECT_EQ(f.attempt.running, !c.end.has_value());
        // Set for both fails that don't end the run, back to the checkpoint and carrying on, but
        // not for a win, a restart or a fail that ends it.
        EXPECT_EQ(f.world.failed_carrying_on, c.outcome.kind == OutcomeKind::Failed && !c.end);
    }
    Fixture f({});
    // This fail doesn't end the run, so the second call at the same time 42 meets an attempt that
    // is still running. It must add a trace line with its own reason, but no second outcome.
    sim::pacing::RunOutcome fail{"first", "Event", false, OutcomeKind::Failed, AfterFail::Checkpoint};
    sim::events::apply_outcome(f.world, f.attempt, 42, fail);
    fail.reason = "second";
    sim::events::apply_outcome(f.world, f.attempt, 42, fail);
    EXPECT_EQ(f.lines().back(), "Fail (second) ignored: one fail per moment");
    EXPECT_EQ(f.attempt.outcomes.size(), 1u);
}

TEST(FireRow, ChanceConditionsOnceAndDelays)
{
    arena::EventRow counted = row("A", {action({.increment = "n"})});
    counted.chance = 50;
    // Three timings in one row: no delay, half a second, and an explicit 0.0, which must run at
    // once like no delay instead of being queued.
    arena::EventRow once = row(std::nullopt, {action({.score = 5}), action({.say = "later", .after = 0.5}),
                                              action({.say = "now", .after = 0.0})});
    once.once = true;
    // The run is exactly 7 s old, so this also checks that the bound itself passes.
    once.if_ = std::vector<arena::Condition>{{"time", arena::CompareOp::greater_or_equal, 7, {}},
                                             {"counter.none", arena::CompareOp::equal, 0, {}}};
    arena::EventRow capital = row("K", {action({.score = 1})});
    // If an unknown subject were read as 0, then 0 >= 0 would hold and the row would fire; it must
    // fail instead.
    capital.if_ = std::vector<arena::Condition>{{"Kills", arena::CompareOp::greater_or_equal, 0, {}}};
    Fixture f({counted, once, capital});
    Occurrence start;

    // A 50 % row fires on some calls and not others; its counter moves on every call, and the draws follow the
    // seed and the row's key alone.
    int fired = 0;
    for (int i = 0; i < 40; ++i)
        sim::events::fire_row(f.world, f.context, 0, start, 0);
    // Counts calls, not firings. This number picks the draw, so it has to move on a miss too, or
    // the row would repeat the same draw for ever.
    EXPECT_EQ(f.world.fire_counts[0], 40u);
    for (const auto& e : f.world.evaluations.entries())
        fired += e.fired;
    // About 20 of 40 are expected; the wide limits only rule out a row that nearly always or
    // nearly never fires.
    EXPECT_GT(fired, 8);
    EXPECT_LT(fired, 32);
    // Draw n of a row is the first number of the stream keyed "event:" and the row's Id (or "#" and its place).
    const auto& entries = f.world.evaluations.entries();
    for (std::uint64_t n = 0; n < 40; ++n) {
        sim::pacing::Stream draw(sim::pacing::keyed_stream(f.context.seed, "event:A", n));
        // A draw of 0.31 becomes 31 and fires; 0.50 becomes 50 and doesn't, as the comparison is
        // strict.
        EXPECT_EQ(entries[n].fired, draw.uniform() * 100 < 50) << n;
    }
    arena::EventRow unnamed = counted;
    unnamed.id.reset();
    // The row without an id sits second, so its key must be "#1"; in first place, a key fixed at 0
    // would go unnoticed.
    Fixture places({capital, unnamed});
    for (int i = 0; i < 40; ++i)
        sim::events::fire_row(places.world, places.context, 1, start, 0);
    for (std::uint64_t n = 0; n < 40; ++n) {
        sim::pacing::Stream draw(sim::pacing::keyed_stream(places.context.seed, "event:#1", n));
        EXPECT_EQ(places.world.evaluations.entries()[n].fired, draw.uniform() * 100 < 50) << n;
    }
    // Same rows and same seed must give the same trace. The comparison has to come before f fires
    // its other rows, which add lines that this fixture lacks.
    Fixture again({counted, once, capital});
    for (int i = 0; i < 40; ++i)
        sim::events::fire_row(again.world, again.context, 0, start, 0);
    EXPECT_EQ(again.lines(), f.lines());

    // Conditions hold (time 7 s is tick 448; a counter never set compares 0); the Once row is spent; the delayed
    // action waits for tick 448 + 32.
    f.world.queue.clear();
    sim::events::fire_row(f.world, f.context, 1, start, 2);
    EXPECT_TRUE(f.world.spent[1]);
    ASSERT_EQ(f.world.pending.size(), 1u);
    EXPECT_EQ(f.world.pending[0].due_tick, 480);
    // The pending entry refers to its action by place in the row: 1 is "later". "now" is not
    // queued, and its chat line is already in the trace.
    EXPECT_EQ(f.world.pending[0].action, 1u);
    auto lines = f.lines();
    // Read from the end, because row 0 has already left an unfixed number of lines in this trace.
    EXPECT_EQ(lines[lines.size() - 3], "#1 fires on Start");
    EXPECT_EQ(lines[lines.size() - 2], "#1: score +5 (event score 5)");
    EXPECT_EQ(lines.back(), "#1: chat \u201cnow\u201d");

    // A subject written with a capital letter is no subject.
    sim::events::fire_row(f.world, f.context, 2, start, 0);
    EXPECT_FALSE(f.world.evaluations.entries().back().fired);
}

TEST(FireRow, AWinStopsTheRowsLaterActions)
{
    // One later action is immediate and the other delayed, so neither may leave a trace line or a
    // pending entry after the win.
    Fixture f({row("W", {action({.win = arena::TrueOrText{true, ""}}), action({.say = "never"}),
                         action({.say = "never", .after = 1.0})})});
    sim::events::fire_row(f.world, f.context, 0, Occurrence{}, 0);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"W fires on Start", "Cleared: Win"}));
    EXPECT_TRUE(f.world.pending.empty());
    EXPECT_EQ(f.world.fired.size(), 1u);
}

TEST(FireRow, TheFiringLineKeepsTheEventsAmountAsGiven)
{
    // A row without actions still writes its firing line, which is all this test looks at.
    arena::EventRow hurt = row("H", {});
    hurt.when.event = arena::EventKind::Damaged;
    Fixture f({hurt});
    Occurrence damaged;
    damaged.kind = arena::EventKind::Damaged;
    damaged.bot = "b";
    damaged.number = 12.5;
    sim::events::fire_row(f.world, f.context, 0, damaged, 0);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"H fires on Damaged b 12.5"}));
}

TEST(RunAction, LinesAndEffects)
{
    struct Case {
        const char* name;
        arena::ActionJson json;
        std::string line;
    } cases[] = {
        {"ReleaseWaiting", {.release = "bot_w"}, "L: bot_w comes out"},
        {"ReleaseInPlay", {.release = "bot_p"}, "L: Release bot_p: nothing (dead, out already or not in the run)"},
        {"PlayVariantWaiting", {.play_variant = "bot_w"}, "L: bot_w comes out playing a variant"},
        {"PlayVariantInPlay", {.play_variant = "bot_p", .variant = "b"}, "L: bot_p plays b again"},
        {"PlayVariantGone", {.play_variant = "ghost"}, "L: PlayVariant ghost: nothing (dead or not in the run)"},
        {"RushInPlay", {.rush = "bot_p"}, "L: bot_p rushes (not modelled in the preview: it keeps its plan)"},
        {"RushWaiting", {.rush = "bot_w"}, "L: bot_w; comes out at once to rush (the rush itself isn't modelled)"},
        {"DespawnGone", {.despawn = "ghost"}, "L: ghost is not in the run: nothing"},
        {"ThrowHidden", {.throw_zeduva = "z1"}, "L: z1, is thrown by the hidden thrower (leaves in 1.40 s; not drawn)"},
        {"ThrowByDead", {.throw_zeduva = "z1", .by = "bot_x"}, "L: Throw z1: nothing thrown (bot_x isn't alive)"},
        {"ThrowByWaiting", {.throw_zeduva = "z1", .by = "bot_w"}, "L: bot_w throws z1 (leaves in 1.40 s; not drawn in the preview)"},
        {"Smoke", {.spawn_smoke = "mid"}, "L: a smoke at mid (~18 s)"},
        {"Checkpoint", {.set_checkpoint = arena::TrueOrText{true, ""}}, "L: the checkpoint is where the player stands"},
        {"Give", {.give = "weapon_awp"}, "L: the player gets weapon_awp"},
        {"SetHealth", {.set_health = -5}, "L: health -5"},
        {"Vents", {.break_vents = arena::TrueOrText{true, ""}}, "L: breaks every vent and glass (until the map reloads)"},
        {"ShowPath", {.show_path = "p"}, "L: path p shown"},
        {"Say", {.say = "go"}, "L: chat \u201cgo\u201d"},
        {"Hud", {.hud = "go", .s = 2.5}, "L: on screen \u201cgo\u201d for 2.5 s"},
        {"Mark", {.mark = "door"}, "L: door highlighted for 3 s"},
        {"ScoreDown", {.score = -2}, "L: score -2 (event score 3)"},
        {"ScoreZero", {.score = 0}, "L: score +0 (event score 5)"},
        {"ScoreMinusZero", {.score = -0.0}, "L: score -0 (event score 5)"},
        {"IncrementNew", {.increment = "c"}, "L: c = 1"},
        {"IncrementBy", {.increment = "one", .amount = -2.5}, "L: one = -1.5"},
        {"EnableRow", {.enable = "R"}, "L: row R on (spent: Once rows stay spent)"},
        {"DisableZone", {.disable = "zoneA"}, "L: zoneA off"},
        {"DisableNothing", {.disable = "nowhere"}, "L: nowhere off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arena::EventRow r = row("L", {action(c.json)});
        arena::EventRow target = row("R", {});
        Fixture f({r, target});
        // Row R is already spent, so switching it on must say that it stays spent.
        f.world.spent[1] = true;
        // The starting score for the score cases: 5 - 2 = 3, while 0 and -0 leave 5. The sign of a
        // negative zero still shows in the line.
        f.world.event_score = 5;
        // "one" starts at 1, so adding -2.5 gives -1.5; "c" was never set and counts up from 0.
        f.world.counters["one"] = 1;
        // One bot for each phase. "ghost" is left out on purpose, to stand for an id that isn't in
        // the run.
        f.bots.phase = {{"bot_w", "waiting"}, {"bot_p", "playing"}, {"bot_x", "out"}};
        sim::events::run_action(f.world, f.context, 0, 0, 1);
        ASSERT_FALSE(f.lines().empty());
        EXPECT_EQ(f.lines().back(), c.line);
        // An action that ends in "nothing" is still recorded as fired.
        EXPECT_EQ(f.world.fired.size(), 1u);
    }
}

TEST(RunAction, WeaponsHealthAndUnknownActions)
{
    // Built without the parser, it names no kind of action. It must be skipped with a trace line,
    // and the actions after it must still run.
    arena::EventAction unknown;
    Fixture f({row("L", {action({.give = "weapon_knife"}), action({.strip = true}), unknown, action({.hud = "x"}),
                         action({.despawn = "bot_p"})})});
    f.world.player_weapons = {"weapon_knife", "weapon_ak47", "weapon_knife_t", "weapon_knife"};
    f.bots.phase = {{"bot_p", "playing"}};
    for (std::size_t i = 0; i < 5; ++i)
        sim::events::run_action(f.world, f.context, 0, i, 0);
    // Giving a knife already held adds no third one. Stripping keeps both exact weapon_knife
    // entries and drops weapon_knife_t, whose name merely begins the same way.
    EXPECT_EQ(f.world.player_weapons, (std::vector<std::string>{"weapon_knife", "weapon_knife"}));
    auto lines = f.lines();
    EXPECT_EQ(lines[2], "L: an action this version doesn't know is skipped");
    // Five actions ran, but the unknown one isn't recorded as fired.
    EXPECT_EQ(f.world.fired.size(), 4u);
    ASSERT_TRUE(f.world.message);
    // Without a length of its own, the message stays for 3 s: 10 + 3 = 13.
    EXPECT_EQ(f.world.message->until, 13.0);
    EXPECT_EQ(lines.back(), "L: bot_p leaves the run");
    // The last bot leaving raises AllBotsDead at the action's depth.
    ASSERT_FALSE(f.world.queue.empty());
    EXPECT_EQ(f.world.queue.back().event.kind, arena::EventKind::AllBotsDead);
}

TEST(SwitchByName, RowsRaiseTheirGenerationOnlyWhenSwitchedOff)
{
    Fixture f({row("R", {}), row("L", {})});
    sim::events::switch_by_name(f.world, f.context, "L", "R", false, 0);
    sim::events::switch_by_name(f.world, f.context, "L", "R", false, 0);
    // Two switches off raise the generation once, as the second finds the row already off. Both
    // still write a line, as the trace check below shows.
    EXPECT_EQ(f.world.generations[0], 1u);
    EXPECT_FALSE(f.world.enabled[0]);
    sim::events::switch_by_name(f.world, f.context, "L", "R", true, 0);
    EXPECT_TRUE(f.world.enabled[0]);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"L: row R off", "L: row R off", "L: row R on"}));
    sim::events::switch_by_name(f.world, f.context, "L", "elsewhere", false, 0);
    // No row has this name, so it is kept in the set of switched-off names until it is switched on
    // again.
    EXPECT_TRUE(f.world.switched_off.contains("elsewhere"));
    sim::events::switch_by_name(f.world, f.context, "L", "elsewhere", true, 0);
    EXPECT_FALSE(f.world.switched_off.contains("elsewhere"));
}

} // namespace

namespace {

TEST(PendingActionList, EarliestFirstAndUnknownKinds)
{
    arena::EventAction unknown;
    unknown.json.after = 1;
    Fixture f({row("R", {action({.say = "two", .after = 2.0}), action({.say = "one", .after = 1.0}), unknown,
                         action({.score = 1, .after = 1.0})})});
    // Listed times are the drill start plus the delay: with tick 0 and a start of 10, a delay of 1
    // s shows as 11 and one of 2 s as 12.
    f.world.drill_start = 10;
    f.world.tick = 0;
    sim::events::fire_row(f.world, f.context, 0, Occurrence{}, 0);
    auto lines = sim::events::pending_action_list(f.world);
    // "two" comes first in the row but is due last. The three due at 11 keep their order in the
    // row, and the unknown action is listed as "?" instead of being left out.
    EXPECT_EQ(lines, (std::vector<sim::events::PendingActionView>{
                         {"R", 11, "Say"}, {"R", 11, "?"}, {"R", 11, "Score"}, {"R", 12, "Say"}}));
}

} // namespace
