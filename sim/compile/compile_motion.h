#pragma once
// One bot variant turned into the arena format's motion, from whichever source it carries (a recipe, keys or a
// recording), with the checks that report what cannot be played as it was authored.
#include "sim/compile/bot_attributes.h"
#include "sim/compile/results.h"
#include "sim/timeline/bot_timeline.h"

#include "base/json/value.h"
#include "base/result.h"

#include <string>

namespace sim::compile {

// The variant's motion, or why the variant does not compile.
base::Result<CompiledMotion, std::string> compile_bot_motion(
    const base::json::Value& bot, const base::json::Value& variant, const HullWorld* world);

// An untimed timeline's motion: moves over sampled path points, timed steps placed where the bot is at their time.
CompiledMotion compile_timeline(const BotStart& start, const timeline::BotTimeline& timeline, const HullWorld* world);

} // namespace sim::compile
