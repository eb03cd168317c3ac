#pragma once
// Which of a list of targets can be seen from at least one of a list of eye points through the map, and which one
// is seen first: the editor works it out each frame for the selected bot's places, seen from the arena's player
// spawns and path points.
#include "sim/bvh/bvh.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim::visibility {

using TargetKey = std::array<std::uint8_t, 8>;

struct Target {
    // The caller's name for the target, handed back for the first one seen.
    TargetKey key{};
    float x = 0;
    float y = 0;
    float z = 0;
    bool crouching = false;
    bool operator==(const Target&) const = default;
};

struct SeenTargets {
    std::optional<std::size_t> first;
    std::optional<TargetKey> first_key;
    std::vector<bool> seen;
    bool operator==(const SeenTargets&) const = default;
};

// A target is seen when the line from some eye point to its head (46 units above the feet crouching, 64 standing)
// is clear; no eye points see nothing.
SeenTargets seen_targets(const bvh::Bvh& bvh, std::span<const Target> targets, std::span<const bvh::Vec3> eyes);

} // namespace sim::visibility
