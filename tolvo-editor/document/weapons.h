#pragma once
// The weapons and grenades the editor knows, with the display names and game models that the pickers, the bot
// panel and the view use, and the content of the weapon pickers' lists.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::weapons {

enum class WeaponSlot : std::uint8_t { Primary = 0, Pistol = 1, Other = 2 }; // Other: knife, bomb, grenades

struct WeaponEntry {
    std::string_view id; // the game's item class name, stored in the arena
    std::string_view name;
    std::string_view model; // the world model's resource path
    WeaponSlot slot;
};

// All 43 weapons: the 22 choosable ones, then the rest of the game's weapons, bomb and grenades.
std::span<const WeaponEntry> catalogue();
// The 22 weapons that the bot, arena settings and target panels offer.
std::span<const WeaponEntry> choosable();
// The entry of an item name (exact); none for another text.
const WeaponEntry* find_weapon(std::string_view id);
// The display name of a weapon or grenade item; the item itself for one the editor doesn't know.
std::string display_name(std::string_view item);

struct Grenade {
    std::string_view id;
    std::string_view name;
};
inline constexpr std::array<Grenade, 6> grenades { {
    { "weapon_smokegrenade", "Smoke" },
    { "weapon_flashbang", "Flashbang" },
    { "weapon_hegrenade", "HE grenade" },
    { "weapon_molotov", "Molotov" },
    { "weapon_incgrenade", "Incendiary" },
    { "weapon_decoy", "Decoy" },
} };

// One entry of a choice list: the value it stands for (empty for "no item"), its text, whether it is highlighted.
struct ChoiceItem {
    std::string value;
    std::string label;
    bool selected = false;
    std::string_view hover{}; // empty: no hover text
};

// Which choosable weapons a picker lists: 0 every one that is not a pistol, 1 the pistols, 2 all.
std::vector<ChoiceItem> weapon_picker_items(std::string_view current, std::string_view empty_label, std::uint8_t filter);
// What picking an entry of the weapon picker does: none when it is the entry already chosen; else the new value,
// where an empty text is the marker for no weapon.
std::optional<std::string> weapon_picker_pick(std::string_view current, const ChoiceItem& picked);

// The bot panel's "Weapon" menu: "Arena's weapon" (the bot has no own weapon), then the 22 weapons.
std::vector<ChoiceItem> bot_weapon_items(const std::optional<std::string>& current);
// The bot panel's "Utility" menu: "None", then the six grenades.
std::vector<ChoiceItem> bot_utility_items(const std::optional<std::string>& current);

} // namespace editor::weapons
