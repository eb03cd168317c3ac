#pragma once
// Read views of the arena's target sets ("Targets"): a set's targets appear on a grid (its "Grid") or in a zone,
// a few at a time, and may swing (its "Move"). Getters give the value the Targets panel shows for a member that is
// missing or of another type; where the view draws a missing member differently, the getter gives none.
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::arena {

using base::json::Value;

// A set's grid of cells, row 0 at the origin's height.
class TargetGridRef {
public:
    explicit TargetGridRef(const Value& grid) : grid_(&grid) {}
    // The bottom row's centre; none unless "Origin" holds three numbers.
    std::optional<::arena::V3> origin() const;
    // The direction the grid faces, in degrees; 0 when missing or not a number.
    double yaw() const;
    // Rows and columns as whole numbers; 1 when missing, not whole or too large.
    std::int64_t rows() const;
    std::int64_t cols() const;
    // Rows and columns as any number; none when missing or not a number.
    std::optional<double> row_number() const;
    std::optional<double> col_number() const;
    // Between neighbouring cell centres; 32 when missing or not a number.
    double spacing() const;
    const Value& value() const { return *grid_; }

private:
    const Value* grid_;
};

// A set's swing.
class TargetMoveRef {
public:
    explicit TargetMoveRef(const Value& move) : move_(&move) {}
    // Speed in units a second; 80 when missing or not a number.
    double speed() const;
    // End to end in units; none when missing or not a number.
    std::optional<double> span() const;
    // Whether the swing has an axis of its own ("Yaw" present, whatever it holds), and that axis in degrees (none
    // when missing or not a number: the swing goes along the grid's width).
    bool has_own_axis() const;
    std::optional<double> axis() const;
    const Value& value() const { return *move_; }

private:
    const Value* move_;
};

class TargetSetRef {
public:
    explicit TargetSetRef(const Value& set) : set_(&set) {}
    // The set's Id and name; empty when missing or not a text.
    std::string_view id() const;
    std::string_view name() const;
    // Whether "Name" is a text at all (an empty one included).
    bool has_name() const;
    // Whether the set is on at the start: false only for an "Enabled" of false.
    bool enabled() const;
    // The grid, when "Grid" is an object; a set without one places its targets in its zone.
    std::optional<TargetGridRef> grid() const;
    // The Id of the set's zone; empty when missing or not a text.
    std::string_view zone() const;
    // The band of heights above the zone's bottom (from, to); each 64 when missing or not a number.
    std::pair<double, double> height() const;
    // The target's radius; 8 when missing or not a number.
    double size() const;
    // Targets up at once, 1, and targets in all, 0 (endless), when missing or not whole.
    std::int64_t at_once() const;
    std::int64_t total() const;
    // Seconds to the next target in a slot and seconds a target stays up; 0 when missing or not a number.
    double respawn() const;
    double lifetime() const;
    // The swing, when "Move" is an object.
    std::optional<TargetMoveRef> move() const;
    // "Color" as written ("#RRGGBB"); empty when missing or not a text.
    std::string_view color_text() const;
    // Whether the set has a "Color" at all.
    bool has_color() const;
    const Value& value() const { return *set_; }

private:
    const Value* set_;
};

// The sets in order; none when "Targets" is missing or not a list.
std::vector<TargetSetRef> target_sets_of(const Value& arena);
std::size_t target_set_count(const Value& arena);
std::optional<TargetSetRef> target_set_at(const Value& arena, std::size_t index);
// The place of the first set whose Id is `id`; none when no set has it.
std::optional<std::size_t> target_set_index(const Value& arena, std::string_view id);

} // namespace editor::arena
