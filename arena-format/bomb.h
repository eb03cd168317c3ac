#pragma once
// The arena's bomb: a C4 on a bomb site that a bot plants or that lies there from the start, for the player to
// defuse.
#include "arena-format/enums.h"
#include "arena-format/values.h"

#include <optional>
#include <string>

namespace arena {

struct Bomb {
    std::optional<std::string> name;
    BombSite site = BombSite::A;
    V3 at;
    // The Id of the bot that plants it.
    std::optional<std::string> planter;
    // Seconds after go-live at which the bomb comes into play.
    std::optional<double> plant_at;
    // Seconds from PlantAt to the explosion.
    std::optional<double> timer;
    std::optional<BombKit> kit;
    KeptMembers extra_members;
    bool operator==(const Bomb&) const = default;
};

} // namespace arena
