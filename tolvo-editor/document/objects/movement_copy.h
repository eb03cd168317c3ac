#pragma once
// Copying one bot's movement onto another bot: every point, path, yaw and recorded frame of the source's variants is
// carried from the source's place and facing to the target's, as a drawing is picked up at one bot and put down at
// the other. Works on copies; nothing here touches the App.
#include "arena-format/values.h"
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace editor::arena {

// The turn by the yaw change about the source's spot and the shift to the target's, in 32-bit arithmetic.
struct BotTransform {
    double delta = 0; // degrees
    float sx = 0, sy = 0, sz = 0;
    float tx = 0, ty = 0, tz = 0;
    float s = 0, c = 1;

    static BotTransform between(const base::json::Value& source, const base::json::Value& target);
    std::array<double, 3> point(double x, double y, double z) const;
    std::array<double, 3> velocity(double x, double y, double z) const;
    // In [-180, 180).
    double yaw(double w) const;
};

struct MovementCopy {
    base::json::Value bot;
    std::vector<std::string> gone_names; // variant names event rows use for the target that no copy carries
    std::size_t moved = 0;               // copies with keys or a recording, which keep their shape and timing
};

// The arena's event rows, whose releases and plays may name variants that a copy takes away.
std::span<const base::json::Value> event_row_values(const base::json::Value& arena);

// The target bot with the source's movement moved and turned onto it; `aim` is the target's own aim (its swing's),
// `events` the arena's event rows.
MovementCopy copy_movement(const base::json::Value& source, const base::json::Value& target,
                           const std::optional<::arena::V3>& aim, std::span<const base::json::Value> events);

} // namespace editor::arena
