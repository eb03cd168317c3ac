#pragma once
// Any bot variant, whichever motion source it carries, as one playable recording for the editor's preview: a recipe
// compiled and simulated (with the bot's roll when asked for), keys sampled, a recording replayed.
#include "sim/compile/results.h"
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/recording.h"

#include "base/json/value.h"

#include <cstdint>
#include <optional>

namespace sim::compile {

// None when the variant has nothing to play.
std::optional<timeline::Recording> compile_variant_track(const base::json::Value& bot,
    const base::json::Value& variant, const timeline::BotTimeline* timeline, const HullWorld* world, bool randomize,
    std::uint64_t seed);

} // namespace sim::compile
