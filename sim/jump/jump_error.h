#pragma once
// Why a jump cannot be made, in words for the arena's author: the caller shows the text inside its own message.
#include <string>
#include <variant>

namespace sim::jump {

// The landing point lies higher than a standing jump lifts the feet.
struct TooHigh {
    double height = 0;
    double lift = 0;
    std::string to_string() const;
    bool operator==(const TooHigh&) const = default;
};

// The landing point, or the far side of a gap, lies farther than the jump carries.
struct TooFar {
    double distance = 0;
    double carry = 0;
    std::string to_string() const;
    bool operator==(const TooFar&) const = default;
};

// Even a take-off at the start lands past the point.
struct TooClose {
    double past = 0;
    std::string to_string() const;
    bool operator==(const TooClose&) const = default;
};

// The jump ran into the map, or landed at the wrong height.
struct HitsMap {
    double x = 0;
    double y = 0;
    double z = 0;
    std::string to_string() const;
    bool operator==(const HitsMap&) const = default;
};

// The runner was in the air before it reached its take-off point.
struct NoFloor {
    double x = 0;
    double y = 0;
    double z = 0;
    std::string to_string() const;
    bool operator==(const NoFloor&) const = default;
};

using JumpError = std::variant<TooHigh, TooFar, TooClose, HitsMap, NoFloor>;

// The error's text, every number as the nearest whole number, without a full stop.
std::string describe_error(const JumpError& error);

} // namespace sim::jump
