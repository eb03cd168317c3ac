#pragma once
// What the views showing a bot's motion share: the variant shown per bot, the roll it follows, the parsed
// timelines and the end behaviours a Sidestep pair replaced.
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace editor::botview {

struct TimelineCache;

// The run a roll drew for one bot: while on, that bot's tracks are its motion with the randomness of this seed.
struct RollPreview {
    bool on = false;
    std::size_t bot = 0;
    std::uint64_t seed = 0; // 0 to 999,999
};

} // namespace editor::botview

namespace editor::views {

// The variant shown for a bot (bot id to variant id; a bot without an entry shows its first), the roll that a
// bot's shown motion follows, the bots' parsed timelines and sampled tracks (derived from the document only), and
// the end behaviour a Sidestep pair replaced, by bot id (none: the bot had none).
struct BotView {
    std::map<std::string, std::string> chosen_variants;
    botview::RollPreview roll_preview;
    mutable std::shared_ptr<botview::TimelineCache> timeline_cache;
    std::map<std::string, std::optional<base::json::Value>> saved_ends;
};

} // namespace editor::views
