#pragma once
// The renderer's fixed knowledge of CS2 weapon items: the name shown to the user, the world model a bot holds and
// the class that picks the bots' animation set.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace render {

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
// The world model a bot of `agent_model` holds: the counter-terrorist knife for "weapon_knife" when the agent's
// path contains "/ctm_", else the row's model; none for an item outside the table.
std::optional<std::string> weapon_model_path(std::string_view item, std::string_view agent_model);
// The same path as a view of the table's text.
std::optional<std::string_view> weapon_model(std::string_view item, std::string_view agent_model);
// The animation set of a class: "rifle", "pistol" or "knife".
std::string_view weapon_set_name(WeaponClass weapon_class);

} // namespace render
