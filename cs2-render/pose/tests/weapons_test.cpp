// The weapon table: exact lookups, display names, the counter-terrorist knife and the loose name comparison.
#include "cs2-render/pose/weapons.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// std::string_view compares text, so an item listed twice in the table would leave the set smaller
// than WEAPON_COUNT.
TEST(Weapons, TableHoldsEachItemOnce)
{
    std::set<std::string_view> items;
    for (const auto& w : render::WEAPONS)
        items.insert(w.item);
    EXPECT_EQ(items.size(), render::WEAPON_COUNT);
    EXPECT_EQ(render::find_weapon("weapon_m4a1")->display, "M4A4");
    // The class picks an animation set, not a shop category, which is why the taser counts as a
    // pistol, the bomb as a knife and the nova as a rifle.
    EXPECT_EQ(render::find_weapon("weapon_taser")->weapon_class, render::WeaponClass::Pistol);
    EXPECT_EQ(render::find_weapon("weapon_c4")->weapon_class, render::WeaponClass::Knife);
    EXPECT_EQ(render::find_weapon("weapon_nova")->weapon_class, render::WeaponClass::Rifle);
    EXPECT_EQ(render::find_weapon("weapon_incgrenade")->model,
              "weapons/models/grenade/incendiary/weapon_incendiarygrenade.vmdl");
    // Lookups compare case, so an upper-case item finds no row.
    EXPECT_EQ(render::find_weapon("WEAPON_AK47"), nullptr);
}

TEST(Weapons, DisplayNamesAndModels)
{
    EXPECT_EQ(render::weapon_display_name("weapon_sg556"), "SG 553");
    // An item outside the table is its own display name.
    EXPECT_EQ(render::weapon_display_name("weapon_healthshot"), "weapon_healthshot");
    EXPECT_EQ(render::weapon_model_path("weapon_knife", "agents/models/ctm_sas/ctm_sas.vmdl"),
              "weapons/models/knife/knife_default_ct/weapon_knife_default_ct.vmdl");
    EXPECT_EQ(render::weapon_model_path("weapon_knife", "agents/models/tm_phoenix/tm_phoenix.vmdl"),
              "weapons/models/knife/knife_default_t/weapon_knife_default_t.vmdl");
    EXPECT_EQ(render::weapon_model_path("weapon_ak47", "agents/models/ctm_sas/ctm_sas.vmdl"),
              "weapons/models/ak47/weapon_rif_ak47.vmdl");
    // The bayonet has no row in this table, and the counter-terrorist agent path does not turn it
    // into the default knife.
    EXPECT_EQ(render::weapon_model_path("weapon_bayonet", "agents/models/ctm_sas/ctm_sas.vmdl"), std::nullopt);
}

} // namespace
