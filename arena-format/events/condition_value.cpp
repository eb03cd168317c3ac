/*
 * Turns a quantity's text name into an enum value by an exact, case-sensitive search of a fixed
 * table, and falls back to the counter prefix when no row matches. A counter's name is copied into
 * the result, so the result does not depend on the caller's text.
 */
#include "arena-format/events/condition_value.h"

#include <array>
#include <utility>

std::optional<arena::events::ConditionValue> arena::events::condition_value(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, ConditionQuantity>, 9> names { {
        { "time", ConditionQuantity::time },
        { "hits", ConditionQuantity::hits },
        { "kills", ConditionQuantity::kills },
        { "score", ConditionQuantity::score },
        { "deaths", ConditionQuantity::deaths },
        { "health", ConditionQuantity::health },
        { "botsOut", ConditionQuantity::bots_out },
        { "botsLeft", ConditionQuantity::bots_left },
        { "headshots", ConditionQuantity::headshots },
    } };
    for (const auto& [text, quantity] : names) {
        if (name == text)
            return ConditionValue { .quantity = quantity, .counter = {} };
    }
    constexpr std::string_view counter = "counter.";
    // The strict size test refuses a bare "counter.", while "counter.doors" gives the name
    // "doors".
    if (name.size() > counter.size() && name.starts_with(counter))
        return ConditionValue { .quantity = ConditionQuantity::counter,
            .counter = std::string(name.substr(counter.size())) };
    return std::nullopt;
}
