/*
 * Appends to the run world's trace and event queue and answers whether the tick's action limit is
 * reached. An overflow is reported when it first happens, not for every entry lost after it.
 */
#include "sim/events/raise.h"

namespace sim::events {

namespace {

std::string past_room(std::string_view what)
{
    return "the run's " + std::string(what) + " take more than " + std::to_string(run::most_log_bytes) +
           " bytes in memory: later ones are not kept";
}

} // namespace

void trace(run::RunWorld& world, run::TraceLevel level, std::string text)
{
    // The notice goes in through append_past_room because append has just turned a line away for
    // lack of room.
    if (world.trace.append({std::move(text), world.now, level}) == run::Appended::first_left_out)
        world.trace.append_past_room({past_room("trace lines"), world.now, run::TraceLevel::Skipped});
}

void note_left_out(run::RunWorld& world, run::Appended appended, std::string_view what)
{
    if (appended == run::Appended::first_left_out)
        trace(world, run::TraceLevel::Skipped, past_room(what));
}

void raise(run::RunWorld& world, Occurrence event, std::uint32_t depth)
{
    world.queue.push_back({std::move(event), depth});
}

void raise_first(run::RunWorld& world, std::vector<Occurrence> events, std::uint32_t depth)
{
    // Pushing to the front reverses the order, so the walk starts at the last event: c, b, a
    // pushed in turn leaves a, b, c.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        world.queue.push_front({std::move(*it), depth});
}

bool actions_used_up(run::RunWorld& world)
{
    if (world.actions_this_tick < run::most_actions_per_tick)
        return false;
    // Callers ask again before each action; the flag keeps them from repeating the line.
    if (!world.actions_limited) {
        world.actions_limited = true;
        trace(world, run::TraceLevel::Skipped,
              "more than " + std::to_string(run::most_actions_per_tick) +
                  " actions in one tick: the rest of the tick's actions and events are dropped (rows that raise each "
                  "other's When?)");
    }
    return true;
}

} // namespace sim::events
