#pragma once
// What the zone and wall detection of a tick found for the player's feet.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sim::pacing {

enum class HitWhat : std::uint8_t { Entered, Left, Crossed };

struct ZoneHit {
    // The zone's or the wall's Id.
    std::string id;
    // Its position in the arena's list.
    std::size_t index = 0;
    std::array<float, 3> position{};
    HitWhat what = HitWhat::Entered;
    bool operator==(const ZoneHit&) const = default;
};

} // namespace sim::pacing
