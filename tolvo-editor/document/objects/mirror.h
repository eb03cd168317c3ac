#pragma once
// Mirroring a variant so that it swings the other way: everything positional in it (its recipe's end and sidestep,
// its keys' points and yaws, its throws, its plan's releases and its recording) is reflected across the vertical
// plane through the bot and its aim point (its facing without an aim), while the aim and the bot's own spot stay.
#include "arena-format/values.h"
#include "base/json/value.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace editor::arena {

using base::json::Value;

// The mirror plane: through `o`, along `n` (a unit vector, or zero when the axis has no length), at `theta` degrees.
// Points are reflected in 32-bit arithmetic, as the game's own mirror does.
struct MirrorPlane {
    float ox = 0;
    float oy = 0;
    float nx = 0;
    float ny = 0;
    double theta = 0;

    std::pair<float, float> point(float x, float y) const;
    std::pair<float, float> direction(float x, float y) const;
    // In [-180, 180).
    double angle(double a) const;
};

// The plane through the bot's spot toward `aim` (when it is more than a unit away), else along the bot's yaw.
MirrorPlane mirror_plane(const Value& bot, const std::optional<::arena::V3>& aim);
// A Sidestep "Side" reversed and negated: [a, b] gives [-b, -a]; an element that is no number reads as 0.
std::vector<Value> mirror_side(std::span<const Value> side);
// The variant mirrored across the plane, in place; members it does not know stay as they are.
void mirror_variant_value(Value& variant, const MirrorPlane& plane);

} // namespace editor::arena
