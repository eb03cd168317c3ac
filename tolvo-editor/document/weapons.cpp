/*
 * Holds one constant table of weapons and answers every lookup and weapon list from it. The
 * choosable weapons are a prefix of that table, so row order is part of the behaviour: it decides
 * both what the menus offer and in which order. The menu builders turn rows into owned strings and
 * mark the current choice, with an empty value standing for no item. The utility menu is the
 * exception, as it reads the separate grenade list in the header.
 */
#include "tolvo-editor/document/weapons.h"

namespace editor::weapons {

namespace {

using enum WeaponSlot;

// The first 22 rows, down to the knife, are the ones choosable() returns, so a row inserted among
// them pushes the knife out of the menus. A new weapon that should not be offered belongs after
// the knife. The size 43 must follow the number of rows: too many rows do not compile, but too few
// leave blank entries at the end, and find_weapon would then match an empty id.
constexpr std::array<WeaponEntry, 43> table { {
    { "weapon_ak47", "AK-47", "weapons/models/ak47/weapon_rif_ak47.vmdl", Primary },
    { "weapon_m4a1_silencer", "M4A1-S", "weapons/models/m4a1_silencer/weapon_rif_m4a1_silencer.vmdl", Primary },
    { "weapon_m4a1", "M4A4", "weapons/models/m4a4/weapon_rif_m4a4.vmdl", Primary },
    { "weapon_awp", "AWP", "weapons/models/awp/weapon_snip_awp.vmdl", Primary },
    { "weapon_ssg08", "SSG 08", "weapons/models/ssg08/weapon_snip_ssg08.vmdl", Primary },
    { "weapon_galilar", "Galil AR", "weapons/models/galilar/weapon_rif_galilar.vmdl", Primary },
    { "weapon_famas", "FAMAS", "weapons/models/famas/weapon_rif_famas.vmdl", Primary },
    { "weapon_aug", "AUG", "weapons/models/aug/weapon_rif_aug.vmdl", Primary },
    { "weapon_sg556", "SG 553", "weapons/models/sg556/weapon_rif_sg556.vmdl", Primary },
    { "weapon_mp9", "MP9", "weapons/models/mp9/weapon_smg_mp9.vmdl", Primary },
    { "weapon_mac10", "MAC-10", "weapons/models/mac10/weapon_smg_mac10.vmdl", Primary },
    { "weapon_ump45", "UMP-45", "weapons/models/ump45/weapon_smg_ump45.vmdl", Primary },
    { "weapon_p90", "P90", "weapons/models/p90/weapon_smg_p90.vmdl", Primary },
    { "weapon_mp7", "MP7", "weapons/models/mp7/weapon_smg_mp7.vmdl", Primary },
    { "weapon_deagle", "Desert Eagle", "weapons/models/deagle/weapon_pist_deagle.vmdl", Pistol },
    { "weapon_usp_silencer", "USP-S", "weapons/models/usp_silencer/weapon_pist_usp_silencer.vmdl", Pistol },
    { "weapon_glock", "Glock-18", "weapons/models/glock18/weapon_pist_glock18.vmdl", Pistol },
    { "weapon_p250", "P250", "weapons/models/p250/weapon_pist_p250.vmdl", Pistol },
    { "weapon_tec9", "Tec-9", "weapons/models/tec9/weapon_pist_tec9.vmdl", Pistol },
    { "weapon_fiveseven", "Five-SeveN", "weapons/models/fiveseven/weapon_pist_fiveseven.vmdl", Pistol },
    { "weapon_cz75a", "CZ75-Auto", "weapons/models/cz75a/weapon_pist_cz75a.vmdl", Pistol },
    { "weapon_knife", "Knife", "weapons/models/knife/knife_default_t/weapon_knife_default_t.vmdl", Other },
    { "weapon_hkp2000", "P2000", "weapons/models/hkp2000/weapon_pist_hkp2000.vmdl", Pistol },
    { "weapon_elite", "Dual Berettas", "weapons/models/elite/weapon_pist_elite.vmdl", Pistol },
    { "weapon_revolver", "R8 Revolver", "weapons/models/revolver/weapon_pist_revolver.vmdl", Pistol },
    { "weapon_taser", "Zeus x27", "weapons/models/taser/weapon_pist_taser.vmdl", Pistol },
    { "weapon_nova", "Nova", "weapons/models/nova/weapon_shot_nova.vmdl", Primary },
    { "weapon_xm1014", "XM1014", "weapons/models/xm1014/weapon_shot_xm1014.vmdl", Primary },
    { "weapon_mag7", "MAG-7", "weapons/models/mag7/weapon_shot_mag7.vmdl", Primary },
    { "weapon_sawedoff", "Sawed-Off", "weapons/models/sawedoff/weapon_shot_sawedoff.vmdl", Primary },
    { "weapon_m249", "M249", "weapons/models/m249/weapon_mach_m249.vmdl", Primary },
    { "weapon_negev", "Negev", "weapons/models/negev/weapon_mach_negev.vmdl", Primary },
    { "weapon_scar20", "SCAR-20", "weapons/models/scar20/weapon_snip_scar20.vmdl", Primary },
    { "weapon_g3sg1", "G3SG1", "weapons/models/g3sg1/weapon_snip_g3sg1.vmdl", Primary },
    { "weapon_mp5sd", "MP5-SD", "weapons/models/mp5sd/weapon_smg_mp5sd.vmdl", Primary },
    { "weapon_bizon", "PP-Bizon", "weapons/models/bizon/weapon_smg_bizon.vmdl", Primary },
    { "weapon_c4", "C4", "weapons/models/c4/weapon_c4.vmdl", Other },
    { "weapon_smokegrenade", "Smoke", "weapons/models/grenade/smokegrenade/weapon_smokegrenade.vmdl", Other },
    { "weapon_flashbang", "Flashbang", "weapons/models/grenade/flashbang/weapon_flashbang.vmdl", Other },
    { "weapon_hegrenade", "HE grenade", "weapons/models/grenade/hegrenade/weapon_hegrenade.vmdl", Other },
    { "weapon_molotov", "Molotov", "weapons/models/grenade/molotov/weapon_molotov.vmdl", Other },
    { "weapon_incgrenade", "Incendiary", "weapons/models/grenade/incendiary/weapon_incendiarygrenade.vmdl", Other },
    { "weapon_decoy", "Decoy", "weapons/models/grenade/decoy/weapon_decoy.vmdl", Other },
} };

// Filter 0 tests for "not a pistol" rather than for Primary, so the knife, whose slot is Other, is
// listed with the rifles. Of the 22 choosable rows, 0 keeps 15 and 1 keeps 7. Any value from 2 up
// keeps them all.
bool passes(const WeaponEntry& entry, std::uint8_t filter)
{
    switch (filter) {
    case 0:
        return entry.slot != Pistol;
    case 1:
        return entry.slot == Pistol;
    default:
        return true;
    }
}

} // namespace

std::span<const WeaponEntry> catalogue()
{
    // The span and the views inside it point at static data, so they stay valid for the whole run.
    return table;
}

std::span<const WeaponEntry> choosable()
{
    // A count, not a search: it relies on the table's order and would need changing together with
    // it.
    return std::span(table).first(22);
}

// The pointer leads into the static table, so the caller must not free it. Upper and lower case
// count as different.
const WeaponEntry* find_weapon(std::string_view id)
{
    for (const auto& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

std::string display_name(std::string_view item)
{
    if (const WeaponEntry* weapon = find_weapon(item))
        return std::string(weapon->name);
    // Falling back to the raw item keeps an unknown weapon visible in the interface instead of
    // showing a blank.
    return std::string(item);
}

std::vector<ChoiceItem> weapon_picker_items(std::string_view current, std::string_view empty_label, std::uint8_t filter)
{
    std::vector<ChoiceItem> out;
    // This row comes first whatever the filter, so the list is never empty.
    out.push_back({ "", std::string(empty_label), current.empty() });
    // A current weapon that the filter hides gets no row and nothing is highlighted:
    // "weapon_glock" with filter 0 selects no entry.
    for (const auto& entry : choosable())
        if (passes(entry, filter))
            out.push_back({ std::string(entry.id), std::string(entry.name), entry.id == current });
    return out;
}

std::optional<std::string> weapon_picker_pick(std::string_view current, const ChoiceItem& picked)
{
    // No value means "leave things alone", which callers must tell apart from an empty text,
    // meaning "clear the weapon". Picking the empty row while current is already empty therefore
    // returns no value.
    if (picked.value == current)
        return std::nullopt;
    return picked.value;
}

std::vector<ChoiceItem> bot_weapon_items(const std::optional<std::string>& current)
{
    std::vector<ChoiceItem> out;
    // Here only an absent optional selects the first row; an optional holding an empty text
    // highlights nothing. The hover text is a view, so it has to outlive the item, as this literal
    // does.
    out.push_back({ "", "Arena's weapon", !current, "Whatever the arena gives its bots (AK-47 unless it says otherwise)" });
    // The optional is tested before it is read, because dereferencing an empty one is undefined.
    for (const auto& entry : choosable())
        out.push_back({ std::string(entry.id), std::string(entry.name), current && *current == entry.id });
    return out;
}

std::vector<ChoiceItem> bot_utility_items(const std::optional<std::string>& current)
{
    std::vector<ChoiceItem> out;
    out.push_back({ "", "None", !current });
    // Other items of the Other slot, such as the bomb, never appear here, and a current value
    // outside the six leaves every row unselected.
    for (const auto& grenade : grenades)
        out.push_back({ std::string(grenade.id), std::string(grenade.name), current && *current == grenade.id });
    return out;
}

} // namespace editor::weapons
