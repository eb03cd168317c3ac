/*
 * Builds a sorted snapshot of the run's pending actions, looking up each label and key through the
 * stored row and action indices.
 */
#include "sim/events/pending_list.h"

#include "arena-format/events/keys.h"

#include <algorithm>

namespace sim::events {

std::vector<PendingActionView> pending_action_list(const run::RunWorld& world)
{
    std::vector<PendingActionView> lines;
    lines.reserve(world.pending.size());
    for (const run::PendingAction& p : world.pending) {
        const arena::EventAction& action = world.rows.at(p.row).actions.at(p.action);
        // Due ticks count from the drill's start: with a start at 10 s, tick 112 is due at 10 +
        // 1.75 = 11.75 s.
        lines.push_back({world.labels.at(p.row), world.drill_start + static_cast<double>(p.due_tick) * 0.015625,
                         std::string(arena::events::key(action).value_or("?"))});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& l, const auto& r) { return l.due < r.due; });
    return lines;
}

} // namespace sim::events
