#pragma once
// Any bot variant, whichever motion source it carries, as one playable recording for the editor's preview: a recipe
// compiled and simulated (with the bot's roll when asked for), keys sampled, a recording replayed. And a variant
// compiled once for both of its uses, the arena format's motion and that recording.
#include "sim/compile/results.h"
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/recording.h"

#include "base/json/value.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim::compile {

// None when the variant has nothing to play.
std::optional<timeline::Recording> compile_variant_track(const base::json::Value& bot,
    const base::json::Value& variant, const timeline::BotTimeline* timeline, const HullWorld* world, bool randomize,
    std::uint64_t seed);

// A variant compiled for both of its uses: `motion` is what compile_bot_motion gives, `keys` the parsed keys of a
// keyed variant that read, and for a keyed variant `track` is already what compile_variant_track gives without a
// roll: its keys are followed over the world once for both (`track_made`). A recipe's or a recording's track is
// made on demand by variant_track_of.
struct VariantCompile {
    base::Result<CompiledMotion, std::string> motion = base::unexpected(std::string());
    std::optional<timeline::BotTimeline> keys;
    bool track_made = false;
    std::optional<timeline::Recording> track;
};
VariantCompile compile_variant(const base::json::Value& bot, const base::json::Value& variant, const HullWorld* world);
// The track of a compiled variant without a roll, as compile_variant_track gives it: the one compile_variant made,
// a recipe's motion played, a recording replayed.
std::optional<timeline::Recording> variant_track_of(const VariantCompile& compiled, const base::json::Value& bot,
    const base::json::Value& variant, const HullWorld* world);

} // namespace sim::compile
