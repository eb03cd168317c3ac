#include "tolvo-editor/views/world/world_parts.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/views/world/bomb.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/picking.h"

#include "cs2-render/load/map_loader.h"
#include "arena-format/json/access.h"
#include "base/ascii.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace editor::world {

namespace {

using base::json::Value;
namespace json = ::arena::json;

double distance(const Float3& a, Double3 b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The distance from the point to the box; 0 inside it.
double distance_to_box(const EntityBox& box, Double3 p)
{
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const double d = std::max({double(box.min[i]) - p[i], 0.0, p[i] - double(box.max[i])});
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Where the ray enters the box (0 when it starts inside); none when it misses it.
std::optional<double> ray_entry(const picking::Ray& ray, const EntityBox& box)
{
    double entry = 0, exit = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        const double t1 = (double(box.min[i]) - ray.origin[i]) / ray.direction[i];
        const double t2 = (double(box.max[i]) - ray.origin[i]) / ray.direction[i];
        // A ray parallel to a slab and outside it gives NaN for the face it lies on; it misses.
        if (std::isnan(t1) || std::isnan(t2))
            return std::nullopt;
        entry = std::max(entry, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
    }
    if (exit >= entry)
        return entry;
    return std::nullopt;
}

// Whether the entity's name is one the part may store: not empty and carried by exactly one entity of the map.
bool name_is_unique(const MapEntity& entity, std::span<const MapEntity> entities)
{
    if (entity.targetname.empty())
        return false;
    return std::count_if(entities.begin(), entities.end(), [&](const MapEntity& other) {
               return base::ascii_iequals(other.targetname, entity.targetname);
           }) == 1;
}

std::optional<Double3> pos_of(const Value& part)
{
    if (auto p = json::xyz_field(part, "Pos"))
        return Double3{p->x, p->y, p->z};
    return std::nullopt;
}

void toast(view::WorldInputs& in, std::string_view text) { show_toast(in, text, 4, ToastKind::Info); }

bool is_glass(const MapEntity& entity)
{
    const std::string name = base::ascii_lower(entity.targetname);
    return entity.classname == "func_breakable_surf" || name.find("window") != std::string::npos ||
           name.find("glass") != std::string::npos;
}

void place_door_or_vent(view::WorldInputs& in, std::string_view tool, Float3 origin, Float3 direction)
{
    const std::optional<Double3> point = view::surface_point(in, origin, direction);
    const bool door = tool == "Door";
    const auto entities = entities_of_map(in.document.arena);
    if (!entities) {
        if (!point)
            return;
        add_part(in, new_part(tool, *point, std::nullopt, door ? "Open" : "Broken"));
        toast(in, "The map's doors and vents aren't known (map not loaded): placed where you clicked; in game it "
                   "takes the nearest within 64 u.");
        return;
    }
    const MapEntity* entity = entity_at_click(tool, picking::Ray{origin, direction}, point, *entities);
    if (!entity) {
        toast(in, door ? "No door there: click a door of the map (doors are drawn when the World layer has some)."
                        : "No vent or window there: click one that can break.");
        return;
    }
    const std::string_view kind = door ? "Door" : is_glass(*entity) ? "Glass" : "Vent";
    const std::optional<std::string_view> name =
        name_is_unique(*entity, *entities) ? std::optional<std::string_view>(entity->targetname) : std::nullopt;
    add_part(in, new_part(kind, {entity->origin[0], entity->origin[1], entity->origin[2]}, name,
                           door ? "Open" : "Broken"));
    toast(in, door ? "Door added: open for this arena. Properties makes it closed or locked."
                    : "Broken at the start. Broken stays broken in game until the map reloads (another arena on this "
                      "map sees it broken).");
}

} // namespace

EntityBox box_of(const MapEntity& entity)
{
    if (entity.bounds)
        return {entity.bounds->min, entity.bounds->max};
    const Float3& o = entity.origin;
    return {{o[0] - 8, o[1] - 8, o[2] - 8}, {o[0] + 8, o[1] + 8, o[2] + 8}};
}

bool class_fits_kind(std::string_view kind, std::string_view class_name)
{
    if (kind == "Door")
        return class_name == "prop_door_rotating";
    if (kind == "Vent" || kind == "Glass")
        return class_name == "prop_dynamic" || class_name == "func_breakable" || class_name == "func_breakable_surf" ||
               class_name == "prop_dynamic_override";
    return false;
}

const MapEntity* entity_at_click(std::string_view kind, const std::optional<picking::Ray>& ray,
                                 const std::optional<Double3>& point, std::span<const MapEntity> entities)
{
    const MapEntity* best = nullptr;
    double best_value = std::numeric_limits<double>::infinity();
    if (ray)
        for (const MapEntity& entity : entities) {
            if (!class_fits_kind(kind, entity.classname))
                continue;
            EntityBox grown = box_of(entity);
            for (int i = 0; i < 3; ++i) {
                grown.min[i] -= 4;
                grown.max[i] += 4;
            }
            if (auto entry = ray_entry(*ray, grown); entry && *entry < best_value) {
                best_value = *entry;
                best = &entity;
            }
        }
    if (best || !point)
        return best;
    for (const MapEntity& entity : entities) {
        if (!class_fits_kind(kind, entity.classname))
            continue;
        const double d = distance_to_box(box_of(entity), *point);
        if (d <= 96 && d < best_value) {
            best_value = d;
            best = &entity;
        }
    }
    return best;
}

const MapEntity* find_entity(std::string_view kind, std::string_view name, Double3 pos,
                             std::span<const MapEntity> entities)
{
    const MapEntity* best = nullptr;
    double best_distance = std::numeric_limits<double>::infinity();
    for (const MapEntity& entity : entities) {
        if (!class_fits_kind(kind, entity.classname))
            continue;
        if (!name.empty() && !base::ascii_iequals(entity.targetname, name))
            continue;
        const double d = distance(entity.origin, pos);
        if (name.empty() && d > 64)
            continue;
        if (d < best_distance) {
            best_distance = d;
            best = &entity;
        }
    }
    return best;
}

std::shared_ptr<const std::vector<MapEntity>> entities_of_map(const base::json::Value& arena)
{
    return render::load::map_entities(json::str_field(arena, "Map"));
}

Value new_part(std::string_view kind, Double3 pos, std::optional<std::string_view> entity,
               std::optional<std::string_view> state)
{
    base::json::Object part;
    part.insert_or_assign("Id", Value(std::string()));
    part.insert_or_assign("Kind", Value(kind));
    part.insert_or_assign("Pos", arena::xyz_value({pos[0], pos[1], pos[2]}));
    if (entity && !entity->empty())
        part.insert_or_assign("Entity", Value(*entity));
    if (state)
        part.insert_or_assign("State", Value(*state));
    return Value(std::move(part));
}

void add_part(view::WorldInputs& in, Value part)
{
    auto edit = begin_edit(in.document, fmt::format("Place {}", base::ascii_lower(json::str_field(part, "Kind"))));
    base::json::Array& parts = arena::add_object(edit.arena(), "World");
    parts.push_back(std::move(part));
    select(in.document, parts.size() - 1, ObjectKind::World);
    if (!outline::layer_visible(in, ObjectKind::World))
        outline::toggle_kind_layer(in, ObjectKind::World);
}

void set_part_entity(view::WorldInputs& in, std::size_t index, const MapEntity& entity, std::span<const MapEntity> entities)
{
    const bool named = name_is_unique(entity, entities);
    auto edit = begin_edit(in.document, "Pick entity");
    base::json::Array* parts = arena::array_at_path_mut(edit.arena(), "World");
    if (parts && index < parts->size()) {
        Value& part = (*parts)[index];
        arena::set_field(part, "Pos", arena::xyz_value({entity.origin[0], entity.origin[1], entity.origin[2]}));
        if (named)
            arena::set_field(part, "Entity", Value(entity.targetname));
        else if (auto* object = part.get_if<base::json::Object>())
            object->erase("Entity");
    }
}

void place_with_tool(view::WorldInputs& in, std::string_view tool, Float3 origin, Float3 direction)
{
    if (tool == "Smoke" || tool == "Molotov") {
        const auto at = view::floor_point(in, origin, direction);
        if (!at) {
            toast(in, "Click the floor.");
            return;
        }
        const bool smoke = tool == "Smoke";
        add_part(in, new_part(smoke ? "Smoke" : "Fire", *at, std::nullopt, std::nullopt));
        toast(in, smoke ? "Smoke placed: it stays for the whole run (thrown again every 17 s). Properties sets from "
                           "which difficulty."
                         : "Fire placed: it keeps burning for the whole run and hurts the player. A smoke near it "
                           "puts it out in game.");
        return;
    }
    if (tool == "Door" || tool == "Vent") {
        place_door_or_vent(in, tool, origin, direction);
        return;
    }
    if (tool == "Bomb") {
        if (auto at = view::floor_point(in, origin, direction))
            bomb_panel::place_bomb(in, *at);
        else
            toast(in, "Click the floor where the bomb lies (inside the bomb site).");
    }
}

void repick_entity(view::WorldInputs& in, std::string_view part_id, const std::optional<Double3>& surface,
                   const std::optional<Double3>& floor)
{
    const auto parts = json::array_at_path(in.document.arena, "World");
    const auto found = std::find_if(parts.begin(), parts.end(), [&](const Value& part) {
        const auto* id = json::field(part, "Id");
        return id && id->get_if<std::string>() && *id->get_if<std::string>() == part_id;
    });
    if (found == parts.end()) {
        toast(in, "That world part is gone.");
        return;
    }
    const std::size_t index = static_cast<std::size_t>(found - parts.begin());
    const auto entities = entities_of_map(in.document.arena);
    if (!entities) {
        toast(in, "The map's doors and vents aren't known (map not loaded).");
        return;
    }
    const std::string kind(json::str_field(*found, "Kind"));
    const std::optional<Double3> point = surface ? surface : floor;
    const MapEntity* entity = entity_at_click(kind, std::nullopt, point, *entities);
    if (!entity) {
        show_toast(in, fmt::format("No {} there: pick again.", kind == "Door" ? "door" : "vent or window"),
                              4, ToastKind::Info);
        return;
    }
    set_part_entity(in, index, *entity, *entities);
}

std::optional<EntityBox> entity_box(const Value& part, std::span<const MapEntity> entities)
{
    const std::string_view kind = json::str_field(part, "Kind");
    if (kind != "Door" && kind != "Vent" && kind != "Glass")
        return std::nullopt;
    const auto pos = pos_of(part);
    if (!pos)
        return std::nullopt;
    const MapEntity* entity = find_entity(kind, json::str_field(part, "Entity"), *pos, entities);
    if (!entity)
        return std::nullopt;
    return box_of(*entity);
}

std::string_view world_kind_title(std::string_view kind)
{
    for (std::string_view known : {"Smoke", "Fire", "Door", "Vent", "Glass"})
        if (kind == known)
            return known;
    return "Unknown";
}

std::string part_subtitle(const Value& part)
{
    const std::string_view kind = json::str_field(part, "Kind");
    std::string text = kind == "Smoke" || kind == "Fire"
                           ? std::string("whole run")
                           : std::string(labels::door_state_title(kind, json::str_field(part, "State")));
    const std::string_view from = json::str_field(part, "From");
    if (!from.empty())
        return fmt::format("{} \u00b7 from {}", text, from);
    return text;
}

std::string part_label(const Value& part)
{
    const std::string_view name = json::str_field(part, "Name");
    if (!name.empty())
        return std::string(name);
    return fmt::format("{} {}", world_kind_title(json::str_field(part, "Kind")), json::id_of(part));
}

std::vector<std::pair<std::string, std::string>> id_choices(std::span<const Value> objects)
{
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(objects.size());
    for (const Value& object : objects) {
        const std::string id(json::id_of(object));
        const std::string_view name = json::str_field(object, "Name");
        out.emplace_back(id, name.empty() ? id : fmt::format("{} \u00b7 {}", name, id));
    }
    return out;
}

} // namespace editor::world
