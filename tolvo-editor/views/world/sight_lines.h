#pragma once
// The selected bot's sight lines, kept from frame to frame: from each place along its shown motion, whether it sees
// each player spawn and each point of the arena's paths through the map. Worked out again only when the arena, the
// selection or the map changed, and at most every 0.25 s while the pointer is held.
#include "sim/visibility/seen_targets.h"

#include "base/json/value.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace editor {
class WorldQueries;
}
namespace editor::view {
struct WorldInputs;
}

namespace editor::view {

// One place the player stands at: a player spawn, or a point of one of the arena's paths.
struct SightTarget {
    std::array<float, 3> at{};
    bool spawn = false;
    std::vector<bool> seen; // one per position of the bot: an eye there sees the player's eye here
};

struct SightLines {
    std::size_t bot = 0;
    std::vector<std::array<float, 3>> positions;
    // When the bot is at each of its places along its shown motion, in seconds.
    std::vector<double> times;
    std::vector<SightTarget> targets;
    // The other way round: which of the bot's places (its head, crouched or standing) the player's eye at some spawn
    // or path point sees, and the first of them along the motion; a target's key is its place's index.
    sim::visibility::SeenTargets seen_by_player;
    // The player has places to stand and sees the bot from none of them, anywhere along its motion.
    bool never_seen = false;
};

struct SightCache {
    bool valid = false;
    std::uint64_t revision = 0;
    std::uint64_t stamp = 0; // the map it was worked out on
    std::chrono::steady_clock::time_point at{};
    std::optional<SightLines> lines;
};

// Bot and player eyes stand 64 units above their places; a line is open when nothing of the map blocks it.
SightLines sight_lines(const WorldQueries& world, std::size_t bot, std::vector<std::array<float, 3>> positions,
                       const base::json::Value& arena);

// The bot's places as the targets of `sim::visibility::seen_targets`, keyed by index, and the player's eyes at every
// spawn and path point of the arena.
std::vector<sim::visibility::Target> place_targets(const std::vector<std::array<float, 3>>& positions,
                                                   const std::vector<bool>& crouched);
std::vector<sim::bvh::Vec3> player_eyes(const base::json::Value& arena);

// The frame's part: the selected bot's lines brought up to date in the view's state, or dropped when no bot is
// selected, the bot layer is hidden or no map is loaded.
void update_sight_cache(view::WorldInputs& in, std::chrono::steady_clock::time_point now);

} // namespace editor::view
