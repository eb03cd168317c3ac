#pragma once
// The delayed actions still waiting in a run, as lines for the preview, earliest first.
#include "sim/run/run_world.h"

#include <string>
#include <vector>

namespace sim::events {

struct PendingActionView {
    std::string label;
    // Seconds on the run clock.
    double due = 0;
    // The action's key, or "?" for an action this version does not know.
    std::string kind;
    bool operator==(const PendingActionView&) const = default;
};

// Equal due times keep the order in which the actions were scheduled.
std::vector<PendingActionView> pending_action_list(const run::RunWorld& world);

} // namespace sim::events
