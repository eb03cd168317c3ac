#pragma once
// Where a ray meets a bot's body: a capsule around its upright body axis, shorter when the bot crouches. The world
// view picks bots by it, and the run preview's shots hit them by it.
#include "cs2-render/gpu/math.h"

#include <optional>

namespace render::pose {

// Whether the ray (unit `direction`) passes within 18 units of the body axis of a bot whose feet stand at `feet`:
// the distance along the ray to its point nearest the axis when it does, none when it passes farther away. The axis
// runs from 16 above the feet to 68 above them standing, 50 crouched. A body behind the origin is met only when the
// origin lies within it, at distance 0. The distance tells which of several things the ray meets first.
std::optional<float> ray_hits_bot(Vec3 origin, Vec3 direction, Vec3 feet, bool crouched);

} // namespace render::pose
