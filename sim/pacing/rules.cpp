/*
 * Turns the arena's rules into a plain state and checks that state against the figures the caller
 * passes in, giving an outcome or nothing. The checks change nothing, so they can be asked again
 * on any tick. win_rule leaves target, route and zeduva goals to target_goal and follow_goal, yet
 * still applies the time limit to them. Clears and hard failures always end the run, while a fail
 * rule's outcome does so only under AfterFail Restart.
 */
#include "sim/pacing/rules.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace sim::pacing {
namespace {

RunOutcome cleared(std::string reason, std::string source, const RulesState& rules)
{
    return RunOutcome{std::move(reason), std::move(source), true, OutcomeKind::Cleared, rules.after_fail};
}

// A fail rule's outcome ends the run only when a failure restarts it.
RunOutcome rule_failed(std::string reason, std::string source, const RulesState& rules)
{
    return RunOutcome{std::move(reason), std::move(source), rules.after_fail == arena::AfterFail::Restart,
                      OutcomeKind::Failed, rules.after_fail};
}

// For running out of time or targets: the run ends whatever after_fail says, though the outcome
// still carries that setting.
RunOutcome hard_failed(std::string reason, std::string source, const RulesState& rules)
{
    return RunOutcome{std::move(reason), std::move(source), true, OutcomeKind::Failed, rules.after_fail};
}

} // namespace

std::string shortest(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // The longest shortest form of a double takes 24 characters, such as -2.2250738585072014e-308,
    // so the conversion fits. to_chars writes no terminator, hence the length comes from
    // result.ptr.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

RulesState new_rules_state(const std::optional<arena::Rules>& rules)
{
    RulesState state;
    // Stands when there are no rules or no fail list. A given list replaces it instead of adding
    // to it, so a list with only DamageTaken makes died_rule return nothing.
    state.fail_rules = {arena::FailRule::Died};
    if (!rules)
        return state;
    if (rules->win) {
        state.win_when = rules->win->when;
        state.n = rules->win->n;
    }
    if (rules->fail)
        state.fail_rules = std::set<arena::FailRule>(rules->fail->begin(), rules->fail->end());
    state.time_limit = rules->time_limit.value_or(0.0);
    state.after_fail = rules->after_fail.value_or(arena::AfterFail::Restart);
    return state;
}

std::optional<RunOutcome> win_rule(const RulesState& rules, double attempt_time, std::uint32_t kills, bool all_down)
{
    // A missing count acts as 0, so a Kills win without one clears on the first check.
    double n = rules.n.value_or(0.0);
    switch (rules.win_when) {
    case arena::WinWhen::AllBotsDead:
        if (all_down)
            return cleared("All bots down", "AllBotsDead", rules);
        break;
    case arena::WinWhen::Kills:
        if (static_cast<double>(kills) >= n)
            return cleared(fmt::format("{} kills", kills), "Kills", rules);
        break;
    case arena::WinWhen::Survive:
        if (attempt_time >= n)
            return cleared(fmt::format("Survived {:.1f} s", n), "Survive", rules);
        break;
    case arena::WinWhen::TimeUp:
        if (attempt_time >= n)
            return cleared(fmt::format("Time up: {} kills in {:.1f} s", kills, n), "TimeUp", rules);
        break;
    default:
        break;
    }
    // Reached only when no win was returned above, so a win on the tick the limit runs out still
    // counts. With a limit of 30 and a goal of 5 kills, the fifth kill at 30.0 clears, while four
    // kills give "Time up". This failure shares the source "TimeUp" with the TimeUp win; only the
    // kind tells them apart.
    bool timed_win = rules.win_when == arena::WinWhen::Survive || rules.win_when == arena::WinWhen::TimeUp;
    if (rules.time_limit > 0 && !timed_win && attempt_time >= rules.time_limit)
        return hard_failed("Time up", "TimeUp", rules);
    return std::nullopt;
}

std::optional<RunOutcome> died_rule(const RulesState& rules)
{
    if (!rules.fail_rules.contains(arena::FailRule::Died))
        return std::nullopt;
    return rule_failed("You died", "Died", rules);
}

std::optional<RunOutcome> damage_rule(const RulesState& rules)
{
    if (!rules.fail_rules.contains(arena::FailRule::DamageTaken))
        return std::nullopt;
    return rule_failed("You took damage", "DamageTaken", rules);
}

std::optional<RunOutcome> target_goal(const RulesState& rules, std::uint32_t hits, bool has_targets, bool none_left)
{
    if (rules.win_when != arena::WinWhen::TargetsHit)
        return std::nullopt;
    if (!rules.n)
        return cleared("0 targets hit", "TargetsHit", rules);
    double n = *rules.n;
    if (!has_targets) {
        if (n <= 0)
            return cleared(shortest(n) + " targets hit", "TargetsHit", rules);
        // Tested explicitly rather than as an else, because a NaN count fails both comparisons and
        // then decides nothing here.
        if (n > 0)
            return hard_failed(fmt::format("Out of targets: 0 of {} hit", shortest(n)), "TargetsOut", rules);
        return std::nullopt;
    }
    // Compared before none_left, so the last target can still win: with n = 3, a third hit that
    // leaves none clears, but two hits with none left fail as "2 of 3 hit".
    if (static_cast<double>(hits) >= n)
        return cleared(shortest(n) + " targets hit", "TargetsHit", rules);
    if (none_left)
        return hard_failed(fmt::format("Out of targets: {} of {} hit", hits, shortest(n)), "TargetsOut", rules);
    return std::nullopt;
}

std::optional<RunOutcome> follow_goal(const RulesState& rules, const sim::RunProgress& progress)
{
    if (!sim::goal_met(progress, rules.win_when, rules.n))
        return std::nullopt;
    if (rules.win_when == arena::WinWhen::RoutesPassed)
        return cleared(fmt::format("{} of {} routes passed", sim::routes_passed(progress),
                                   sim::routes_total(progress)),
                       "RoutesPassed", rules);
    // Whatever goal_met accepts besides RoutesPassed is reported with the zeduva counts, so
    // another kind of goal accepted there needs its own branch above.
    return cleared(fmt::format("{} of {} zeduvas landed", sim::zeduvas_landed(progress),
                               sim::zeduvas_total(progress)),
                   "ZeduvasLanded", rules);
}

} // namespace sim::pacing
