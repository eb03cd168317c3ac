#pragma once
// Read views of the arena's walls ("Walls"): an upright band from one end to the other that the player must not
// cross, or that only marks a line.
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

class WallRef {
public:
    explicit WallRef(const Value& wall) : wall_(&wall) {}
    // The two ends; none unless the member holds three numbers.
    std::optional<::arena::V3> from() const;
    std::optional<::arena::V3> to() const;
    // How far the wall reaches above its higher end; 128 when missing or not a number.
    double height() const;
    // Whether the wall only marks a line (a "Role" of "Marker"); any other wall fails the run when crossed.
    bool is_marker() const;
    const Value& value() const { return *wall_; }

private:
    const Value* wall_;
};

// The walls in order; none when "Walls" is missing or not a list.
std::vector<WallRef> walls_of(const Value& arena);
// Appends a wall (made by wall_value) to "Walls", made when missing, and gives its place.
std::size_t add_wall(Value& arena, Value wall);
// The Height row's write: at least 16, by the number rule.
void set_wall_height(Value& wall, double height);
// The Does row's write: a marker, or a wall that fails the run.
void set_wall_marker(Value& wall, bool marker);

} // namespace editor::arena
