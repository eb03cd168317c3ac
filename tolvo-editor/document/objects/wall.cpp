/*
 * Reads walls through borrowed views and writes a wall's height and role. Adding a wall can move
 * the stored ones, so WallRefs have to be taken again afterwards.
 */
#include "tolvo-editor/document/objects/wall.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <string>

namespace editor::arena {

namespace {

namespace json = ::arena::json;

std::span<const Value> wall_list(const Value& arena) { return json::array_field(arena, "Walls"); }

} // namespace

std::optional<::arena::V3> WallRef::from() const { return json::xyz_field(*wall_, "From"); }

std::optional<::arena::V3> WallRef::to() const { return json::xyz_field(*wall_, "To"); }

double WallRef::height() const { return json::number_field(*wall_, "Height").value_or(128); }

bool WallRef::is_marker() const
{
    // A missing or unknown Role is no marker, so such a wall is taken as one that fails the run.
    return json::str_field(*wall_, "Role") == ::arena::enum_name(::arena::WallRole::Marker);
}

std::vector<WallRef> walls_of(const Value& arena)
{
    std::vector<WallRef> walls;
    for (const Value& wall : wall_list(arena))
        walls.emplace_back(wall);
    return walls;
}

std::size_t add_wall(Value& arena, Value wall)
{
    auto& walls = add_object(arena, "Walls");
    walls.push_back(std::move(wall));
    return walls.size() - 1;
}

void set_wall_height(Value& wall, double height)
{
    // The floor applies on writing only: 4 is stored as 16, but a stored 4 is read back by
    // height() as 4.
    set_field(wall, "Height", number_value(std::max(height, 16.0)));
}

void set_wall_marker(Value& wall, bool marker)
{
    // Both choices are written out, so turning a marker off stores the Fail role instead of
    // removing the member.
    const auto role = marker ? ::arena::WallRole::Marker : ::arena::WallRole::Fail;
    set_field(wall, "Role", Value(std::string(::arena::enum_name(role))));
}
} // namespace editor::arena
