/*
 * Holds one constant table of weapon rows and answers lookups by scanning it from the top. Display
 * names are resolved through the same lookup, so the two cannot disagree about which items are
 * known. Nothing here normalises its input: "AK47" finds no row, while the form that
 * full_item_name makes of it, "weapon_ak47", does. The table is never changed, so pointers to its
 * rows stay good for the whole run.
 */
#include "arena-format/weapons/weapon_table.h"

namespace {
// One-letter names keep each row of the table on one line; the unnamed namespace keeps them out of
// other sources.
constexpr arena::weapons::WeaponClass R = arena::weapons::WeaponClass::Rifle;
constexpr arena::weapons::WeaponClass P = arena::weapons::WeaponClass::Pistol;
constexpr arena::weapons::WeaponClass K = arena::weapons::WeaponClass::Knife;
} // namespace

// The class is coarser than the kind of weapon: submachine guns, shotguns, machine guns and sniper
// rifles are all R, the taser is P, and the C4 and the grenades share K with the knife. Model
// paths are written out because they don't follow from the item name: "weapon_m4a1" lies under
// "m4a4" and "weapon_glock" under "glock18". A new row needs WEAPON_COUNT raised with it. A count
// larger than the number of rows would compile and leave rows with an empty item name at the end,
// which a search for "" would then find.
const std::array<arena::weapons::Weapon, arena::weapons::WEAPON_COUNT> arena::weapons::WEAPONS{{
    {"weapon_ak47", "AK-47", "weapons/models/ak47/weapon_rif_ak47.vmdl", R},
    {"weapon_m4a1_silencer", "M4A1-S", "weapons/models/m4a1_silencer/weapon_rif_m4a1_silencer.vmdl", R},
    {"weapon_m4a1", "M4A4", "weapons/models/m4a4/weapon_rif_m4a4.vmdl", R},
    {"weapon_awp", "AWP", "weapons/models/awp/weapon_snip_awp.vmdl", R},
    {"weapon_ssg08", "SSG 08", "weapons/models/ssg08/weapon_snip_ssg08.vmdl", R},
    {"weapon_galilar", "Galil AR", "weapons/models/galilar/weapon_rif_galilar.vmdl", R},
    {"weapon_famas", "FAMAS", "weapons/models/famas/weapon_rif_famas.vmdl", R},
    {"weapon_aug", "AUG", "weapons/models/aug/weapon_rif_aug.vmdl", R},
    {"weapon_sg556", "SG 553", "weapons/models/sg556/weapon_rif_sg556.vmdl", R},
    {"weapon_mp9", "MP9", "weapons/models/mp9/weapon_smg_mp9.vmdl", R},
    {"weapon_mac10", "MAC-10", "weapons/models/mac10/weapon_smg_mac10.vmdl", R},
    {"weapon_ump45", "UMP-45", "weapons/models/ump45/weapon_smg_ump45.vmdl", R},
    {"weapon_p90", "P90", "weapons/models/p90/weapon_smg_p90.vmdl", R},
    {"weapon_mp7", "MP7", "weapons/models/mp7/weapon_smg_mp7.vmdl", R},
    {"weapon_deagle", "Desert Eagle", "weapons/models/deagle/weapon_pist_deagle.vmdl", P},
    {"weapon_usp_silencer", "USP-S", "weapons/models/usp_silencer/weapon_pist_usp_silencer.vmdl", P},
    {"weapon_glock", "Glock-18", "weapons/models/glock18/weapon_pist_glock18.vmdl", P},
    {"weapon_p250", "P250", "weapons/models/p250/weapon_pist_p250.vmdl", P},
    {"weapon_tec9", "Tec-9", "weapons/models/tec9/weapon_pist_tec9.vmdl", P},
    {"weapon_fiveseven", "Five-SeveN", "weapons/models/fiveseven/weapon_pist_fiveseven.vmdl", P},
    {"weapon_cz75a", "CZ75-Auto", "weapons/models/cz75a/weapon_pist_cz75a.vmdl", P},
    {"weapon_knife", "Knife", "weapons/models/knife/knife_default_t/weapon_knife_default_t.vmdl", K},
    {"weapon_hkp2000", "P2000", "weapons/models/hkp2000/weapon_pist_hkp2000.vmdl", P},
    {"weapon_elite", "Dual Berettas", "weapons/models/elite/weapon_pist_elite.vmdl", P},
    {"weapon_revolver", "R8 Revolver", "weapons/models/revolver/weapon_pist_revolver.vmdl", P},
    {"weapon_taser", "Zeus x27", "weapons/models/taser/weapon_pist_taser.vmdl", P},
    {"weapon_nova", "Nova", "weapons/models/nova/weapon_shot_nova.vmdl", R},
    {"weapon_xm1014", "XM1014", "weapons/models/xm1014/weapon_shot_xm1014.vmdl", R},
    {"weapon_mag7", "MAG-7", "weapons/models/mag7/weapon_shot_mag7.vmdl", R},
    {"weapon_sawedoff", "Sawed-Off", "weapons/models/sawedoff/weapon_shot_sawedoff.vmdl", R},
    {"weapon_m249", "M249", "weapons/models/m249/weapon_mach_m249.vmdl", R},
    {"weapon_negev", "Negev", "weapons/models/negev/weapon_mach_negev.vmdl", R},
    {"weapon_scar20", "SCAR-20", "weapons/models/scar20/weapon_snip_scar20.vmdl", R},
    {"weapon_g3sg1", "G3SG1", "weapons/models/g3sg1/weapon_snip_g3sg1.vmdl", R},
    {"weapon_mp5sd", "MP5-SD", "weapons/models/mp5sd/weapon_smg_mp5sd.vmdl", R},
    {"weapon_bizon", "PP-Bizon", "weapons/models/bizon/weapon_smg_bizon.vmdl", R},
    {"weapon_c4", "C4", "weapons/models/c4/weapon_c4.vmdl", K},
    {"weapon_smokegrenade", "Smoke", "weapons/models/grenade/smokegrenade/weapon_smokegrenade.vmdl", K},
    {"weapon_flashbang", "Flashbang", "weapons/models/grenade/flashbang/weapon_flashbang.vmdl", K},
    {"weapon_hegrenade", "HE grenade", "weapons/models/grenade/hegrenade/weapon_hegrenade.vmdl", K},
    {"weapon_molotov", "Molotov", "weapons/models/grenade/molotov/weapon_molotov.vmdl", K},
    {"weapon_incgrenade", "Incendiary", "weapons/models/grenade/incendiary/weapon_incendiarygrenade.vmdl", K},
    {"weapon_decoy", "Decoy", "weapons/models/grenade/decoy/weapon_decoy.vmdl", K},
}};

const arena::weapons::Weapon* arena::weapons::find_weapon(std::string_view item)
{
    // The loop variable has to be a reference: the address handed out is that of the table's own
    // row, not of a copy that ends with the loop.
    for (const Weapon& w : WEAPONS)
        if (w.item == item)
            return &w;
    return nullptr;
}

std::string arena::weapons::weapon_display_name(std::string_view item)
{
    // The result is an owned string because the fallback is the caller's own text, which may not
    // live long. "weapon_sg556" gives "SG 553"; an unknown "weapon_x" comes back as it is.
    const Weapon* w = find_weapon(item);
    return std::string(w ? w->display : item);
}
