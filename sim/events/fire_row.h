#pragma once
// Firing an event row: its chance and conditions decide, the decision is logged, and its actions run at once or wait
// for their tick.
#include "sim/events/tick_context.h"
#include "sim/run/run_world.h"

#include <cstddef>
#include <cstdint>

namespace sim::events {

// The value a condition compares, or none when its subject is no known name (the condition is then false).
std::optional<double> subject_value(const run::RunWorld& world, const TickContext& context, const std::string& subject);
bool condition_holds(const run::RunWorld& world, const TickContext& context, const arena::Condition& condition);

// The caller has checked that the row is enabled, unspent and matches the event. Every call counts towards the
// row's chance draws, whether it fires or not.
void fire_row(run::RunWorld& world, TickContext& context, std::size_t row, const Occurrence& event, std::uint32_t depth);

} // namespace sim::events
