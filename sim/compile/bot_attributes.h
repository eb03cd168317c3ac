#pragma once
// A bot's attributes read straight from its object in the arena's "Bots", with fixed defaults: its start, weapon,
// on-sight mode, side and agent model.
#include "arena-format/enums.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace sim::compile {

struct BotStart {
    std::string weapon;
    arena::V3 position;
    // Degrees.
    double yaw = 0;
    arena::OnSightMode on_sight = arena::OnSightMode::Fight;
    bool operator==(const BotStart&) const = default;
};

// The bot's start; none when its "Pos" does not read as a point.
std::optional<BotStart> bot_start(const base::json::Value& bot);
// "Weapon" when a non-empty string, else the "Weapon" of "Skill" when a non-empty string, else "weapon_ak47".
// Borrowed from the bot or static.
std::string_view bot_weapon(const base::json::Value& bot);
// The "OnSight" of the object "Engage" when it names a mode exactly; Fight otherwise.
arena::OnSightMode bot_on_sight(const base::json::Value& bot);
// "CT" when "Team" is exactly "CT", else "T".
std::string_view bot_team(const base::json::Value& bot);
// "Agent" when a non-empty string, else the default model of the bot's side.
std::string bot_agent_model(const base::json::Value& bot);

} // namespace sim::compile
