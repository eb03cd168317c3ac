#pragma once
// Writing to a run world's trace and queue of raised events.
#include "sim/run/run_world.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::events {

// Past the trace's room the line is not kept, and the first one left out is replaced by a line that says so.
void trace(run::RunWorld& world, run::TraceLevel level, std::string text);
// Writes that the list named `what` ("fired actions") keeps no more, when `appended` is its first entry left out.
void note_left_out(run::RunWorld& world, run::Appended appended, std::string_view what);
void raise(run::RunWorld& world, Occurrence event, std::uint32_t depth);
// Puts the events at the front of the queue in their order.
void raise_first(run::RunWorld& world, std::vector<Occurrence> events, std::uint32_t depth);
// Whether this tick has run or scheduled as many actions as a tick may; the first time it says so, it writes that the
// rest of the tick's actions and events are dropped.
bool actions_used_up(run::RunWorld& world);

} // namespace sim::events
