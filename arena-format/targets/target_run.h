#pragma once
// The targets of one run of an arena, tick by tick (64 ticks a second): where each new target is placed (a random
// free grid cell or a random point of a zone, reproducible from the run's seed), how it slides, which shot hits it,
// when it runs out and when its place is filled again.
#include "arena-format/places.h"
#include "arena-format/tick.h"
#include "arena-format/targets/target_set.h"
#include "arena-format/values.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace arena {
struct Arena;
}

namespace arena::targets {

// A tick is the moment tick / 64 seconds after the start of the run.
using Tick = arena::Tick;

struct LiveSlot {
    // The grid cell the target occupies; present exactly for grid-placed targets.
    std::optional<std::uint64_t> cell;
    // The set's count of placed targets when this one was placed: 0 for the set's first target.
    std::uint64_t serial = 0;
    V3 position;
    Tick born = 0;
    bool operator==(const LiveSlot&) const = default;
};

struct DeadSlot {
    // From this tick on the slot may be filled; without it the slot waits until its set is switched on.
    std::optional<Tick> respawn_at;
    bool operator==(const DeadSlot&) const = default;
};

using Slot = std::variant<LiveSlot, DeadSlot>;

struct SetRun {
    TargetSet set;
    // The first zone of the arena whose Id is the set's Zone.
    std::optional<Zone> zone;
    std::vector<Slot> slots;
    // Targets placed so far, which is also the serial of the next one.
    std::uint64_t spawned = 0;
    bool enabled = true;
    // Some event row of the arena enables this set, so a disabled set may still place targets later.
    bool enabled_by_event = false;
    // A TargetsHit win counts this set: the win names it, or names no set at all and so counts every one.
    bool counted_by_win = true;
    // Targets of this set hit so far.
    std::uint64_t hits = 0;
};

struct Shot {
    V3 origin;
    // Of length 1.
    V3 direction;
    // The greatest distance at which the shot hits.
    double reach = 0;
};

struct SpawnedEvent {
    std::size_t set_index = 0;
    std::size_t slot_index = 0;
    std::uint64_t serial = 0;
    V3 position;
    std::optional<std::uint64_t> cell;
    bool operator==(const SpawnedEvent&) const = default;
};

struct HitEvent {
    std::size_t set_index = 0;
    std::size_t slot_index = 0;
    std::uint64_t serial = 0;
    // The position of the shot in the step's shot list.
    std::size_t shot_index = 0;
    // Along the shot, to the target's sphere.
    double distance = 0;
    bool operator==(const HitEvent&) const = default;
};

struct ExpiredEvent {
    std::size_t set_index = 0;
    std::size_t slot_index = 0;
    std::uint64_t serial = 0;
    bool operator==(const ExpiredEvent&) const = default;
};

using TargetEvent = std::variant<SpawnedEvent, HitEvent, ExpiredEvent>;

struct TargetRun {
    // One per target set of the arena, in document order; copies, so the arena may go away.
    std::vector<SetRun> sets;
    std::uint64_t seed = 0;
    // Targets hit and targets that ran out, all sets together.
    std::uint64_t hits = 0;
    std::uint64_t missed = 0;

    // Every enabled set's slots are free from tick 0; a disabled set's slots wait for set_enabled.
    TargetRun(const Arena& arena, std::uint64_t seed);

    // Advances the run to `tick` (ticks never go backwards): the shots hit, then lifetimes run out, then free slots
    // are filled. The events come in that order: hits, expiries, spawns.
    std::vector<TargetEvent> step(Tick tick, std::span<const Shot> shots);

    // Where the standing target `slot` of set `set_index` is at `tick`, with its back-and-forth slide.
    V3 live_position(std::size_t set_index, const LiveSlot& slot, Tick tick) const;

    // Switches a set on or off at `tick`. Switching off takes its standing targets away at once (no event);
    // switching on lets its empty slots fill from the next step.
    void set_enabled(std::size_t set_index, bool on, Tick tick);

    // No target stands and no set can place one any more.
    bool finished() const;
    // Targets hit in the sets a TargetsHit win counts.
    std::uint64_t win_hits() const;
    // No target of the sets a TargetsHit win counts stands, and none of them can place one any more.
    bool win_sets_finished() const;
};

struct Placement {
    V3 position;
    std::optional<std::uint64_t> cell;
    bool operator==(const Placement&) const = default;
};

// Where target number `serial` of `set` goes: a random free cell of its grid, else a random point of its zone.
// Nothing when the grid has no free cell, or the set has neither a grid nor a usable zone.
std::optional<Placement> place_target(const SetRun& set, std::uint64_t seed, std::uint64_t serial);

// A random point of `zone`, `low` to `high` above its floor, from three draws of the random stream `stream`.
// Nothing when a cylinder lacks Center or Radius, or a box lacks Min or Max.
std::optional<V3> zone_point(const Zone& zone, double low, double high, std::uint64_t& stream);

} // namespace arena::targets
