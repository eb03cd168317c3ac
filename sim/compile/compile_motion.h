#pragma once
// One bot variant turned into the arena format's motion, from whichever source it carries (a recipe, keys or a
// recording), with the checks that report what cannot be played as it was authored.
#include "sim/compile/bot_attributes.h"
#include "sim/compile/results.h"
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/path.h"

#include "base/json/value.h"
#include "base/result.h"

#include <string>

namespace sim::compile {

// The variant's motion, or why the variant does not compile.
base::Result<CompiledMotion, std::string> compile_bot_motion(
    const base::json::Value& bot, const base::json::Value& variant, const HullWorld* world);

// No run covers more: at the fastest gait the planner's 300 s reach about 75,000 units.
inline constexpr int longest_path = 262144;

// Whether the straight lines from `start` through every position key are longer than `longest_path` (or not
// finite): the curve is sampled every few units along them, so a key far out would ask for billions of points.
bool path_too_long(const arena::V3& start, const timeline::BotTimeline& timeline);

// An untimed timeline's motion: moves over sampled path points, timed steps placed where the bot is at their time.
CompiledMotion compile_timeline(const BotStart& start, const timeline::BotTimeline& timeline, const HullWorld* world);
// The same over the timeline's path from the start with its schedule made already (build_path, then schedule).
CompiledMotion compile_timeline(
    const BotStart& start, const timeline::BotTimeline& timeline, const HullWorld* world, timeline::BotPath path);

} // namespace sim::compile
