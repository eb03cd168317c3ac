/*
 * Decides whether one event row fires, by a seeded chance roll and then the row's conditions, and
 * logs the decision either way. A row that fires walks its actions in order: an immediate one goes
 * to run_action, a delayed one joins the world's pending list with the tick it is due. Conditions
 * take their numbers from the run world, except the count of bots left, which comes through the
 * tick context. Fire counts, spent marks and the tick's action count live in the world, so a
 * result depends on the calls made before it.
 */
#include "sim/events/fire_row.h"

#include "sim/events/actions.h"
#include "sim/events/raise.h"
#include "sim/pacing/plan.h"
#include "arena-format/events/keys.h"
#include "arena-format/events/stat_ref.h"
#include "arena-format/saturate.h"

#include <cmath>
#include <string_view>

namespace sim::events {
namespace {

// The bare name gives the total; "targetsHit.t3" gives the count of target t3, or 0 if it has no
// entry. With nothing after the dot the result is none, and subject_value goes on to try the
// subject as a statistic.
std::optional<double> target_subject(const run::RunWorld& world, std::string_view subject)
{
    auto per_target = [](const std::map<std::string, std::uint32_t>& counts, std::string_view id) {
        auto found = counts.find(std::string(id));
        return found == counts.end() ? 0.0 : static_cast<double>(found->second);
    };
    for (auto [name, total, counts] : {std::tuple{std::string_view("targetsHit"), world.targets_hit, &world.hits_per_target},
                                       std::tuple{std::string_view("targetsMissed"), world.targets_missed, &world.misses_per_target}}) {
        if (subject == name)
            return static_cast<double>(total);
        if (subject.size() > name.size() + 1 && subject.starts_with(name) && subject[name.size()] == '.')
            return per_target(*counts, subject.substr(name.size() + 1));
    }
    return std::nullopt;
}

bool compare(arena::CompareOp op, double v, double than)
{
    switch (op) {
    case arena::CompareOp::equal:
        return v == than;
    case arena::CompareOp::not_equal:
        return v != than;
    case arena::CompareOp::less:
        return v < than;
    case arena::CompareOp::less_or_equal:
        return v <= than;
    case arena::CompareOp::greater:
        return v > than;
    case arena::CompareOp::greater_or_equal:
        return v >= than;
    }
    return false;
}

bool timed(arena::EventKind kind) { return kind == arena::EventKind::Timer || kind == arena::EventKind::Every; }

} // namespace

std::optional<double> subject_value(const run::RunWorld& world, const TickContext& context, const std::string& subject)
{
    if (auto target = target_subject(world, subject))
        return target;
    auto stat = arena::events::parse_stat(subject);
    if (!stat)
        return std::nullopt;
    using arena::events::Stat;
    switch (stat->stat) {
    case Stat::kills:
        return world.kills;
    case Stat::deaths:
        return world.deaths;
    case Stat::time:
        return world.drill_time();
    case Stat::hits:
        return world.hits;
    case Stat::headshots:
        return world.headshots;
    case Stat::bots_left:
        return context.bots.bots_left();
    case Stat::bots_out:
        return static_cast<double>(world.bots_out.size());
    case Stat::health:
        return world.player_health;
    case Stat::score:
        return world.event_score;
    // A counter with no entry compares as 0, so a condition on it can still hold.
    case Stat::counter: {
        auto found = world.counters.find(stat->counter);
        return found == world.counters.end() ? 0.0 : found->second;
    }
    }
    return std::nullopt;
}

bool condition_holds(const run::RunWorld& world, const TickContext& context, const arena::Condition& condition)
{
    auto value = subject_value(world, context, condition.value);
    // An unknown subject fails the condition whatever the operator, not_equal included.
    return value && compare(condition.op, *value, condition.than);
}

void fire_row(run::RunWorld& world, TickContext& context, std::size_t row, const Occurrence& event, std::uint32_t depth)
{
    const arena::EventRow& r = world.rows.at(row);
    // The count from before this call goes into the stream's key together with the seed and the
    // row's label. A replay therefore rolls the same numbers, and calls for other rows do not
    // shift them.
    std::uint64_t n = world.fire_counts[row];
    world.fire_counts[row] = n + 1;

    pacing::Stream stream(pacing::keyed_stream(context.seed, arena::events::label(r, row), n));
    double roll = stream.uniform() * 100.0;
    // With a chance of 30, a roll of 29.9 fires and a roll of 30.0 does not. A row without a
    // chance counts as 100.
    bool fires = r.chance.value_or(100.0) > roll;
    if (fires && r.if_) {
        for (const arena::Condition& condition : *r.if_) {
            if (!condition_holds(world, context, condition)) {
                fires = false;
                break;
            }
        }
    }
    note_left_out(world, world.evaluations.append({world.labels[row], world.drill_time(), fires, r.when.event}),
                  "row evaluations");
    if (!fires)
        return;
    // Marked before the actions run, so the mark already stands for whatever they raise.
    if (r.once == true)
        world.spent[row] = true;
    trace(world, run::TraceLevel::Fired, world.labels[row] + " fires on " + describe_event(event));

    // Actions of timed rows start a new chain at depth 0; those of other rows go one deeper than
    // their event, so an event at depth 2 gives 3.
    std::uint32_t action_depth = timed(r.when.event) ? 0 : depth + 1;
    for (std::size_t j = 0; j < r.actions.size(); ++j) {
        // Tested before each action, since an earlier one may have ended the run or used up the
        // tick's allowance.
        if (world.end || actions_used_up(world))
            return;
        std::optional<double> after = r.actions[j].json.after;
        if (after && *after > 0) {
            // Scheduling counts towards the tick's limit too, even when the full list then drops
            // the action.
            ++world.actions_this_tick;
            if (world.pending.size() >= run::most_pending_actions) {
                if (!world.pending_limited) {
                    world.pending_limited = true;
                    const std::string kind(arena::events::key(r.actions[j]).value_or("action"));
                    trace(world, run::TraceLevel::Skipped,
                          world.labels[row] + ": a delayed " + kind + " is dropped: " +
                              std::to_string(run::most_pending_actions) +
                              " actions wait already, the most a run holds");
                }
                // Just this action is lost; later actions of the row still get their turn.
                continue;
            }
            ++world.pending_sequence;
            // The due tick counts 64ths of a second from the drill's start, rounded up. At drill
            // time 1.5 a delay of 0.25 gives 112, and 0.26 gives 112.64, so 113. The 1e-9 keeps a
            // sum that lands a hair above 112 from slipping to 113.
            double due = std::ceil((*after + world.drill_time()) * 64.0 - 1e-9);
            world.pending.push_back({arena::saturate_to_i64(due), world.pending_sequence, row, j, world.generations[row]});
            continue;
        }
        run_action(world, context, row, j, action_depth);
    }
}

} // namespace sim::events
