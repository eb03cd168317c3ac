#pragma once
// The statistics an event condition compares, named by text. The target statistics ("targetsHit",
// "targetsMissed") are named by the targets' own parser (arena-format/targets/target_set.h).
#include "arena-format/event_row.h"

#include <optional>
#include <string>
#include <string_view>

namespace arena::events {

enum class Stat { time, hits, kills, score, deaths, health, bots_out, bots_left, headshots, counter };

struct StatRef {
    Stat stat = Stat::time;
    // The counter's name, for Stat::counter.
    std::string counter;
    bool operator==(const StatRef&) const = default;
};

// The statistic named by `text`: "time", "hits", "kills", "score", "deaths", "health", "botsOut", "botsLeft",
// "headshots" (exactly, letter case included), or "counter." followed by at least one character, the rest of the
// text being the counter's name as written; none for any other text.
std::optional<StatRef> parse_stat(std::string_view text);

// The statistic the condition compares: parse_stat of its Value.
std::optional<StatRef> stat(const Condition& condition);

} // namespace arena::events
