/*
 * Plays the targets of a run: the constructor copies the arena's sets into slots, and step then
 * turns slots from empty to standing and back. Within a step, shots empty slots first, then
 * lifetimes, and due slots are filled last through place_target, which opens a fresh random stream
 * for each set Id and serial. The slots, the enabled flag and the spawned count of a set carry its
 * state from step to step; set_enabled changes the first two, and finished and win_sets_finished
 * read all three. A slide is worked out from the birth tick on demand, so no moving position is
 * stored.
 */
#include "arena-format/targets/target_run.h"

#include "arena-format/arena.h"
#include "arena-format/rng/stream.h"
#include "arena-format/saturate.h"
#include "arena-format/tick.h"
#include "arena-format/v3_ops.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using arena::V3;
using arena::targets::DeadSlot;
using arena::targets::LiveSlot;
using arena::targets::SetRun;
using arena::targets::Tick;

using arena::ticks_per_second;

// No target of the set stands, and it can place none any more: it has placed its total, or it is off and no event
// switches it on.
bool run_out(const SetRun& run)
{
    for (const auto& slot : run.slots) {
        if (std::holds_alternative<LiveSlot>(slot))
            return false;
    }
    // A total that is absent, 0 or negative sets no limit; testing for that first also keeps a
    // negative total from becoming a huge number in the unsigned comparison.
    bool below_total = !run.set.total || *run.set.total <= 0
        || run.spawned < static_cast<std::uint64_t>(*run.set.total);
    return !(below_total && (run.enabled || run.enabled_by_event));
}

// Leaves the sets a TargetsHit win names counted, and no other. The win's list, which a document may make long, is
// looked up among the sets a run plays (the others place no target and count for nothing either way), so that
// neither list is walked once per element of the other.
void count_only_named(std::vector<SetRun>& sets, const std::vector<std::string>& named)
{
    // The views point into the Ids held by the sets, so the list of sets must not grow or move
    // while this table is in use.
    std::vector<std::pair<std::string_view, std::size_t>> played;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        sets[i].counted_by_win = false;
        if (i < arena::targets::most_target_sets)
            played.emplace_back(sets[i].set.id, i);
    }
    // Pairs sort by Id and then by index, which puts sets sharing an Id side by side. The search
    // below compares Ids alone, so one name marks every played set that carries it, and a name
    // that matches none marks nothing.
    std::sort(played.begin(), played.end());
    const auto by_id = [](const auto& a, const auto& b) { return a.first < b.first; };
    for (const std::string& id : named) {
        const std::pair<std::string_view, std::size_t> key { id, 0 };
        auto [from, to] = std::equal_range(played.begin(), played.end(), key, by_id);
        for (; from != to; ++from)
            sets[from->second].counted_by_win = true;
    }
}

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The first tick at or after `seconds` past `from`.
Tick tick_after(Tick from, double seconds)
{
    return arena::tick_of(arena::time_of(from) + seconds);
}

Tick respawn_tick(const SetRun& set, Tick tick)
{
    return tick_after(tick, set.set.respawn.value_or(0));
}

// The distance along the shot to the sphere, or nothing when the shot misses it.
std::optional<double> shot_distance(const arena::targets::Shot& shot, const V3& centre, double radius_squared)
{
    // With d from the origin to the centre, b is how far along the shot the centre lies and c is
    // above 0 when the origin is outside the sphere. This relies on a direction of length 1. A
    // centre 100 straight ahead with radius 8 gives b = 100, c = 9936 and b * b - c = 64, so the
    // distance is 100 - 8 = 92.
    V3 d = centre - shot.origin;
    double b = dot(d, shot.direction);
    double c = dot(d, d) - radius_squared;
    // Written so that a NaN anywhere (a target slid beyond the range of a double) misses rather than hits.
    if ((b < 0 && c > 0) || !(b * b - c >= 0))
        return std::nullopt;
    // A shot that starts inside the sphere hits at distance 0, whichever way it points.
    double distance = c <= 0 ? 0.0 : std::max(b - std::sqrt(b * b - c), 0.0);
    if (!(distance <= shot.reach))
        return std::nullopt;
    return distance;
}

bool enabled_by_event(const arena::Arena& arena, const std::string& set_id)
{
    if (!arena.events)
        return false;
    // Any row with a matching Enable action is enough; whether that row ever fires is not
    // considered. The result keeps a switched-off set from counting as run out.
    for (const auto& row : *arena.events) {
        for (const auto& action : row.actions) {
            if (action.kind == arena::ActionKind::Enable && action.json.enable == set_id)
                return true;
        }
    }
    return false;
}

std::optional<arena::Zone> find_zone(const arena::Arena& arena, const std::optional<std::string>& id)
{
    if (!id || !arena.zones)
        return std::nullopt;
    for (const auto& zone : *arena.zones) {
        if (zone.id == *id)
            return zone;
    }
    return std::nullopt;
}

SetRun start_set(const arena::Arena& arena, const arena::targets::TargetSet& set)
{
    SetRun run;
    run.set = set;
    run.zone = find_zone(arena, set.zone);
    run.enabled = set.enabled.value_or(true);
    run.enabled_by_event = enabled_by_event(arena, set.id);
    // An absent count means one slot, and the clamp bounds the slots whatever the document says:
    // 200 gives 64, and -3 gives none.
    std::int32_t at_once = std::clamp(set.at_once.value_or(1), 0, arena::targets::most_at_once);
    auto slots = static_cast<std::size_t>(at_once);
    // Slots of a set that starts switched off get no respawn tick; set_enabled gives them one when
    // the set is switched on.
    DeadSlot empty;
    if (run.enabled)
        empty.respawn_at = 0;
    run.slots.assign(slots, empty);
    return run;
}

std::optional<arena::targets::Placement> place_in_grid(
    const SetRun& set, const arena::targets::TargetGrid& grid, std::uint64_t& stream)
{
    std::uint64_t cells = grid.cells();
    // This must come before the bitset is used, since its size is fixed at most_grid_cells and a
    // larger cell number would not fit in it.
    if (cells > arena::targets::most_grid_cells)
        return std::nullopt;
    // One pass over the slots and one over the cells: a placement costs the same however many targets stand.
    std::bitset<arena::targets::most_grid_cells> occupied;
    for (const auto& slot : set.slots) {
        const auto* live = std::get_if<LiveSlot>(&slot);
        if (live != nullptr && live->cell && *live->cell < cells)
            occupied.set(static_cast<std::size_t>(*live->cell));
    }
    std::vector<std::uint64_t> free;
    free.reserve(static_cast<std::size_t>(cells));
    for (std::uint64_t cell = 0; cell < cells; ++cell) {
        if (!occupied.test(static_cast<std::size_t>(cell)))
            free.push_back(cell);
    }
    // A full grid is no error: the slot stays empty and step asks again later with the same
    // serial.
    if (free.empty())
        return std::nullopt;
    std::uint64_t index = 0;
    // A single free cell needs no draw. Otherwise the unit draw is scaled to the number of free
    // cells: with 4 free and u = 0.6, floor(2.4) picks entry 2 of the list, which is the third
    // free cell and not cell number 2. The min keeps the index inside the list should the product
    // round up to the count.
    if (free.size() >= 2) {
        std::uint64_t m = free.size() - 1;
        double u = arena::rng::next_unit(stream);
        index = std::min(arena::saturate_to_u64(std::floor(static_cast<double>(m + 1) * u)), m);
    }
    std::uint64_t cell = free[index];
    return arena::targets::Placement { grid.cell_position(cell), cell };
}

void check_index(std::size_t index, std::size_t size)
{
    if (index >= size)
        fault("a target set index beyond the run's sets");
}

} // namespace

arena::targets::TargetRun::TargetRun(const Arena& arena, std::uint64_t seed)
    : seed(seed)
{
    if (!arena.targets)
        return;
    sets.reserve(arena.targets->size());
    for (const auto& set : *arena.targets) {
        sets.push_back(start_set(arena, set));
        // Beyond the sets a run plays, a set keeps its place in the list, which events name sets by, but never
        // places a target.
        if (sets.size() > most_target_sets) {
            // The 65th set and those after it end up here, without slots and switched off, so
            // run_out holds for them and they cannot keep the run from finishing.
            SetRun& idle = sets.back();
            idle.slots.clear();
            idle.enabled = false;
            idle.enabled_by_event = false;
        }
    }
    // Without a list of names this is skipped, and each set keeps counted_by_win at its default of
    // true. A list that is present but empty leaves no set counted.
    if (arena.rules && arena.rules->win && arena.rules->win->targets)
        count_only_named(sets, *arena.rules->win->targets);
}

std::optional<arena::V3> arena::targets::zone_point(const Zone& zone, double low, double high, std::uint64_t& stream)
{
    // All three draws come before any check, so the stream moves on by three steps for either
    // shape and also when the zone turns out to be unusable.
    double u1 = rng::next_unit(stream);
    double u2 = rng::next_unit(stream);
    double u3 = rng::next_unit(stream);
    if (zone.shape == ZoneShape::Cylinder) {
        if (!zone.center || !zone.radius)
            return std::nullopt;
        double angle = u1 * 360 * radians_per_degree;
        // The square root spreads points evenly over the disc. Half the radius encloses a quarter
        // of the area, and u2 = 0.25 lands exactly there; using u2 directly would crowd points
        // toward the centre.
        double r = *zone.radius * std::sqrt(u2);
        return V3 {
            zone.center->x + r * std::cos(angle),
            zone.center->y + r * std::sin(angle),
            zone.center->z + low + u3 * (high - low),
        };
    }
    if (!zone.min || !zone.max)
        return std::nullopt;
    const V3& lo = *zone.min;
    const V3& hi = *zone.max;
    // The point is picked in the unturned box and then rotated by Yaw about the middle of the box,
    // so Min and Max are the corners before turning. Height is unaffected by the turn.
    double px = lo.x + u1 * (hi.x - lo.x);
    double py = lo.y + u2 * (hi.y - lo.y);
    double z = lo.z + low + u3 * (high - low);
    double cx = (lo.x + hi.x) / 2;
    double cy = (lo.y + hi.y) / 2;
    double yaw = zone.yaw.value_or(0) * radians_per_degree;
    double dx = px - cx;
    double dy = py - cy;
    return V3 {
        cx + dx * std::cos(yaw) - dy * std::sin(yaw),
        cy + dx * std::sin(yaw) + dy * std::cos(yaw),
        z,
    };
}

std::optional<arena::targets::Placement> arena::targets::place_target(
    const SetRun& set, std::uint64_t seed, std::uint64_t serial)
{
    // The place depends only on the seed, the set's Id, the serial and the occupied cells, so adding another set or
    // shooting differently never moves this set's targets.
    std::uint64_t stream = rng::stream_seed(seed, "target:" + set.set.id, serial);
    // A grid takes precedence over a zone: when its cells are all occupied the result is nothing,
    // and the zone is not used instead.
    if (set.set.grid)
        return place_in_grid(set, *set.set.grid, stream);
    if (!set.zone)
        return std::nullopt;
    double low = set.set.height ? set.set.height->first : 64;
    double high = set.set.height ? set.set.height->second : 64;
    auto point = zone_point(*set.zone, low, high, stream);
    if (!point)
        return std::nullopt;
    return Placement { *point, std::nullopt };
}

arena::V3 arena::targets::TargetRun::live_position(std::size_t set_index, const LiveSlot& slot, Tick tick) const
{
    check_index(set_index, sets.size());
    const SetRun& run = sets[set_index];
    if (!run.set.move)
        return slot.position;
    const TargetMove& move = *run.set.move;
    // Without a Yaw of its own, the slide follows the rows of the grid, which run at the grid's
    // Yaw + 90, or else the Yaw of a zone that is not a cylinder. Failing those it runs along the
    // x axis.
    double phi = 0;
    if (move.yaw)
        phi = *move.yaw;
    else if (run.set.grid)
        phi = run.set.grid->yaw.value_or(0) + 90;
    else if (run.zone && run.zone->shape != ZoneShape::Cylinder && run.zone->yaw)
        phi = *run.zone->yaw;
    double offset = 0;
    if (move.speed > 0 && move.span > 0) {
        double elapsed = std::max((static_cast<double>(tick) - static_cast<double>(slot.born)) / ticks_per_second, 0.0);
        // Starting at the middle of its path, the target runs to +Span/2, turns, runs to -Span/2, and so on.
        double l = std::fmod(elapsed * move.speed + move.span / 2, 2 * move.span);
        // The first half of the cycle runs forward, the second back. With speed 64 and span 128,
        // after 1.5 seconds l = 96 + 64 = 160, which is past 128, so the offset is 192 - 160 = 32:
        // the target reached 64 after one second and is on its way back.
        offset = l < move.span ? l - move.span / 2 : 1.5 * move.span - l;
    }
    phi *= radians_per_degree;
    return V3 { slot.position.x + offset * std::cos(phi), slot.position.y + offset * std::sin(phi), slot.position.z };
}

std::vector<arena::targets::TargetEvent> arena::targets::TargetRun::step(Tick tick, std::span<const Shot> shots)
{
    std::vector<TargetEvent> events;

    // Shots are settled one after another, and each hit empties its slot at once, so a later shot
    // of the same step passes through to whatever stands behind.
    for (std::size_t j = 0; j < shots.size(); ++j) {
        struct Candidate {
            std::size_t set;
            std::size_t slot;
            double distance;
        };
        std::optional<Candidate> nearest;
        for (std::size_t s = 0; s < sets.size(); ++s) {
            const SetRun& run = sets[s];
            double size = run.set.size.value_or(0);
            // A set without Size has targets of radius 8, written here already squared.
            double radius_squared = run.set.size ? size * size : 64;
            for (std::size_t k = 0; k < run.slots.size(); ++k) {
                const auto* live = std::get_if<LiveSlot>(&run.slots[k]);
                if (live == nullptr)
                    continue;
                auto distance = shot_distance(shots[j], live_position(s, *live, tick), radius_squared);
                // Of targets at the same distance the first in set and slot order is hit.
                if (distance && (!nearest || *distance < nearest->distance - 0.000001))
                    nearest = Candidate { s, k, *distance };
            }
        }
        if (!nearest)
            continue;
        SetRun& run = sets[nearest->set];
        Slot& slot = run.slots[nearest->slot];
        const auto* live = std::get_if<LiveSlot>(&slot);
        if (live == nullptr)
            fault("internal error: entered unreachable code: a live target");
        // The serial is copied out first because assigning the DeadSlot destroys the LiveSlot that
        // live points to.
        std::uint64_t serial = live->serial;
        slot = DeadSlot { respawn_tick(run, tick) };
        ++hits;
        ++run.hits;
        events.push_back(HitEvent { nearest->set, nearest->slot, serial, j, nearest->distance });
    }

    // Expiry runs after the shots, so a target hit on the very tick its lifetime ends counts as a
    // hit and not as missed. A lifetime of 2 seconds from tick 100 ends at tick 228.
    for (std::size_t s = 0; s < sets.size(); ++s) {
        SetRun& run = sets[s];
        if (!run.set.lifetime || *run.set.lifetime <= 0)
            continue;
        for (std::size_t k = 0; k < run.slots.size(); ++k) {
            const auto* live = std::get_if<LiveSlot>(&run.slots[k]);
            if (live == nullptr || tick < tick_after(live->born, *run.set.lifetime))
                continue;
            std::uint64_t serial = live->serial;
            run.slots[k] = DeadSlot { respawn_tick(run, tick) };
            ++missed;
            events.push_back(ExpiredEvent { s, k, serial });
        }
    }

    // Filling comes last, so a target placed in this step can first be hit in the next one, while
    // a slot emptied above is refilled here if its respawn tick is already due.
    for (std::size_t s = 0; s < sets.size(); ++s) {
        SetRun& run = sets[s];
        if (!run.enabled)
            continue;
        std::int32_t limit = run.set.total.value_or(0);
        for (std::size_t k = 0; k < run.slots.size(); ++k) {
            const auto* dead = std::get_if<DeadSlot>(&run.slots[k]);
            if (dead == nullptr || !dead->respawn_at || *dead->respawn_at > tick)
                continue;
            // Checked for each slot because spawned grows inside this loop: with a total of 5 and
            // 4 placed, three due slots yield one new target.
            if (limit > 0 && run.spawned >= static_cast<std::uint64_t>(limit))
                continue;
            // A failed placement leaves the slot waiting; it is tried again at the next step.
            auto placement = place_target(run, seed, run.spawned);
            if (!placement)
                continue;
            // The count rises only once a placement has succeeded, so a failed attempt uses up no
            // serial and leaves no gap in the numbering.
            std::uint64_t serial = run.spawned++;
            run.slots[k] = LiveSlot { placement->cell, serial, placement->position, tick };
            events.push_back(SpawnedEvent { s, k, serial, placement->position, placement->cell });
        }
    }
    return events;
}

void arena::targets::TargetRun::set_enabled(std::size_t set_index, bool on, Tick tick)
{
    check_index(set_index, sets.size());
    SetRun& run = sets[set_index];
    // Repeating the current state changes nothing, so standing targets and pending respawn ticks
    // survive. Sets beyond the played limit stay off.
    if (run.enabled == on || set_index >= most_target_sets)
        return;
    run.enabled = on;
    for (auto& slot : run.slots) {
        if (std::holds_alternative<LiveSlot>(slot)) {
            // A target taken away here adds to neither hits nor missed, yet it still counts toward
            // the set's total. Its slot keeps the usual respawn delay, even if the set is switched
            // on again sooner.
            slot = DeadSlot { respawn_tick(run, tick) };
            continue;
        }
        auto& dead = std::get<DeadSlot>(slot);
        // A slot that already has a respawn tick keeps it; one that was waiting for the switch
        // becomes due now.
        if (!dead.respawn_at && on)
            dead.respawn_at = tick;
    }
}

bool arena::targets::TargetRun::finished() const
{
    // An arena without target sets counts as finished from the start.
    return std::all_of(sets.begin(), sets.end(), run_out);
}

std::uint64_t arena::targets::TargetRun::win_hits() const
{
    std::uint64_t counted = 0;
    for (const auto& run : sets) {
        if (run.counted_by_win)
            counted += run.hits;
    }
    return counted;
}

bool arena::targets::TargetRun::win_sets_finished() const
{
    // Sets the win does not count are passed over, so they may still have targets standing when
    // this turns true.
    return std::all_of(sets.begin(), sets.end(), [](const SetRun& run) { return !run.counted_by_win || run_out(run); });
}
