/*
 * Adds an outcome to an attempt's list, timed from the attempt's start, and keeps it uncut as the
 * last one.
 */
#include "sim/pacing/attempt.h"

#include "arena-format/json/names.h"

namespace sim::pacing {

void record_outcome(AttemptState& attempt, RunOutcome outcome, double t)
{
    attempt.outcomes.push_back({t - attempt.start_time,
                                std::string(arena::cut_name(outcome.reason, most_reason_characters)), outcome.source,
                                outcome.ends_run, outcome.kind, outcome.after_fail});
    if (outcome.ends_run)
        attempt.running = false;
    // Moved last, as the lines above still read it.
    attempt.last_outcome = std::move(outcome);
}

} // namespace sim::pacing
