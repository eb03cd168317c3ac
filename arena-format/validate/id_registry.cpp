/*
 * Flattens the arena's lists into one sequence of Ids and kinds, then enters that sequence into a
 * map. The order matters: the map keeps the first entry of a repeated Id, so the registry's order
 * decides which kind wins.
 */
#include "arena-format/validate/id_registry.h"

namespace {

using arena::validate::IdEntry;

// An absent list adds nothing, and `T` needs only an `id` that a string view can refer to.
template <typename T>
void add(const std::optional<std::vector<T>>& list, std::string_view kind, std::vector<IdEntry>& out)
{
    if (!list)
        return;
    for (const T& item : *list)
        out.push_back({ item.id, kind });
}

} // namespace

std::vector<IdEntry> arena::validate::id_registry(const Arena& arena)
{
    std::vector<IdEntry> entries;
    if (arena.player)
        add(arena.player->spawns, "spawn", entries);
    add(arena.bots, "bot", entries);
    add(arena.zones, "zone", entries);
    add(arena.walls, "wall", entries);
    add(arena.points, "point", entries);
    add(arena.paths, "path", entries);
    add(arena.zeduvas, "zeduva", entries);
    add(arena.routes, "route", entries);
    add(arena.world, "world part", entries);
    add(arena.props, "prop", entries);
    add(arena.targets, "target set", entries);
    if (arena.events) {
        for (const EventRow& row : *arena.events) {
            if (row.id)
                entries.push_back({ *row.id, "event" });
        }
    }
    return entries;
}

arena::validate::IdMap arena::validate::id_map(const Arena& arena)
{
    IdMap ids;
    // With a spawn and a zone both called a, the map answers "spawn".
    for (const IdEntry& entry : id_registry(arena))
        ids.enter(entry.id, entry.kind);
    return ids;
}
