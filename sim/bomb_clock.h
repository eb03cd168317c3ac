#pragma once
// The bomb of a simulated run on the 1/64 s tick grid: when planting starts, when the plant completes and when the
// bomb explodes. The run keeps one BombRun and steps it once per tick; each step may record bomb events, which the
// run takes out and raises as arena events, and the explosion ends the run through the bomb's outcome.
#include "arena-format/bomb.h"
#include "arena-format/enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class BombPhase : std::uint8_t {
    waiting = 0,
    planting = 1,
    planted = 2,
    // Set by the defuse, which the clock does not run; a bomb being defused can still explode.
    defusing = 3,
    defused = 4,
    exploded = 5,
};

// In the order of the last five event kinds: an entry of kind k is raised as the event kind 25 + k.
enum class BombEventKind : std::uint16_t { BombPlanted, DefuseStarted, DefuseAborted, Defused, Exploded };

// The arena event a bomb event is raised as.
arena::EventKind event_kind(BombEventKind kind);

struct BombEvent {
    // Seconds into the run, on the tick grid.
    double time = 0;
    BombEventKind kind = BombEventKind::BombPlanted;
    bool operator==(const BombEvent&) const = default;
};

// How the bomb ended the run.
struct BombOutcome {
    std::string rule;
    std::string text;
    double time = 0;
    bool failed = false;
    bool operator==(const BombOutcome&) const = default;
};

struct BombRun {
    // A copy of the arena's bomb; the clock reads PlantAt, Timer and Planter.
    arena::Bomb bomb;
    BombPhase phase = BombPhase::waiting;
    bool planted = false;
    // When the plant completed; a multiple of 1/64 s.
    double plant_time = 0;
    // Kept for the defuse; the explosion clears it.
    std::optional<double> pending_time;
    // Bomb events not yet taken by the run.
    std::vector<BombEvent> events;
    // Set once, when the bomb explodes; from then on the clock stands still.
    std::optional<BombOutcome> outcome;
};

// Advances the bomb to `now`, the run's time in seconds (elapsed ticks x 1/64). Planting starts at the tick of
// PlantAt (tick 0 without it) and takes 3.3 s taken up to the tick grid when a bot plants, no time otherwise; the
// plant completing records BombPlanted. The bomb explodes at Timer (40 s by default) after PlantAt, but never
// earlier than 10 s after the plant completed; the explosion records Exploded and sets the outcome "Exploded",
// "The bomb exploded", failed. A step at a time between two ticks counts as the later tick.
void step_bomb(BombRun& run, double now);

} // namespace sim
