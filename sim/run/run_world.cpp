/*
 * Sets up the event side of a run, measures the entries of its shared lists and changes its
 * counters. new_world gives each row one place in several parallel lists, and set_counter reports
 * a change both to the trace and to the event queue.
 */
#include "sim/run/run_world.h"

#include "sim/events/raise.h"
#include "sim/run/list_rules.h"

namespace sim::run {

RunWorld new_world(const std::vector<arena::EventRow>& rows)
{
    RunWorld world;
    world.rows = rows;
    row_labels(world.rows, world.labels);
    std::size_t n = world.rows.size();
    // These lists are indexed by row and must stay as long as `rows`. A row starts switched on
    // unless it says false.
    world.enabled.assign(n, true);
    for (std::size_t i = 0; i < n; ++i)
        world.enabled[i] = world.rows[i].enabled != false;
    world.spent.assign(n, false);
    world.fire_counts.assign(n, 0);
    world.generations.assign(n, 0);
    return world;
}

namespace {

// Counts the whole tree by recursion: a number, boolean or null costs one node, an array of two
// numbers three. Text counts by its length, not its capacity.
std::uint64_t value_bytes(const base::json::Value& value)
{
    std::uint64_t bytes = sizeof(base::json::Value);
    if (const auto* text = value.get_if<std::string>()) {
        bytes += text->size();
    } else if (const auto* array = value.get_if<base::json::Array>()) {
        for (const auto& element : *array)
            bytes += value_bytes(element);
    } else if (const auto* object = value.get_if<base::json::Object>()) {
        for (const auto& [name, member] : *object)
            bytes += sizeof(std::string) + name.size() + value_bytes(member);
    }
    return bytes;
}

} // namespace

std::uint64_t log_entry_bytes(const TraceLine& line)
{
    return sizeof(TraceLine) + line.text.size();
}

std::uint64_t log_entry_bytes(const RowEvaluation& evaluation)
{
    return sizeof(RowEvaluation) + evaluation.label.size();
}

std::uint64_t log_entry_bytes(const FiredAction& fired)
{
    return sizeof(FiredAction) + fired.label.size() + fired.kind.size() + value_bytes(fired.value);
}

std::uint64_t log_entry_bytes(const TargetLogEntry&)
{
    return sizeof(TargetLogEntry);
}

void set_counter(RunWorld& world, const std::string& label, const std::string& name, double value, std::uint32_t depth)
{
    auto found = world.counters.find(name);
    // A counter not yet stored counts as 0, so first setting it to 0 is traced but raises nothing,
    // while setting it to 3 raises the event.
    double old = found == world.counters.end() ? 0.0 : found->second;
    world.counters[name] = value;
    events::trace(world, TraceLevel::Changed, label + ": " + name + " = " + pacing::shortest(value));
    if (value != old) {
        events::Occurrence event;
        event.kind = arena::EventKind::CounterReached;
        event.counter = name;
        event.value = value;
        events::raise(world, std::move(event), depth);
    }
}

} // namespace sim::run
