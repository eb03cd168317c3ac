#pragma once
// The simulation's clock: 64 ticks a second. Every timed thing of a run (the bomb, targets, events) falls on this
// grid, so the same seconds give the same tick wherever they are converted.
#include "arena-format/saturate.h"

#include <cmath>
#include <cstdint>

namespace arena {

using Tick = std::int64_t;

inline constexpr double ticks_per_second = 64;
inline constexpr double seconds_per_tick = 0.015625;

// The first tick at or after `seconds`, saturated (NaN gives 0). The small allowance keeps a time that lies on a
// tick, such as 3.3 s after rounding, from moving to the next tick through floating-point error.
inline Tick tick_of(double seconds)
{
    return saturate_to_i64(std::ceil(ticks_per_second * seconds - 1e-9));
}

// The time of `tick` in seconds.
inline double time_of(Tick tick)
{
    return static_cast<double>(tick) * seconds_per_tick;
}

} // namespace arena
