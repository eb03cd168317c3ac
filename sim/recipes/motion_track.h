#pragma once
// A compiled motion played through the arena format's plan simulator from the bot's start, optionally with the bot's
// roll for the run, and resampled into a recording of 32 frames per second.
#include "sim/compile/bot_attributes.h"
#include "sim/compile/results.h"
#include "sim/plan/plan_track.h"
#include "sim/recipes/random.h"
#include "sim/timeline/recording.h"
#include "arena-format/motion.h"

#include <functional>
#include <optional>
#include <vector>

namespace sim::recipes {

using ThrowFilter = std::function<bool(const arena::Throw&)>;

// Keeps every throw.
bool keep_all(const arena::Throw&);

// Frames first..last (indices of a 32 fps track) from the simulated ticks: each the last tick at or before its time.
std::vector<timeline::RecordedFrame> resample_frames(
    const sim::plan::PlanTrack& track, std::size_t first, std::size_t last);

// Whether the motion's track starts with the settling wait: it has a StartExtra or starts crouched.
bool starts_settling(const arena::Motion& motion);

// The recording, or none when the plan simulator rejects the motion. `random` and `roll` are both given or neither.
std::optional<timeline::Recording> motion_track(const compile::BotStart& start, const arena::Motion& motion,
    const compile::HullWorld* world, BotRandom* random, const BotRoll* roll, const ThrowFilter& keep_throw);

} // namespace sim::recipes
