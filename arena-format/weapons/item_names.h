#pragma once
// Weapon item names as the game knows them ("weapon_smokegrenade") and the grenade kinds that zeduva marks and the
// zeduva pages show.
#include <optional>
#include <string>
#include <string_view>

namespace arena::weapons {

// `name` trimmed of white space, lower-cased, with "weapon_" put in front unless it already starts so: "AK47"
// gives "weapon_ak47". Any text gives a name; whether the game has such an item is for the caller to check.
std::string full_item_name(std::string_view name);

// The grenade kind of a weapon name, taken as its full item name: "smoke", "flash", "he", "molotov" (for both the
// Molotov and the incendiary grenade) or "decoy"; none for a name that is no grenade.
std::optional<std::string_view> grenade_kind(std::string_view name);

} // namespace arena::weapons
