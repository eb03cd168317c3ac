/*
 * Pins down when a run counts as won or failed. Each rule function takes a RulesState plus plain
 * counts or progress and gives back an optional RunOutcome, and an empty one means that rule has
 * nothing to report yet. Most tests build the state by hand through the rules helper, while the
 * first one goes through new_rules_state to check what it fills in by itself. Outcomes are
 * compared whole where reason, source and kind matter together, and by a single field elsewhere.
 */
#include "sim/pacing/rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using arena::AfterFail;
using arena::WinWhen;
using sim::pacing::OutcomeKind;
using sim::pacing::RulesState;
using sim::pacing::RunOutcome;

// Died is the single fail rule set here, so a test about damage has to insert DamageTaken itself.
// A limit of 0 means no time limit: the NotAllDown case runs at time 1 with limit 0 and still
// expects no outcome.
RulesState rules(WinWhen when, std::optional<double> n, double limit = 0, AfterFail after = AfterFail::Restart)
{
    RulesState r;
    r.win_when = when;
    r.n = n;
    r.time_limit = limit;
    r.after_fail = after;
    r.fail_rules = {arena::FailRule::Died};
    return r;
}

TEST(RulesState, Defaults)
{
    auto none = sim::pacing::new_rules_state(std::nullopt);
    EXPECT_EQ(none.win_when, WinWhen::AllBotsDead);
    EXPECT_EQ(none.fail_rules, std::set<arena::FailRule>{arena::FailRule::Died});
    EXPECT_EQ(none.time_limit, 0.0);
    EXPECT_EQ(none.after_fail, AfterFail::Restart);
    // A list that is present but empty is kept as it is and not replaced by the default Died rule,
    // so a death then yields no outcome.
    arena::Rules empty_fail;
    empty_fail.fail = std::vector<arena::FailRule>{};
    EXPECT_TRUE(sim::pacing::new_rules_state(empty_fail).fail_rules.empty());
    EXPECT_FALSE(sim::pacing::died_rule(sim::pacing::new_rules_state(empty_fail)));
}

TEST(WinRule, Table)
{
    struct Case {
        const char* name;
        RulesState rules;
        double time;
        std::uint32_t kills;
        bool all_down;
        std::optional<RunOutcome> expected;
    };
    auto win = [](std::string reason, std::string source) {
        return RunOutcome{std::move(reason), std::move(source), true, OutcomeKind::Cleared, AfterFail::Restart};
    };
    // The source is TimeUp here and in the TimeUpWin case alike; the kind tells a lost limit from
    // a clock that was played out.
    RunOutcome time_up{"Time up", "TimeUp", true, OutcomeKind::Failed, AfterFail::Restart};
    // The limit counts as reached at exactly 60 s, but the goal is checked first: at that moment 4
    // of 5 kills fail and the fifth kill wins. Survive takes its time from N, so a limit of 20
    // does nothing at 25 s. A missing kill goal counts as 0 and is met at once, and a NaN time
    // meets no goal.
    Case cases[] = {
        {"AllDown", rules(WinWhen::AllBotsDead, std::nullopt), 1, 0, true, win("All bots down", "AllBotsDead")},
        {"NotAllDown", rules(WinWhen::AllBotsDead, std::nullopt), 1, 9, false, std::nullopt},
        {"KillsWithoutN", rules(WinWhen::Kills, std::nullopt), 0, 0, false, win("0 kills", "Kills")},
        {"ThreeKills", rules(WinWhen::Kills, 3), 0, 3, false, win("3 kills", "Kills")},
        {"Survived", rules(WinWhen::Survive, 30, 20), 30, 0, false, win("Survived 30.0 s", "Survive")},
        {"SurviveIgnoresTheLimit", rules(WinWhen::Survive, 30, 20), 25, 0, false, std::nullopt},
        {"TimeUpWin", rules(WinWhen::TimeUp, 45), 45, 2, false, win("Time up: 2 kills in 45.0 s", "TimeUp")},
        {"KillsOutOfTime", rules(WinWhen::Kills, 5, 60), 60, 4, false, time_up},
        {"FifthKillBeatsTheLimit", rules(WinWhen::Kills, 5, 60), 60, 5, false, win("5 kills", "Kills")},
        {"NanTime", rules(WinWhen::Survive, 30), std::nan(""), 0, false, std::nullopt},
        {"FinishNotDecidedHere", rules(WinWhen::Finish, 1), 100, 100, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sim::pacing::win_rule(c.rules, c.time, c.kills, c.all_down), c.expected);
    }
}

TEST(FailRules, EndTheRunOnlyWhenAFailureRestarts)
{
    auto restart = rules(WinWhen::AllBotsDead, std::nullopt);
    restart.fail_rules.insert(arena::FailRule::DamageTaken);
    EXPECT_EQ(sim::pacing::died_rule(restart), (RunOutcome{"You died", "Died", true, OutcomeKind::Failed, AfterFail::Restart}));
    EXPECT_EQ(sim::pacing::damage_rule(restart)->reason, "You took damage");
    // Under Checkpoint a death still gives an outcome, so it can be reported, but ends_run is
    // false. Damage gives none, because DamageTaken was inserted into the restart state alone.
    auto checkpoint = rules(WinWhen::AllBotsDead, std::nullopt, 0, AfterFail::Checkpoint);
    EXPECT_FALSE(sim::pacing::died_rule(checkpoint)->ends_run);
    EXPECT_FALSE(sim::pacing::damage_rule(checkpoint));
}

TEST(TargetGoal, HitsAndRunningOut)
{
    auto goal = rules(WinWhen::TargetsHit, 10);
    EXPECT_EQ(sim::pacing::target_goal(goal, 10, true, false)->reason, "10 targets hit");
    // With 7 of 10 hit the result hangs on the last two arguments: true and false leave the run
    // open, while true and true, or false and false, mean that the targets have run out.
    EXPECT_FALSE(sim::pacing::target_goal(goal, 7, true, false));
    auto out = sim::pacing::target_goal(goal, 7, true, true);
    EXPECT_EQ(out, (RunOutcome{"Out of targets: 7 of 10 hit", "TargetsOut", true, OutcomeKind::Failed, AfterFail::Restart}));
    EXPECT_EQ(sim::pacing::target_goal(rules(WinWhen::TargetsHit, std::nullopt), 0, true, false)->reason, "0 targets hit");
    EXPECT_EQ(sim::pacing::target_goal(goal, 0, false, false)->reason, "Out of targets: 0 of 10 hit");
    // The goal is compared before the shortage of targets, so a goal of 0 is cleared even where a
    // goal of 10 would fail.
    EXPECT_EQ(sim::pacing::target_goal(rules(WinWhen::TargetsHit, 0), 0, false, false)->kind, OutcomeKind::Cleared);
    EXPECT_FALSE(sim::pacing::target_goal(rules(WinWhen::Kills, 1), 50, true, true));
}

TEST(FollowGoal, CountsAgainstNOrTheTotal)
{
    // Five counting routes, two passed; three counting zeduvas, all landed.
    sim::RunProgress progress;
    progress.routes.resize(5);
    for (auto& route : progress.routes)
        route.path = sim::RoutePath{};
    progress.routes[0].passed = true;
    progress.routes[1].passed = true;
    progress.zeduvas.resize(3);
    for (auto& zeduva : progress.zeduvas) {
        zeduva.target = sim::Point3f{};
        zeduva.landed = true;
    }
    // N is compared without rounding down: 2 passed routes meet 1.5 but not 2.5. The text still
    // names the total of 5, not N.
    EXPECT_EQ(sim::pacing::follow_goal(rules(WinWhen::RoutesPassed, 1.5), progress)->reason, "2 of 5 routes passed");
    EXPECT_FALSE(sim::pacing::follow_goal(rules(WinWhen::RoutesPassed, std::nullopt), progress));
    EXPECT_FALSE(sim::pacing::follow_goal(rules(WinWhen::RoutesPassed, 2.5), progress));
    EXPECT_EQ(sim::pacing::follow_goal(rules(WinWhen::ZeduvasLanded, std::nullopt), progress)->reason,
              "3 of 3 zeduvas landed");
    // Without N the goal is the total, but a total of 0 is no win; otherwise a run with nothing to
    // land would be cleared at its start.
    EXPECT_FALSE(sim::pacing::follow_goal(rules(WinWhen::ZeduvasLanded, std::nullopt), sim::RunProgress{}));
    EXPECT_FALSE(sim::pacing::follow_goal(rules(WinWhen::Kills, std::nullopt), progress));
}

} // namespace
