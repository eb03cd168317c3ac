/*
 * Reads a bot's JSON object one attribute at a time and puts a fixed default in place of what is
 * absent or unusable; only a position that cannot be read leaves bot_start without a result.
 */
#include "sim/compile/bot_attributes.h"

#include "arena-format/json/access.h"

#include "arena-format/value/codec.h"
#include "arena-format/value/input.h"

std::optional<sim::compile::BotStart> sim::compile::bot_start(const base::json::Value& bot)
{
    auto position = arena::json::xyz_field(bot, "Pos");
    if (!position)
        return std::nullopt;
    // bot_weapon's view may point into the bot, so the start takes its own copy.
    return BotStart {
        .weapon = std::string(bot_weapon(bot)),
        .position = *position,
        .yaw = arena::json::number_field(bot, "Yaw").value_or(0),
        .on_sight = bot_on_sight(bot),
    };
}

std::string_view sim::compile::bot_weapon(const base::json::Value& bot)
{
    if (auto weapon = arena::json::str_field(bot, "Weapon"); !weapon.empty())
        return weapon;
    if (auto* skill = arena::json::field(bot, "Skill")) {
        if (auto weapon = arena::json::str_field(*skill, "Weapon"); !weapon.empty())
            return weapon;
    }
    return "weapon_ak47";
}

arena::OnSightMode sim::compile::bot_on_sight(const base::json::Value& bot)
{
    auto* engage = arena::json::field(bot, "Engage");
    // A missing "Engage" gives null here and so ends in Fight as well.
    auto* on_sight = engage ? arena::json::field(*engage, "OnSight") : nullptr;
    if (!on_sight)
        return arena::OnSightMode::Fight;
    auto mode = arena::value::Codec<arena::OnSightMode>::read(arena::value::Input(*on_sight));
    return mode ? *mode : arena::OnSightMode::Fight;
}

std::string_view sim::compile::bot_team(const base::json::Value& bot)
{
    // Returns a literal rather than the field's own text, so the view does not depend on the bot's
    // lifetime.
    return arena::json::str_field(bot, "Team") == "CT" ? "CT" : "T";
}

std::string sim::compile::bot_agent_model(const base::json::Value& bot)
{
    if (auto agent = arena::json::str_field(bot, "Agent"); !agent.empty())
        return std::string(agent);
    if (bot_team(bot) == "CT")
        return "agents/models/ctm_sas/ctm_sas.vmdl";
    return "agents/models/tm_phoenix/tm_phoenix.vmdl";
}
