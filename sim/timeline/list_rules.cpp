#include "sim/timeline/list_rules.h"

#include "sim/timeline/editing.h"

namespace sim::timeline {

std::vector<std::uint8_t> shown_rows(std::span<const std::uint8_t> kinds, const BotTimeline& timeline, bool every_row)
{
    std::vector<std::uint8_t> shown;
    for (std::uint8_t kind : kinds)
        if (kind <= 5 || every_row || !key_times(timeline, kind).empty())
            shown.push_back(kind);
    return shown;
}

} // namespace sim::timeline
