/*
 * Both lookups first bring the name to one form, so " HEGrenade " becomes "weapon_hegrenade" and
 * then yields "he".
 */
#include "arena-format/weapons/item_names.h"

#include "arena-format/text/lower_case.h"
#include "base/white_space.h"

#include <array>
#include <utility>

std::string arena::weapons::full_item_name(std::string_view name)
{
    // Trimming and lowering come before the prefix test, so "Weapon_AWP" is not given a second
    // prefix.
    std::string full = text::lower_case(base::trim_white_space(name));
    if (!full.starts_with("weapon_"))
        full.insert(0, "weapon_");
    return full;
}

std::optional<std::string_view> arena::weapons::grenade_kind(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kinds { {
        { "weapon_smokegrenade", "smoke" },
        { "weapon_flashbang", "flash" },
        { "weapon_hegrenade", "he" },
        { "weapon_molotov", "molotov" },
        { "weapon_incgrenade", "molotov" },
        { "weapon_decoy", "decoy" },
    } };
    // `full` dies with this call; the returned view is of a literal in the static table, so it
    // stays valid.
    std::string full = full_item_name(name);
    for (const auto& [item, kind] : kinds) {
        if (item == full)
            return kind;
    }
    return std::nullopt;
}
