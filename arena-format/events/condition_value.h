#pragma once
// The values an event condition compares, named by text.
#include <optional>
#include <string>
#include <string_view>

namespace arena::events {

enum class ConditionQuantity { time, hits, kills, score, deaths, health, bots_out, bots_left, headshots, counter };

struct ConditionValue {
    ConditionQuantity quantity = ConditionQuantity::time;
    // The counter's name, for ConditionQuantity::counter.
    std::string counter;
};

// The value named by `name`: "time", "hits", "kills", "score", "deaths", "health", "botsOut", "botsLeft",
// "headshots", or "counter." followed by at least one character; none for any other text.
std::optional<ConditionValue> condition_value(std::string_view name);

} // namespace arena::events
