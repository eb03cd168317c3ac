/*
 * Maps a weapon item to its world model and a weapon class to its animation set, with
 * weapon_model_path copying the view that weapon_model finds into a string the caller owns.
 */
#include "cs2-render/pose/weapons.h"

namespace render {

namespace {
constexpr std::string_view ct_knife = "weapons/models/knife/knife_default_ct/weapon_knife_default_ct.vmdl";
} // namespace

std::optional<std::string> weapon_model_path(std::string_view item, std::string_view agent_model)
{
    const auto model = weapon_model(item, agent_model);
    return model ? std::optional<std::string>(*model) : std::nullopt;
}

std::optional<std::string_view> weapon_model(std::string_view item, std::string_view agent_model)
{
    const Weapon* w = find_weapon(item);
    if (!w)
        return std::nullopt;
    // Only the plain knife depends on the agent: "agents/models/ctm_sas/ctm_sas.vmdl" contains
    // "/ctm_" and gets ct_knife.
    if (item == "weapon_knife" && agent_model.find("/ctm_") != std::string_view::npos)
        return ct_knife;
    return w->model;
}

std::string_view weapon_set_name(WeaponClass weapon_class)
{
    switch (weapon_class) {
    case WeaponClass::Rifle:
        return "rifle";
    case WeaponClass::Pistol:
        return "pistol";
    case WeaponClass::Knife:
        return "knife";
    }
    // Reached only by values outside the enumerators.
    return "rifle";
}

} // namespace render
