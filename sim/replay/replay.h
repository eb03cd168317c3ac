#pragma once
// A recorded variant previewed along the path its recorded inputs produce in the movement model, falling back to
// the recorded samples wherever the re-simulation has no tick.
#include "sim/compile/results.h"
#include "sim/timeline/recording.h"

#include "base/json/value.h"

#include <cstddef>
#include <optional>

namespace sim::replay {

// The simulated tick of recorded frame `frame` at `rate` frames a second, with ticks of `tick` seconds:
// round(frame / rate / tick), halves away from zero. Never negative; a quotient beyond the range gives the largest
// index and NaN gives 0.
std::size_t tick_of(double frame, double rate, double tick);

// None for a bot without a start, a variant that does not compile, or a motion without recorded inputs.
std::optional<timeline::Recording> replay_recording(
    const base::json::Value& bot, const base::json::Value& variant, const compile::HullWorld* world);

} // namespace sim::replay
