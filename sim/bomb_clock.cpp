#include "sim/bomb_clock.h"

#include "arena-format/tick.h"

#include <cmath>

namespace {

using sim::BombPhase;

// Seconds a bot takes to plant, before the plant end is taken up to the tick grid (212 ticks).
constexpr double planting_seconds = 3.3;
constexpr double default_timer = 40;
// The bomb never explodes sooner than this after the plant completed.
constexpr double shortest_fuse = 10;

} // namespace

arena::EventKind sim::event_kind(BombEventKind kind)
{
    return static_cast<arena::EventKind>(static_cast<int>(arena::EventKind::BombPlanted) + static_cast<int>(kind));
}

void sim::step_bomb(BombRun& run, double now)
{
    if (run.outcome)
        return;
    arena::Tick n = arena::tick_of(now);
    const arena::Bomb& bomb = run.bomb;
    if (run.phase == BombPhase::waiting) {
        arena::Tick start = bomb.plant_at ? arena::tick_of(*bomb.plant_at) : 0;
        if (n >= start)
            run.phase = BombPhase::planting;
    }
    if (run.phase == BombPhase::planting) {
        double plant_end = (bomb.planter ? planting_seconds : 0) + bomb.plant_at.value_or(-0.0);
        double end = arena::time_of(arena::tick_of(plant_end));
        if (n >= arena::tick_of(end)) {
            run.phase = BombPhase::planted;
            run.planted = true;
            run.plant_time = end;
            run.events.push_back({ end, BombEventKind::BombPlanted });
        }
    }
    if (!run.planted || (run.phase != BombPhase::planted && run.phase != BombPhase::defusing))
        return;
    // fmax takes the other side when one is NaN, so a plant time that is not a number leaves Timer + PlantAt.
    double explosion
        = std::fmax(bomb.timer.value_or(default_timer) + bomb.plant_at.value_or(0), run.plant_time + shortest_fuse);
    arena::Tick m = arena::tick_of(explosion);
    if (n < m)
        return;
    run.phase = BombPhase::exploded;
    run.pending_time.reset();
    run.events.push_back({ arena::time_of(m), BombEventKind::Exploded });
    run.outcome = BombOutcome { .rule = "Exploded", .text = "The bomb exploded", .time = arena::time_of(m), .failed = true };
}
