#include "sim/events/raise.h"

namespace sim::events {

void trace(run::RunWorld& world, run::TraceLevel level, std::string text)
{
    world.trace.append({std::move(text), world.now, level});
}

void raise(run::RunWorld& world, Occurrence event, std::uint32_t depth)
{
    world.queue.push_back({std::move(event), depth});
}

void raise_first(run::RunWorld& world, std::vector<Occurrence> events, std::uint32_t depth)
{
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        world.queue.push_front({std::move(*it), depth});
}

} // namespace sim::events
