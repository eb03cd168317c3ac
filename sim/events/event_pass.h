#pragma once
// The drill start and the per-tick event pass: the start and timed rows, delayed actions, the tick's own events
// (targets, inputs, the world step, bot notices), draining the queue of raised events with its chain-depth limit,
// and the win and fail rules, in a fixed order that decides which row sees which event first.
#include "sim/events/tick_context.h"
#include "sim/pacing/pacing_state.h"
#include "sim/run/run_world.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace sim::events {

// Events deeper than this in a chain of rows raising each other are dropped.
inline constexpr std::uint32_t deepest_chain = 8;

// The start values of the event side: rows, counters, score, statistics, health and weapons from the arena's player,
// lists, queues and marks.
void reset_world(run::RunWorld& world, const arena::Arena& arena);
// Resets the world, starts the drill clock and the attempt at t and builds the targets.
void start_drill(run::RunWorld& world, pacing::PacingState& pacing, const arena::Arena& arena, std::uint64_t seed,
                 double t);

// The world step of a tick: events it raised (zone crossings, a death of the lethal-bots option).
using WorldStep = std::function<std::vector<Occurrence>(pacing::PacingState&)>;

// `motions` plays the variants the actions switch bots to; without it a switched bot stands.
void event_pass(run::RunWorld& world, pacing::PacingState& pacing, const arena::Arena& arena, std::uint64_t seed,
                double t, std::vector<Occurrence> inputs, const WorldStep& world_step,
                const pacing::MotionFactory* motions = nullptr);
void drain_raised_events(run::RunWorld& world, TickContext& context, pacing::PacingState& pacing);

} // namespace sim::events
