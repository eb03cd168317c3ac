#pragma once
// Which of a list of targets can be seen from at least one of a list of eye points through the map, and which one
// is seen first: the editor shows it for the arena's player spawns and paths.
#include "cs2-render/sim/bvh/bvh.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace render::visibility {

using TargetKey = std::array<std::uint8_t, 8>;

struct Target {
    // The caller's name for the target, handed back for the first one seen.
    TargetKey key{};
    float x = 0;
    float y = 0;
    float z = 0;
    bool crouching = false;
};

struct SeenTargets {
    std::optional<std::size_t> first;
    std::optional<TargetKey> first_key;
    std::vector<bool> seen;
};

// A target is seen when the line from some eye point to its head (46 units above the feet crouching, 64 standing)
// is clear; no eye points see nothing.
SeenTargets seen_targets(const bvh::Bvh& bvh, std::span<const Target> targets, std::span<const bvh::Vec3> eyes);

} // namespace render::visibility
