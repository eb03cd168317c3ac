/*
 * Reads the player's spawns through borrowed views and places one for a click. Reading goes
 * through one shared list lookup, while place_spawn makes the list when needed and then either
 * appends or moves the first spawn. An append can move the stored elements, so SpawnRefs have to
 * be taken again after it.
 */
#include "tolvo-editor/document/objects/spawn.h"

#include "tolvo-editor/document/members.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

namespace editor::arena {

namespace {

namespace json = ::arena::json;

std::span<const Value> spawn_list(const Value& arena) { return json::array_at_path(arena, "Player.Spawns"); }

} // namespace

std::string_view SpawnRef::id() const { return json::id_of(*spawn_); }

std::optional<::arena::V3> SpawnRef::position() const { return json::xyz_field(*spawn_, "Pos"); }

double SpawnRef::yaw() const { return json::yaw_of(*spawn_); }

std::optional<double> SpawnRef::yaw_if_set() const { return json::number_field(*spawn_, "Yaw"); }

std::vector<SpawnRef> spawns_of(const Value& arena)
{
    std::vector<SpawnRef> spawns;
    for (const Value& spawn : spawn_list(arena))
        spawns.emplace_back(spawn);
    return spawns;
}

std::optional<SpawnRef> first_spawn(const Value& arena)
{
    const auto spawns = spawn_list(arena);
    return spawns.empty() ? std::nullopt : std::optional<SpawnRef>(SpawnRef(spawns.front()));
}

std::size_t place_spawn(Value& arena, Vec3 at, double yaw)
{
    // A random pick of the spawn keeps every spawn placed; a fixed one has one spawn to move.
    const Value* player = json::field(arena, "Player");
    // Read before add_object changes the arena, as `player` points into it. A missing Player
    // counts as a fixed pick.
    const bool random =
        player && json::str_field(*player, "SpawnPick") == ::arena::enum_name(::arena::SpawnPick::Random);
    auto& spawns = add_object(arena, "Player.Spawns");
    if (random || spawns.empty()) {
        spawns.push_back(pose_value(at, yaw));
    } else {
        // Only Pos and Yaw are overwritten, so the moved spawn keeps its Id and other members.
        set_field(spawns[0], "Pos", xyz_value(at));
        set_field(spawns[0], "Yaw", yaw_value(yaw));
    }
    // With a random pick and two spawns stored, the new one is at 2. A fixed pick gives 0 both for
    // a moved spawn and for the first one added.
    return random ? spawns.size() - 1 : 0;
}
} // namespace editor::arena
