#pragma once
// How a drill is won and lost: the rules of the arena as a run holds them, and the checks that turn the run's state
// into outcomes (the count and time wins, the time limit, dying, taking damage, the target goal).
#include "sim/run_progress.h"
#include "arena-format/settings.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace sim::pacing {

enum class OutcomeKind : std::uint8_t { Cleared, Failed, Restarted };

struct RunOutcome {
    std::string reason;
    // What produced it: "Event" for the Win and Fail actions, "Restart", or a rule's name.
    std::string source;
    bool ends_run = false;
    OutcomeKind kind = OutcomeKind::Cleared;
    arena::AfterFail after_fail = arena::AfterFail::Restart;
    bool operator==(const RunOutcome&) const = default;
};

struct RulesState {
    arena::WinWhen win_when = arena::WinWhen::AllBotsDead;
    std::optional<double> n;
    std::set<arena::FailRule> fail_rules;
    // Seconds; 0 is no limit.
    double time_limit = 0;
    arena::AfterFail after_fail = arena::AfterFail::Restart;
    bool operator==(const RulesState&) const = default;
};

// Missing members take their defaults: all bots dead wins, dying fails, no time limit, a failure restarts. An explicit
// empty fail list means nothing fails the run.
RulesState new_rules_state(const std::optional<arena::Rules>& rules);

// The count and time wins, then the time limit (which Survive and TimeUp ignore); a NaN never decides.
std::optional<RunOutcome> win_rule(const RulesState& rules, double attempt_time, std::uint32_t kills, bool all_down);
std::optional<RunOutcome> died_rule(const RulesState& rules);
std::optional<RunOutcome> damage_rule(const RulesState& rules);

// The goal of a TargetsHit win: `hits` counted so far; `has_targets` whether the arena has any; `none_left` whether
// no target is left to hit.
std::optional<RunOutcome> target_goal(const RulesState& rules, std::uint32_t hits, bool has_targets, bool none_left);

// The route and zeduva goals of the run's progress, met as the progress's own rule says; the outcome names the count.
std::optional<RunOutcome> follow_goal(const RulesState& rules, const sim::RunProgress& progress);

// The shortest decimal text that reads back as the same double ("3", "2.5", "NaN", "inf").
std::string shortest(double value);

} // namespace sim::pacing
