/*
 * Turns text into a statistic by trying a table of exact names first and the counter prefix
 * second; the condition overload only forwards its value.
 */
#include "arena-format/events/stat_ref.h"

#include <array>
#include <utility>

std::optional<arena::events::StatRef> arena::events::parse_stat(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, Stat>, 9> names { {
        { "time", Stat::time },
        { "hits", Stat::hits },
        { "kills", Stat::kills },
        { "score", Stat::score },
        { "deaths", Stat::deaths },
        { "health", Stat::health },
        { "botsOut", Stat::bots_out },
        { "botsLeft", Stat::bots_left },
        { "headshots", Stat::headshots },
    } };
    for (const auto& [name, stat] : names) {
        if (text == name)
            return StatRef { .stat = stat, .counter = {} };
    }
    constexpr std::string_view counter = "counter.";
    // The strict size test turns away a bare "counter." with nothing after it: "counter.a" has 9
    // characters against the prefix's 8 and gives the counter "a".
    if (text.size() > counter.size() && text.starts_with(counter))
        return StatRef { .stat = Stat::counter, .counter = std::string(text.substr(counter.size())) };
    return std::nullopt;
}

std::optional<arena::events::StatRef> arena::events::stat(const Condition& condition)
{
    return parse_stat(condition.value);
}
