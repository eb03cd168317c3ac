#pragma once
// The renderer's use of the weapon table: the world model a bot holds and the animation set of a weapon's class.
// The table itself (item, display name, model, class) lies below, where the simulation's messages reach it too.
#include "arena-format/weapons/weapon_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace render {

using arena::weapons::find_weapon;
using arena::weapons::Weapon;
using arena::weapons::WEAPON_COUNT;
using arena::weapons::weapon_display_name;
using arena::weapons::WeaponClass;
using arena::weapons::WEAPONS;

// The world model a bot of `agent_model` holds: the counter-terrorist knife for "weapon_knife" when the agent's
// path contains "/ctm_", else the row's model; none for an item outside the table.
std::optional<std::string> weapon_model_path(std::string_view item, std::string_view agent_model);
// The same path as a view of the table's text.
std::optional<std::string_view> weapon_model(std::string_view item, std::string_view agent_model);
// The animation set of a class: "rifle", "pistol" or "knife".
std::string_view weapon_set_name(WeaponClass weapon_class);

} // namespace render
