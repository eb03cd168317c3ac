#pragma once
// Which rows the timeline panel lists for a bot variant.
#include "sim/timeline/bot_timeline.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sim::timeline {

// Rows 0 to 5 always; a later row only when the timeline has keys of it, or when every row is asked for.
std::vector<std::uint8_t> shown_rows(std::span<const std::uint8_t> kinds, const BotTimeline& timeline, bool every_row);

} // namespace sim::timeline
