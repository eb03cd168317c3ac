/*
 * Builds JSON values for the arena and reads summaries out of it, without changing the arena
 * passed in. A new point or a whole default arena is returned by value, while the id and layout
 * readers walk the arena's arrays and return sorted sets without duplicates.
 */
#include "tolvo-editor/document/value_builders.h"

#include "tolvo-editor/document/collections.h"
#include "tolvo-editor/document/templates.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <stdexcept>

namespace editor::arena {

Value point_value(Vec3 position, std::string_view role)
{
    base::json::Object point;
    point.insert_or_assign("Pos", xyz_value(position));
    point.insert_or_assign("Radius", Value(16));
    point.insert_or_assign("Role", Value(std::string(role)));
    return Value(std::move(point));
}

Value default_arena(std::string_view map, std::string_view name)
{
    // Matched by key, so the order of the built-in list does not matter here.
    for (const templates::TemplateRef& builtin : templates::builtins())
        if (builtin->key == "peek-duels")
            return templates::instantiate(*builtin, map, name);
    // The built-in list is compiled in; a list without it is a broken build.
    throw std::logic_error("the built-in templates lack peek-duels");
}

std::set<std::string> used_object_ids(const Value& arena)
{
    std::set<std::string> ids;
    for (const IdCollection& collection : id_collections)
        for (const Value& object : ::arena::json::array_at_path(arena, collection.path))
            ids.emplace(::arena::json::str_field(object, "Id"));
    return ids;
}

std::vector<std::int64_t> bot_layouts(const Value& arena)
{
    // Seeding with 0 makes an arena without bots yield {0}. Bots on layouts 2, 0, 2 give 0, 2, 0,
    // 2, then 0, 2.
    std::vector<std::int64_t> layouts {0};
    for (const Value& bot : ::arena::json::array_at_path(arena, "Bots"))
        layouts.push_back(layout_of(bot));
    // std::unique drops only neighbouring repeats, so the sort must come first.
    std::sort(layouts.begin(), layouts.end());
    layouts.erase(std::unique(layouts.begin(), layouts.end()), layouts.end());
    return layouts;
}

} // namespace editor::arena
