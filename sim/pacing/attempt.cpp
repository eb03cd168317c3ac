#include "sim/pacing/attempt.h"

namespace sim::pacing {

void record_outcome(AttemptState& attempt, RunOutcome outcome, double t)
{
    attempt.outcomes.push_back(
        {t - attempt.start_time, outcome.reason, outcome.source, outcome.ends_run, outcome.kind, outcome.after_fail});
    if (outcome.ends_run)
        attempt.running = false;
    attempt.last_outcome = std::move(outcome);
}

} // namespace sim::pacing
