#pragma once
// Target sets: spherical targets that appear in the cells of a grid or at random points of a zone.
#include "arena-format/values.h"

#include <cstdint>
#include <optional>
#include <string>

namespace arena::targets {

struct TargetGrid {
    // The centre of the bottom row.
    V3 origin;
    // The direction the grid faces, degrees; its cells lie across it.
    std::optional<double> yaw;
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::optional<double> spacing;
    KeptMembers extra_members;
};

struct TargetMove {
    // Units per second.
    double speed = 0;
    // The full length of the back-and-forth path.
    double span = 0;
    std::optional<double> yaw;
    KeptMembers extra_members;
};

struct TargetSet {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    std::optional<std::string> zone;
    std::optional<TargetGrid> grid;
    // The radius of each target.
    std::optional<double> size;
    // Heights above the zone floor, [low, high].
    std::optional<NumRange> height;
    std::optional<std::int32_t> at_once;
    // Targets placed in the whole run; 0 or less means no limit.
    std::optional<std::int32_t> total;
    std::optional<double> respawn;
    // Seconds a target stands; 0 or less means until hit.
    std::optional<double> lifetime;
    std::optional<TargetMove> move;
    std::optional<std::string> color;
    KeptMembers extra_members;
};

} // namespace arena::targets
