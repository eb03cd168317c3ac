#pragma once
// What every compile of a bot variant produces: the arena format's motion with the findings of its checks, the
// rounding of the numbers it writes into steps, and the probe for the ground under a point through the map's
// collision world.
#include "sim/timeline/schedule.h"
#include "arena-format/motion.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim::compile {

using timeline::HullWorld;

struct IssueTime {
    double seconds = 0;
    bool operator==(const IssueTime&) const = default;
};
struct IssuePoint {
    std::array<float, 3> point {};
    bool operator==(const IssuePoint&) const = default;
};
struct Nowhere {
    bool operator==(const Nowhere&) const = default;
};
// Where a finding points.
using IssueAt = std::variant<IssueTime, IssuePoint, Nowhere>;

struct CompileIssue {
    std::string text;
    // "too_long", "stuck", "pitch_dropped", "jump_unreachable", "throw_no_flight", "jump_short", "jump_no_room" or
    // "repeat_capped".
    const char* code = "";
    IssueAt at = Nowhere {};
    bool operator==(const CompileIssue& other) const
    {
        return text == other.text && std::string_view(code) == other.code && at == other.at;
    }
};

struct CompiledMotion {
    arena::Motion motion;
    std::vector<CompileIssue> issues;
};

// Positions and angles as written into steps: to 0.01, ties to even, never negative zero.
double round_value(double value);
arena::V3 round_point(const arena::V3& point);
// A Wait's duration as written: to 0.0001, halves away from zero.
double round_wait(double seconds);
// A Wait step of `seconds` (rounded) with both ends equal.
arena::Step wait_step(double seconds);
// The path with every coordinate rounded; none stays none.
std::optional<std::vector<std::array<double, 3>>> round_path(
    const std::optional<std::vector<std::array<double, 3>>>& path);
// A number written with `decimals` digits after the point, rounded.
std::string fixed(double value, int decimals);

// The standable ground height under `point`, or none: the movement hull swept from the step height above the point
// to 64 units below it (from 36 units above when that start is in solid).
std::optional<double> ground_below(const HullWorld* world, const arena::V3& point);

} // namespace sim::compile
