#pragma once
// The fixed knowledge of CS2 weapon items that the arena documents, recordings and the editor name
// ("weapon_ak47", "weapon_smokegrenade", ...): the name shown to the user, the world model a bot holds and the class
// that picks the bots' animation set. One table for every place that names a weapon: the renderer, the compile's
// messages and the editor's panels.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace arena::weapons {

enum class WeaponClass : std::uint8_t { Rifle = 0, Pistol = 1, Knife = 2 };

struct Weapon {
    std::string_view item;    // the game's item name
    std::string_view display; // the name shown to the user
    std::string_view model;   // the world model, without the compiled suffix
    WeaponClass weapon_class;
};

inline constexpr std::size_t WEAPON_COUNT = 43;
extern const std::array<Weapon, WEAPON_COUNT> WEAPONS;

// The row whose item name equals `item` byte for byte; none for any other text.
const Weapon* find_weapon(std::string_view item);
// The row's display name, or `item` itself when no row has it.
std::string weapon_display_name(std::string_view item);

} // namespace arena::weapons
