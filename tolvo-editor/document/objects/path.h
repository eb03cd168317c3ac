#pragma once
// Read views of the arena's paths ("Paths"): the line of points the player is shown to walk.
#include "tolvo-editor/document/arena_edit.h"
#include "arena-format/values.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor::arena {

using base::json::Value;

class PathRef {
public:
    explicit PathRef(const Value& path) : path_(&path) {}
    // The points that hold three numbers, in order; the others are passed over.
    std::vector<::arena::V3> points() const;
    // How many elements "Points" has, readable or not.
    std::size_t point_count() const;
    // Element `i` of "Points"; none past the end or when it does not hold three numbers.
    std::optional<::arena::V3> point(std::size_t i) const;
    // The first element of "Points"; none when there is none or it does not hold three numbers.
    std::optional<::arena::V3> first_point() const;
    const Value& value() const { return *path_; }

private:
    const Value* path_;
};

// The paths in order; none when "Paths" is missing or not a list.
std::vector<PathRef> paths_of(const Value& arena);
std::size_t path_count(const Value& arena);
// Appends a path (made by path_value) to "Paths", made when missing, and gives its place.
std::size_t add_path(Value& arena, Value path);
// Appends `at` to the points of path `path`; the number of points after it, or none when the path or its "Points"
// list is missing.
std::optional<std::size_t> add_path_point(Value& arena, std::size_t path, Vec3 at);
// Removes the path's last point; nothing when it has none or no "Points" list.
void remove_last_path_point(Value& path);

} // namespace editor::arena
