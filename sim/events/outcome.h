#pragma once
// The one place where a drill is cleared, failed or restarted.
#include "sim/pacing/attempt.h"
#include "sim/run/run_world.h"

namespace sim::events {

// One fail per moment: a second Failed outcome in a tick is refused with a note. An outcome that ends the run stores
// the end record and drops every queued event, delayed action and on-screen message.
void apply_outcome(run::RunWorld& world, pacing::AttemptState& attempt, double t, pacing::RunOutcome outcome);

} // namespace sim::events
