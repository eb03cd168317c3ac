#pragma once
// The attempt members of a run's pacing state: the rules, the outcomes so far and whether the attempt still runs.
#include "sim/pacing/rules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::pacing {

// The characters of an outcome's reason that its entry in the outcome list keeps: a fail that lets the run carry on
// leaves an entry, and a log line made from it, every tick, and a reason is an arena's text of any length.
inline constexpr std::size_t most_reason_characters = 256;

struct AttemptOutcome {
    // Seconds into the attempt.
    double time = 0;
    // Cut to `most_reason_characters`, a whole character at a time.
    std::string reason;
    std::string source;
    bool ends_run = false;
    OutcomeKind kind = OutcomeKind::Cleared;
    arena::AfterFail after_fail = arena::AfterFail::Restart;
    bool operator==(const AttemptOutcome&) const = default;
};

struct AttemptState {
    RulesState rules;
    std::vector<AttemptOutcome> outcomes;
    std::optional<RunOutcome> last_outcome;
    // Seconds on the run clock.
    double start_time = 0;
    bool running = false;
    std::uint32_t player_kills = 0;
    std::uint32_t player_deaths = 0;
};

void record_outcome(AttemptState& attempt, RunOutcome outcome, double t);

} // namespace sim::pacing
