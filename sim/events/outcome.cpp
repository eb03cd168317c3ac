/*
 * Applies a cleared, restarted or failed outcome: it traces the outcome, records it in the
 * attempt, then either stores the run's end or marks the world as carrying on after a fail.
 */
#include "sim/events/outcome.h"

#include "sim/events/raise.h"

namespace sim::events {

void apply_outcome(run::RunWorld& world, pacing::AttemptState& attempt, double t, pacing::RunOutcome outcome)
{
    using pacing::OutcomeKind;
    // The refusal comes before anything is recorded, so a second fail leaves the attempt
    // untouched. Cleared and Restarted outcomes pass even after a fail in the same tick.
    if (outcome.kind == OutcomeKind::Failed && world.failed_this_moment) {
        trace(world, run::TraceLevel::Skipped, "Fail (" + outcome.reason + ") ignored: one fail per moment");
        return;
    }
    std::string title;
    switch (outcome.kind) {
    case OutcomeKind::Cleared:
        title = "Cleared";
        break;
    case OutcomeKind::Restarted:
        title = "Restarted (a new run would start)";
        break;
    case OutcomeKind::Failed:
        world.failed_this_moment = true;
        if (outcome.ends_run)
            title = "Failed";
        else if (outcome.after_fail == arena::AfterFail::Continue)
            title = "Failed, the run carries on";
        else
            title = "Failed, back to the checkpoint";
        break;
    }
    trace(world, run::TraceLevel::Outcome, title + ": " + outcome.reason);
    pacing::record_outcome(attempt, outcome, t);
    if (outcome.ends_run) {
        // The cause is normally the source; for the source "Event" the reason takes its place, so
        // the record then holds that text twice.
        std::string cause = outcome.source == "Event" ? outcome.reason : outcome.source;
        world.end = run::RunEnd{cause, outcome.reason, world.drill_time(), outcome.kind};
        world.queue.clear();
        world.pending.clear();
        world.message.reset();
    } else if (outcome.kind == OutcomeKind::Failed) {
        world.failed_carrying_on = true;
    }
}

} // namespace sim::events
