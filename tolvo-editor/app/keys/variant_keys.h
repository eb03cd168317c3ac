#pragma once
// Turning a recipe or recorded variant into keys that can be edited one by one: its sampled motion reduced to
// position keys where the path bends, stops or jumps, the walk and crouch switches, yaw keys (or one aim key), and
// the sight switches, written as the variant's Timeline (a recipe is kept under From).
#include "tolvo-editor/views/botview/bot_view.h"
#include "arena-format/values.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace editor::app {
struct App;
}

namespace editor::keys {

// Ramer-Douglas-Peucker in 3D with a tolerance of 4 units between `first` and `last`: the kept indices are added to
// `kept` (ties keep the earlier frame).
void simplify_path(std::span<const std::array<float, 3>> points, std::size_t first, std::size_t last,
                   std::vector<std::size_t>& kept);

// An aim: the one look key at time 0 toward a point.
struct Aim {
    double yaw = 0;
    ::arena::V3 at;
};

// The position, walk, crouch and yaw keys of a sampled motion that starts at `start`.
botview::Timeline plan_to_keys(const botview::Track& plan, const ::arena::V3& start, const std::optional<Aim>& aim);

// The flight of a throw from its release: the release point and where it is 0.1 s later at the release velocity.
std::vector<std::array<double, 4>> release_path(double t, const ::arena::V3& position, const ::arena::V3& velocity);

// Converts variant `variant` of bot `bot` in place; a variant that does not move gets a toast and stays as it was.
void variant_to_keys(app::App& app, std::size_t bot, std::size_t variant);

} // namespace editor::keys
