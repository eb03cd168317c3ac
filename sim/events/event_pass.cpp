/*
 * Advances a drill one moment at a time on a clock of 64 ticks a second. start_drill clears the
 * world and arms the start event; each event_pass then runs due actions and timed rows, gathers
 * the events of targets, world, inputs, bomb and bots into one queue, and lets drain_raised_events
 * apply each event's built-in effect before matching it against the rows. Outcomes are weighed
 * once that queue is empty, and the first to set world.end stops the later steps. Timed rows
 * compare exact ticks, so passes must come at every tick for none to be missed.
 */
#include "sim/events/event_pass.h"

#include "sim/events/actions.h"
#include "sim/events/fire_row.h"
#include "sim/events/outcome.h"
#include "sim/events/raise.h"
#include "sim/pacing/pacing_ops.h"
#include "arena-format/events/keys.h"
#include "arena-format/saturate.h"

#include <algorithm>
#include <cmath>

namespace sim::events {
namespace {

using run::TraceLevel;
// Bounds the firings of one Every row in a single tick, so a tiny interval can't stall the pass.
constexpr std::uint32_t most_every_firings = 64;

Occurrence of_kind(arena::EventKind kind)
{
    Occurrence event;
    event.kind = kind;
    return event;
}

std::string kind_name(const arena::EventAction& action)
{
    return std::string(arena::events::key(action).value_or("action"));
}

// Returns false when the event is dropped.
bool built_in_effect(run::RunWorld& world, TickContext& context, pacing::PacingState& pacing, const Occurrence& e,
                     std::uint32_t depth)
{
    using K = arena::EventKind;
    auto name_of = [](const std::optional<std::string>& s) { return s ? *s : std::string(); };
    switch (e.kind) {
    case K::ZoneEntered:
    case K::ZoneLeft:
    case K::WallCrossed: {
        // Zone and wall events share this path: the zone's name is used if there is one, otherwise
        // the wall's. A switched-off name is dropped before anything is marked, so neither the
        // zone state nor any row notices the crossing.
        std::string name = e.zone ? *e.zone : name_of(e.wall);
        if (world.switched_off.contains(name))
            return false;
        std::optional<pacing::ZoneHit> hit;
        if (e.kind == K::ZoneEntered) {
            hit = pacing::mark_zone(pacing.zones, name, true);
            pacing::fire_key(pacing, "zone:" + name, context.t);
        }
        else if (e.kind == K::ZoneLeft)
            hit = pacing::mark_zone(pacing.zones, name, false);
        else
            hit = pacing::find_wall(pacing.zones, name);
        // The rule's outcome is only queued here. event_pass applies it after the queue is
        // drained, so rows triggered by the same crossing still run before the drill may end.
        if (hit)
            if (auto outcome = pacing::zone_wall_rule(pacing.attempt.rules, pacing.zones, *hit))
                world.pending_outcomes.push_back(*outcome);
        return true;
    }
    case K::PointSeen:
        if (world.switched_off.contains(name_of(e.point)))
            return false;
        pacing::fire_key(pacing, "point:" + name_of(e.point), context.t);
        return true;
    case K::Damaged:
        // Damage without a number takes nothing off, and health stops at 0. Reaching 0 doesn't
        // count as a death here; that takes a Died event.
        world.player_health = std::max(world.player_health - e.number.value_or(0.0), 0.0);
        if (auto outcome = pacing::damage_rule(pacing.attempt.rules))
            world.pending_outcomes.push_back(*outcome);
        return true;
    case K::Died:
        ++world.deaths;
        world.died_this_tick = true;
        world.player_health = 0;
        ++pacing.attempt.player_deaths;
        if (auto outcome = pacing::died_rule(pacing.attempt.rules))
            world.pending_outcomes.push_back(*outcome);
        return true;
    case K::BotOut: {
        std::string name = name_of(e.bot);
        if (std::find(world.bots_out.begin(), world.bots_out.end(), name) == world.bots_out.end())
            world.bots_out.push_back(name);
        return true;
    }
    // A hit on a bot that is unknown, removed, not in the world or still in phase Out is dropped:
    // it adds nothing to the hit count and no row sees it.
    case K::BotHurt: {
        const pacing::BotState* bot = pacing::find_bot(pacing, name_of(e.bot));
        if (!bot || bot->removed || !bot->in_world || bot->phase == pacing::Phase::Out)
            return false;
        ++world.hits;
        pacing::hurt(pacing, name_of(e.bot), context.t);
        return true;
    }
    case K::BotDied: {
        std::string name = name_of(e.bot);
        // A death that doesn't say who caused it counts as the player's, and one that doesn't
        // mention a headshot counts as none.
        bool by_player = e.by_player.value_or(true);
        bool headshot = e.headshot.value_or(false);
        const pacing::BotState* bot = pacing::find_bot(pacing, name);
        bool in_play = bot && !bot->removed && bot->in_world && bot->phase != pacing::Phase::Out;
        if (!pacing.attempt.running || world.end || !in_play)
            return false;
        // Player kills are kept twice: the attempt's count feeds the win rule, the world's count
        // is the drill's own tally. A kill also counts as a hit, so a separate BotHurt for the
        // same shot would add another. Deaths not caused by the player still mark the bot as
        // killed but touch neither count.
        if (by_player)
            ++pacing.attempt.player_kills;
        pacing::kill(pacing, name, context.t);
        std::erase(world.bots_out, name);
        if (by_player) {
            ++world.kills;
            ++world.hits;
            if (headshot)
                ++world.headshots;
        }
        // Must follow the kill, so that the check for all bots being dead already includes this
        // one.
        raise_first(world, pacing::check_all_dead(world, pacing), depth);
        return true;
    }
    case K::TargetHit:
        ++world.targets_hit;
        ++world.hits_per_target[name_of(e.target)];
        return true;
    case K::TargetMissed:
        ++world.targets_missed;
        ++world.misses_per_target[name_of(e.target)];
        return true;
    // Kinds without a built-in effect are kept and go on to the rows.
    default:
        return true;
    }
}

void raise_notices(run::RunWorld& world, TickContext& context, std::uint32_t depth)
{
    for (auto& event : context.bots.bot_notices())
        raise(world, std::move(event), depth);
}

// Fires Timer rows once at their time and Every rows at each multiple of their interval, both
// rounded up to a whole tick. Rows without a finite time are passed over, and the loop stops as
// soon as a firing ends the drill.
void timed_rows(run::RunWorld& world, TickContext& context)
{
    for (std::size_t i = 0; i < world.rows.size() && !world.end; ++i) {
        const arena::EventRow& row = world.rows[i];
        if (!row.when.s || !std::isfinite(*row.when.s))
            continue;
        double s = *row.when.s;
        if (row.when.event == arena::EventKind::Timer) {
            Occurrence timer = of_kind(arena::EventKind::Timer);
            // 0.1 s is 6.4 ticks and fires at tick 7; 0.5 s is exactly 32 and fires at 32. The
            // 1e-9 keeps rounding noise just above a whole number from pushing the firing one tick
            // later.
            if (s >= 0 && arena::saturate_to_i64(std::ceil(s * 64 - 1e-9)) == world.tick && world.enabled[i] &&
                !world.spent[i] && trigger_matches(timer, row.when))
                fire_row(world, context, i, timer, 0);
            continue;
        }
        if (row.when.event != arena::EventKind::Every || !(s > 0))
            continue;
        // Finds which multiples k of the interval fall after the previous tick and up to this one.
        // At 0.5 s, per is 32: tick 32 gives lo 0 and hi 1, so k = 1 fires; tick 33 gives lo 1 and
        // hi 1, so first is 2 and nothing does. At 0.005 s, per is 0.32 and tick 1 covers k = 1 to
        // 3, three firings at once. Starting from 1 means nothing fires at tick 0.
        double per = s * 64;
        double tick = static_cast<double>(world.tick);
        double lo = std::floor((tick - 1 + 1e-9) / per);
        double hi = std::floor((tick + 1e-9) / per);
        double first = std::max(lo + 1, 1.0);
        // Also keeps k in the range where a double counts whole numbers exactly; far beyond it,
        // adding 1 would no longer change k and the loop below couldn't advance.
        if (!std::isfinite(hi) || hi > 1e15 || !std::isfinite(first) || first > hi + 1)
            continue;
        double due = std::max(hi + 1 - first, 0.0);
        if (due >= 65)
            trace(world, TraceLevel::Skipped,
                  world.labels[i] + ": every " + pacing::shortest(s) + " s is due " + pacing::shortest(due) +
                      " times in one tick; only the first 64 match");
        Occurrence every = of_kind(arena::EventKind::Every);
        std::uint32_t fired = 0;
        for (double k = first; k <= hi && fired < most_every_firings; ++k) {
            // The bounds come from divisions, so each k is checked again with the rounding Timer
            // uses; only those landing exactly on this tick fire.
            if (arena::saturate_to_i64(std::ceil(k * per - 1e-9)) != world.tick)
                continue;
            // Tested before every firing, because the one before may have spent or disabled the
            // row or ended the drill.
            if (!world.enabled[i] || world.spent[i] || world.end || !trigger_matches(every, row.when))
                break;
            fire_row(world, context, i, every, 0);
            ++fired;
        }
    }
}

// Runs the delayed actions whose tick has come, oldest due tick first and, within a tick, in the
// order of their sequence numbers.
void due_actions(run::RunWorld& world, TickContext& context)
{
    std::vector<run::PendingAction> due;
    // Due entries are moved out before any of them runs, since an action may itself change
    // world.pending. Those left when the loop stops early aren't put back.
    std::erase_if(world.pending, [&](const run::PendingAction& p) {
        if (p.due_tick > world.tick)
            return false;
        due.push_back(p);
        return true;
    });
    std::sort(due.begin(), due.end(), [](const auto& l, const auto& r) {
        return std::tie(l.due_tick, l.sequence) < std::tie(r.due_tick, r.sequence);
    });
    for (const run::PendingAction& p : due) {
        if (world.end || actions_used_up(world))
            return;
        // A differing generation means the row was disabled after this action was queued, so it is
        // dropped with a trace line, even if the row is enabled again by now.
        if (p.generation == world.generations[p.row]) {
            run_action(world, context, p.row, p.action, 0);
            continue;
        }
        trace(world, TraceLevel::Skipped,
              world.labels[p.row] + ": a pending " + kind_name(world.rows[p.row].actions[p.action]) +
                  " is dropped (the row was disabled)");
    }
}

// Lets the goal checks be written one after another: no outcome does nothing, and once the drill
// has ended later outcomes are ignored.
void apply_pending(run::RunWorld& world, pacing::PacingState& pacing, double t,
                   std::optional<pacing::RunOutcome> outcome)
{
    if (outcome && !world.end)
        apply_outcome(world, pacing.attempt, t, std::move(*outcome));
}

} // namespace

// Clears what one drill leaves behind. The enabled list must already have an entry for each row,
// because it is written by index while the lists after it are resized. The clock, the running flag
// and the route progress aren't touched here; start_drill sets those.
void reset_world(run::RunWorld& world, const arena::Arena& arena)
{
    std::size_t n = world.rows.size();
    // A row without an enabled flag starts switched on; only an explicit false starts it off.
    for (std::size_t i = 0; i < n; ++i)
        world.enabled[i] = world.rows[i].enabled != false;
    world.spent.assign(n, false);
    world.fire_counts.assign(n, 0);
    world.generations.assign(n, 0);
    world.counters.clear();
    world.event_score = 0;
    world.kills = world.deaths = world.hits = world.headshots = world.targets_hit = world.targets_missed = 0;
    world.hits_per_target.clear();
    world.misses_per_target.clear();
    world.targets.reset();
    world.bomb.reset();
    world.shots.clear();
    world.target_log.reset();
    // The starting health, 100 unless the arena gives one, is also kept as initial_health, which
    // event_pass restores after a death the drill carries on from.
    double health = arena.player && arena.player->health ? static_cast<double>(*arena.player->health) : 100.0;
    world.player_health = world.initial_health = health;
    world.bots_out.clear();
    world.start_pending = false;
    world.died_this_tick = false;
    world.trace.reset();
    world.player_weapons.clear();
    if (arena.player && arena.player->loadout) {
        const auto& loadout = *arena.player->loadout;
        if (loadout.primary)
            world.player_weapons.push_back(*loadout.primary);
        if (loadout.secondary)
            world.player_weapons.push_back(*loadout.secondary);
        if (loadout.utility)
            for (const auto& name : *loadout.utility)
                world.player_weapons.push_back(name);
    }
    // The knife is added whatever the loadout says, so the list is never empty at the start.
    world.player_weapons.push_back("weapon_knife");
    world.switched_off.clear();
    world.path_visibility.clear();
    world.message.reset();
    world.pending.clear();
    world.queue.clear();
    world.evaluations.reset();
    world.fired.reset();
    world.end.reset();
    world.all_dead_raised = false;
    world.cleared_layouts.clear();
    world.pending_outcomes.clear();
}

// The reset comes first because it would wipe the start flag, targets and bomb set up below it. No
// event is raised here: start_pending makes the first event_pass raise Start, when there is a
// context to run rows in.
void start_drill(run::RunWorld& world, pacing::PacingState& pacing, const arena::Arena& arena, std::uint64_t seed,
                 double t)
{
    reset_world(world, arena);
    world.running = true;
    world.drill_start = world.now = t;
    world.tick = 0;
    world.first_pass_done = false;
    // Skips what the bot log already holds from before this drill.
    world.bot_log_cursor = pacing.log.size();
    pacing.attempt.running = true;
    pacing.attempt.start_time = t;
    pacing::clear_positions(pacing.zones);
    world.start_pending = true;
    if (arena.targets && !arena.targets->empty())
        world.targets.emplace(arena, seed);
    world.progress.reset();
    if ((arena.routes && !arena.routes->empty()) || (arena.zeduvas && !arena.zeduvas->empty()))
        world.progress = sim::new_progress(arena);
    world.bomb.reset();
    if (arena.bomb) {
        world.bomb.emplace();
        world.bomb->bomb = *arena.bomb;
    }
}

// Handles events in the order they were queued, including those added while it runs. For each one
// the built-in effect comes first, then the bots' notices, then the rows in list order, so a row
// sees counts and bot states that already include its event.
void drain_raised_events(run::RunWorld& world, TickContext& context, pacing::PacingState& pacing)
{
    while (!world.queue.empty()) {
        run::QueuedEvent entry = std::move(world.queue.front());
        world.queue.pop_front();
        // Once the drill has ended or the tick's actions are used up, everything still queued is
        // thrown away rather than kept for the next pass.
        if (world.end || actions_used_up(world)) {
            world.queue.clear();
            return;
        }
        // An event exactly at the limit still runs. A deeper one is dropped alone, and the rest of
        // the queue goes on.
        if (entry.depth > deepest_chain) {
            trace(world, TraceLevel::Skipped,
                  describe_event(entry.event) + " dropped: an event chain deeper than 8 (a row raises its own When?)");
            continue;
        }
        if (!built_in_effect(world, context, pacing, entry.event, entry.depth))
            continue;
        raise_notices(world, context, entry.depth);
        for (std::size_t i = 0; i < world.rows.size() && !world.end; ++i)
            if (world.enabled[i] && !world.spent[i] && trigger_matches(entry.event, world.rows[i].when))
                fire_row(world, context, i, entry.event, entry.depth);
    }
}

// Does nothing before start_drill or after an end. Inputs are this moment's events from outside,
// and world_step may be empty.
void event_pass(run::RunWorld& world, pacing::PacingState& pacing, const arena::Arena& arena, std::uint64_t seed,
                double t, std::vector<Occurrence> inputs, const WorldStep& world_step,
                const pacing::MotionFactory* motions)
{
    if (!world.running || world.end)
        return;
    world.now = t;
    // Rounds to the nearest tick, so small errors in t don't matter: 0.5 s after the start is tick
    // 32.
    world.tick = arena::saturate_to_i64(std::round((t - world.drill_start) * 64));
    world.failed_this_moment = world.failed_carrying_on = world.died_this_tick = false;
    world.actions_this_tick = 0;
    world.actions_limited = false;
    world.pending_limited = false;

    pacing::PacingOps ops(pacing, world, arena, motions);
    TickContext context{pacing.attempt, arena, seed, t, ops};
    // Drained fully before anything timed, so rows switched on by Start can already fire in this
    // same pass.
    if (world.start_pending) {
        world.start_pending = false;
        raise(world, of_kind(arena::EventKind::Start), 0);
        drain_raised_events(world, context, pacing);
    }
    due_actions(world, context);
    timed_rows(world, context);
    if (!world.end) {
        if (!world.first_pass_done) {
            world.first_pass_done = true;
            pacing::on_run_start(pacing, t);
        }

        // Events raised by due actions and timed rows are set aside and queued again behind this
        // moment's own events, so hits and inputs are handled before them.
        std::deque<run::QueuedEvent> carried;
        carried.swap(world.queue);

        // Targets: hits remembered with the shot that made them, misses after them.
        std::vector<std::pair<std::size_t, Occurrence>> hits;
        std::vector<Occurrence> misses;
        std::vector<arena::targets::Shot> shots;
        shots.swap(world.shots);
        if (world.targets) {
            // Stepped even without shots, because targets can also expire as time passes.
            for (const auto& result : world.targets->step(world.tick, shots)) {
                note_left_out(world, world.target_log.append({ world.tick, result }), "target results");
                if (auto* hit = std::get_if<arena::targets::HitEvent>(&result)) {
                    Occurrence e = of_kind(arena::EventKind::TargetHit);
                    e.target = world.targets->sets[hit->set_index].set.id;
                    hits.emplace_back(hit->shot_index, std::move(e));
                } else if (auto* out = std::get_if<arena::targets::ExpiredEvent>(&result)) {
                    Occurrence e = of_kind(arena::EventKind::TargetMissed);
                    e.target = world.targets->sets[out->set_index].set.id;
                    misses.push_back(std::move(e));
                }
            }
        }
        if (world_step)
            for (auto& event : world_step(pacing))
                raise(world, std::move(event), 0);
        std::vector<bool> taken(hits.size(), false);
        for (auto& event : inputs) {
            // A plain number and a flag, not an optional: GCC 12 -O2 took the optional's value for maybe unset.
            const bool fired = event.kind == arena::EventKind::Fired && event.shot.has_value();
            const std::uint64_t shot = fired ? *event.shot : 0;
            raise(world, event, 0);
            if (!fired)
                continue;
            // Puts each hit straight behind the Fired event of its shot. With shots 0 and 1 and a
            // hit by shot 1, the order is Fired 0, Fired 1, hit.
            for (std::size_t h = 0; h < hits.size(); ++h) {
                if (!taken[h] && hits[h].first == shot) {
                    taken[h] = true;
                    raise(world, hits[h].second, 0);
                }
            }
        }
        // Hits whose shot had no Fired event among the inputs are still raised, so none is lost
        // from the counts.
        for (std::size_t h = 0; h < hits.size(); ++h)
            if (!taken[h])
                raise(world, hits[h].second, 0);
        for (auto& miss : misses)
            raise(world, std::move(miss), 0);
        // The bomb works in seconds since the drill's start, taken from the tick: tick 96 is 1.5
        // s. Its events are cleared once raised, or the next pass would raise them again.
        if (world.bomb) {
            sim::step_bomb(*world.bomb, static_cast<double>(world.tick) / 64);
            for (const auto& bomb_event : world.bomb->events)
                raise(world, of_kind(sim::event_kind(bomb_event.kind)), 0);
            world.bomb->events.clear();
        }
        raise_notices(world, context, 0);
        for (auto& entry : carried)
            world.queue.push_back(std::move(entry));
        drain_raised_events(world, context, pacing);

        if (!world.end) {
            // Taken out of the world before being applied, and dropped from the first one that
            // ends the drill. The checks below follow a fixed precedence: bomb, target goal,
            // follow goal, then the general win rule.
            auto outcomes = std::move(world.pending_outcomes);
            world.pending_outcomes.clear();
            for (auto& outcome : outcomes) {
                if (world.end)
                    break;
                apply_outcome(world, pacing.attempt, t, std::move(outcome));
            }
        }
        if (!world.end && world.bomb && world.bomb->outcome) {
            const auto& end = *world.bomb->outcome;
            apply_outcome(world, pacing.attempt, t,
                          pacing::RunOutcome{end.text, end.rule, true,
                                             end.failed ? pacing::OutcomeKind::Failed : pacing::OutcomeKind::Cleared,
                                             pacing.attempt.rules.after_fail});
        }
        if (!world.end && pacing.attempt.rules.win_when == arena::WinWhen::TargetsHit) {
            bool has_targets = world.targets.has_value();
            // Only the sets the win counts: it names them, or names none and counts every set.
            auto hits_so_far = has_targets ? static_cast<std::uint32_t>(world.targets->win_hits()) : 0u;
            apply_pending(world, pacing, t,
                          pacing::target_goal(pacing.attempt.rules, hits_so_far, has_targets,
                                              has_targets && world.targets->win_sets_finished()));
        }
        if (!world.end && world.progress) {
            apply_pending(world, pacing, t, pacing::follow_goal(pacing.attempt.rules, *world.progress));
        }
        // Comes last, with the time since the attempt began, the player's kills and whether all
        // bots are down, all as they stand after this moment's events.
        if (!world.end)
            apply_pending(world, pacing, t,
                          pacing::win_rule(pacing.attempt.rules, t - pacing.attempt.start_time,
                                           pacing.attempt.player_kills, pacing::all_down(pacing)));
        // A fail that didn't end the drill raises Reset and runs its rows at once. Health is
        // refilled only if the player died in this pass. Outcomes queued during this second drain
        // wait for the next pass, since the pending ones were already taken.
        if (!world.end && world.failed_carrying_on) {
            if (world.died_this_tick)
                world.player_health = world.initial_health;
            raise(world, of_kind(arena::EventKind::Reset), 0);
            drain_raised_events(world, context, pacing);
        }
    }
    // Outside the block above, so a message that has run out is removed even in the pass that ends
    // the drill.
    if (world.message && world.message->until <= world.now)
        world.message.reset();
}

} // namespace sim::events
