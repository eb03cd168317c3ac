#pragma once
// Target sets: spherical targets that appear in the cells of a grid or at random points of a zone.
#include "arena-format/values.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arena::targets {

// The most targets a set stands at once, the most cells a grid may have and the most target sets an arena may hold.
// The checks refuse a document beyond them, and a run never plays beyond them either: a preview runs documents the
// checks refused, and a count from a document must not decide how much memory or time a run takes.
inline constexpr std::int32_t most_at_once = 64;
inline constexpr std::uint64_t most_grid_cells = 1024;
inline constexpr std::size_t most_target_sets = 64;

// Cells are numbered row by row from the bottom row, which lies at the height of Origin; each row is centred on
// Origin and runs across the grid's Yaw (toward Yaw + 90 degrees).
struct TargetGrid {
    // The centre of the bottom row.
    V3 origin;
    // The direction the grid faces, degrees; its cells lie across it.
    std::optional<double> yaw;
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::optional<double> spacing;
    KeptMembers extra_members;

    // max(Rows, 0) x max(Cols, 0).
    std::uint64_t cells() const;
    // The position of cell `cell`; numbers at or beyond the count continue the rows upward.
    V3 cell_position(std::uint64_t cell) const;
    bool operator==(const TargetGrid&) const = default;
};

struct TargetMove {
    // Units per second.
    double speed = 0;
    // The full length of the back-and-forth path.
    double span = 0;
    std::optional<double> yaw;
    KeptMembers extra_members;
    bool operator==(const TargetMove&) const = default;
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
    bool operator==(const TargetSet&) const = default;
};

// What a target counter name counts: targets hit or run out, over all sets or in the set with `set` as its Id.
struct TargetCounter {
    enum class Kind { all_hit, all_missed, set_hit, set_missed };
    Kind kind = Kind::all_hit;
    std::string set;
    bool operator==(const TargetCounter&) const = default;
};

// "targetsHit", "targetsMissed", or either followed by "." and a set's Id (not empty, taken whole, dots
// included); none for any other text.
std::optional<TargetCounter> counter_name(std::string_view text);

} // namespace arena::targets
