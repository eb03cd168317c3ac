/*
 * Plain data for an arena's player, with Player holding the optional Spawn list and Loadout.
 * Optional members keep "not given" apart from a given zero, false or empty value, and the
 * defaulted comparisons honour that difference.
 */
#pragma once
// The player of an arena: where a run starts, the side, the equipment and the start values.
#include "arena-format/enums.h"
#include "arena-format/values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

struct Spawn {
    std::string id;
    std::optional<std::string> name;
    V3 pos;
    std::optional<double> yaw;
    std::optional<std::int32_t> seat;
    KeptMembers extra_members;
    // A NaN yaw makes a spawn unequal even to its own copy.
    bool operator==(const Spawn&) const = default;
};

struct Loadout {
    std::optional<std::string> primary;
    std::optional<std::string> secondary;
    std::optional<std::vector<std::string>> utility;
    std::optional<bool> locked;
    KeptMembers extra_members;
    bool operator==(const Loadout&) const = default;
};

struct Player {
    // An absent list and an empty one compare as different.
    std::optional<std::vector<Spawn>> spawns;
    std::optional<SpawnPick> spawn_pick;
    std::optional<Team> team;
    std::optional<Loadout> loadout;
    std::optional<std::int32_t> health;
    std::optional<Armor> armor;
    std::optional<Ammo> ammo;
    std::optional<Damage> damage;
    std::optional<bool> auto_bhop;
    std::optional<double> countdown;
    KeptMembers extra_members;
    bool operator==(const Player&) const = default;
};

} // namespace arena
