#pragma once
// The small value types of the arena document: points, number ranges, path spans and the true-or-text value.
#include "base/json/value.h"

#include <cstdint>
#include <string>

namespace arena {

// Members of a record that the record does not know, with their values, in document order.
using KeptMembers = base::json::Object;

// A point in map units, Z up; written as an object { X, Y, Z }.
struct V3 {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const V3&) const = default;
};

// Two numbers in array order, [low, high]; nothing orders them.
struct NumRange {
    double first = 0;
    double second = 0;
    bool operator==(const NumRange&) const = default;
};

// The indexes of the first and the last point of a stretch of a motion's path.
struct PathSpan {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool operator==(const PathSpan&) const = default;
};

// One game tick of recorded inputs.
struct InputTick {
    std::uint64_t tick = 0;
    double first = 0;
    double second = 0;
    bool operator==(const InputTick&) const = default;
};

// Either true or a text (the empty text included).
struct TrueOrText {
    bool is_true = false;
    std::string text;
    bool operator==(const TrueOrText&) const = default;
};

} // namespace arena
