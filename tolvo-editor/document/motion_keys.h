#pragma once
// Turning a recipe or recorded variant's sampled motion into keys that can be edited one by one: the path reduced
// to position keys where it bends, stops or jumps, the walk and crouch switches, yaw keys (or one aim key), the sight
// switches, and the standing and walking frames of a recording they are read from; written as the variant's
// Timeline (a recipe is kept under From).
#include "tolvo-editor/document/document.h"
#include "arena-format/json/access.h"
#include "sim/timeline/bot_timeline.h"
#include "sim/timeline/recording.h"
#include "arena-format/values.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace editor::keys {

using Point3 = std::array<float, 3>;

// Per frame of [first, end): standing still (ground speed below 8 units/s and not in the air) or walking (not
// crouching or in the air, at least 8 and below 150 units/s). A frame's "d" is crouching, its "a" in the air.
std::vector<bool> still_frames(std::span<const ::arena::json::FramePoint> frames, double rate,
                               std::span<const Point3> points, std::size_t first, std::size_t end);
std::vector<bool> walk_frames(std::span<const ::arena::json::FramePoint> frames, double rate,
                              std::span<const Point3> points, std::size_t first, std::size_t end);
// The ground speed of frame i: over the points before and after it, in the x-y plane.
float ground_speed(double rate, std::span<const Point3> points, std::size_t i);

// Ramer-Douglas-Peucker in 3D with a tolerance of 4 units between `first` and `last`: the kept indices are added to
// `kept` (ties keep the earlier frame).
void simplify_path(std::span<const Point3> points, std::size_t first, std::size_t last,
                   std::vector<std::size_t>& kept);

// An aim: the one look key at time 0 toward a point.
struct Aim {
    double yaw = 0;
    ::arena::V3 at;
};

// The position, walk, crouch and yaw keys of a sampled motion that starts at `start`.
sim::timeline::BotTimeline plan_to_keys(const sim::timeline::Recording& plan, const ::arena::V3& start,
                                        const std::optional<Aim>& aim);

// The flight of a throw from its release: the release point and where it is 0.1 s later at the release velocity.
std::vector<std::array<double, 4>> release_path(double t, const ::arena::V3& position, const ::arena::V3& velocity);

// Rewrites variant `variant` of bot `bot` as the keys of `plan`, its sampled motion (which has frames), as one edit
// "Convert variant to keys": the keys it had for its weapon, sight and throws stay (else they come from its
// recording), its recipe is kept under From. False, and nothing written, when the bot or variant is missing.
bool write_variant_keys(OpenDocument& document, std::size_t bot, std::size_t variant,
                        const sim::timeline::Recording& plan);

} // namespace editor::keys
