#pragma once
// The actions of event rows: each is recorded in the fired-action list, applied to the run (bots, counters, score,
// weapons, health, paths, the on-screen message, the outcome) or noted as what the game would do, and described in
// one trace line.
#include "sim/events/tick_context.h"
#include "sim/run/run_world.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim::events {

// Both indices must lie inside the world's rows and the row's actions.
void run_action(run::RunWorld& world, TickContext& context, std::size_t row, std::size_t action, std::uint32_t depth);
void remove_bot(run::RunWorld& world, TickContext& context, const std::string& label, const std::string& bot,
                std::uint32_t depth);
// Switches the first thing with that name: an event row, a bot, a target set, a zone or wall, a guide path; a name
// that matches nothing is only recorded and noted.
void switch_by_name(run::RunWorld& world, TickContext& context, const std::string& label, const std::string& name,
                    bool on, std::uint32_t depth);

} // namespace sim::events
