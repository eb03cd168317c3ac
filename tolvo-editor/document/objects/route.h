#pragma once
// The arena's routes (the ways a movement arena has the player run) as the Record tab lists them and the view draws
// them: each one's id, name and recording.
#include "base/json/value.h"

#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

// One element of `Routes`. Borrowed: valid while the arena is unchanged.
class RouteRef {
public:
    explicit RouteRef(const Value& route) : route_(&route) {}

    const Value& value() const { return *route_; }
    // `Id`; empty when missing or not a text.
    std::string_view id() const;
    // `Name` when it is a text, also an empty one; none otherwise.
    std::optional<std::string_view> name() const;
    // `Recording` of any kind (read through RecordingRef); null when missing.
    const Value* recording() const;

private:
    const Value* route_;
};

// The elements of `Routes` in order; none when it is missing or no array.
std::vector<RouteRef> routes_of(const Value& arena);

} // namespace editor::arena
