/*
 * Ties the arena's stored world parts to entities of the loaded map, and adds or retargets parts
 * from clicks in the view. A placing click enters at place_with_tool, which finds a floor point or
 * an entity, builds a value with new_part and passes it to add_part to be written, selected and
 * shown. A stored part keeps no pointer to its entity, only a kind, a position and perhaps a name,
 * so find_entity searches anew whenever a box is needed. Both searches filter by class_fits_kind,
 * so a click and a later lookup agree on which entities qualify.
 */
#include "tolvo-editor/views/world/world_parts.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/objects/world_part.h"
#include "tolvo-editor/document/tools.h"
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
using ::arena::WorldKind;
using ::arena::WorldState;
using arena::WorldPartRef;
namespace place_tool = tools::place_tool;

std::string_view kind_text(WorldKind kind) { return arena::world_kind_text(kind); }
std::string_view state_text(WorldState state) { return arena::world_state_text(state); }

double distance(const Float3& a, Double3 b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The distance from the point to the box; 0 inside it.
double distance_to_box(const EntityBox& box, Double3 p)
{
    // On each axis at most one of the two differences is positive, and within the box's span the 0
    // wins. For a box from 0 to 10 on every axis and the point (13, 5, -4) the axes give 3, 0 and
    // 4, so the distance is 5.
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
    // The ray is inside the box between its latest entry and its earliest exit over the three
    // axes. Starting the entry at 0 drops boxes behind the origin, as their exit is negative.
    // Results count in lengths of the direction, so they compare only along the same ray.
    double entry = 0, exit = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        const double t1 = (double(box.min[i]) - ray.origin[i]) / ray.direction[i];
        const double t2 = (double(box.max[i]) - ray.origin[i]) / ray.direction[i];
        // A ray parallel to a slab and outside it gives NaN for the face it lies on; it misses.
        if (std::isnan(t1) || std::isnan(t2))
            return std::nullopt;
        // A direction component of 0 gives infinities: opposite ones between the two faces, which
        // change nothing, and equal ones outside them, which end in a miss.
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
    // The entity is expected to come from this list, so it counts itself and 1 means no other
    // shares the name. "vent_a" and "VENT_A" count 2 and neither is stored, since find_entity
    // ignores case too and could not tell them apart by name.
    return std::count_if(entities.begin(), entities.end(), [&](const MapEntity& other) {
               return base::ascii_iequals(other.targetname, entity.targetname);
           }) == 1;
}

std::optional<Double3> pos_of(WorldPartRef part)
{
    if (auto p = part.position())
        return Double3{p->x, p->y, p->z};
    return std::nullopt;
}

void toast(view::WorldInputs& in, std::string_view text) { show_toast(in, text, 4, ToastKind::Info); }

bool is_glass(const MapEntity& entity)
{
    // Lowered first, so a "func_breakable" named "Window_2" counts as glass. The class
    // "func_breakable_surf" counts whatever its name.
    const std::string name = base::ascii_lower(entity.targetname);
    return entity.classname == "func_breakable_surf" || name.find("window") != std::string::npos ||
           name.find("glass") != std::string::npos;
}

// Adds a part for the entity under the click, or at the clicked point while the map's entities are
// unknown. With the entities known, a click that hits none adds nothing.
void place_door_or_vent(view::WorldInputs& in, std::string_view tool, Float3 origin, Float3 direction)
{
    const std::optional<Double3> point = view::surface_point(in, origin, direction);
    const bool door = tool == place_tool::door;
    const std::string_view first_state = state_text(door ? WorldState::Open : WorldState::Broken);
    const auto entities = entities_of_map(in.document.arena);
    if (!entities) {
        // With no entity to read, the tool's own text becomes the kind and the part gets no name.
        // The clicked position is then all that can lead find_entity to an entity later.
        if (!point)
            return;
        add_part(in, new_part(tool, *point, std::nullopt, first_state));
        toast(in, "The map's doors and vents aren't known (map not loaded): placed where you clicked; in game it "
                   "takes the nearest within 64 u.");
        return;
    }
    // The pointer, and the name view taken from it below, lead into the list that `entities` keeps
    // alive until this function returns.
    const MapEntity* entity = entity_at_click(tool, picking::Ray{origin, direction}, point, *entities);
    if (!entity) {
        toast(in, door ? "No door there: click a door of the map (doors are drawn when the World layer has some)."
                        : "No vent or window there: click one that can break.");
        return;
    }
    // The entity decides between Glass and Vent, not the tool: the Vent tool clicked on a window
    // stores a Glass part.
    const std::string_view kind =
        kind_text(door ? WorldKind::Door : is_glass(*entity) ? WorldKind::Glass : WorldKind::Vent);
    const std::optional<std::string_view> name =
        name_is_unique(*entity, *entities) ? std::optional<std::string_view>(entity->targetname) : std::nullopt;
    // The entity's origin is stored rather than the clicked point. A part without a name is found
    // again by its distance to that origin, which is then 0.
    add_part(in, new_part(kind, {entity->origin[0], entity->origin[1], entity->origin[2]}, name, first_state));
    toast(in, door ? "Door added: open for this arena. Properties makes it closed or locked."
                    : "Broken at the start. Broken stays broken in game until the map reloads (another arena on this "
                      "map sees it broken).");
}

} // namespace

EntityBox box_of(const MapEntity& entity)
{
    // Without bounds the box is a cube 16 wide: an origin of (100, 0, 40) gives (92, -8, 32) to
    // (108, 8, 48).
    if (entity.bounds)
        return {entity.bounds->min, entity.bounds->max};
    const Float3& o = entity.origin;
    return {{o[0] - 8, o[1] - 8, o[2] - 8}, {o[0] + 8, o[1] + 8, o[2] + 8}};
}

bool class_fits_kind(std::string_view kind_name, std::string_view class_name)
{
    // A text that is no known kind gives an empty result, which equals none of the kinds below and
    // so fits no class.
    const auto kind = arena::world_kind(kind_name);
    if (kind == WorldKind::Door)
        return class_name == "prop_door_rotating";
    // Vents and windows share one class list, so a search for either kind can return the other's
    // entities. Only is_glass separates them, when a part is placed.
    if (kind == WorldKind::Vent || kind == WorldKind::Glass)
        return class_name == "prop_dynamic" || class_name == "func_breakable" || class_name == "func_breakable_surf" ||
               class_name == "prop_dynamic_override";
    return false;
}

// Runs in two passes: first along the ray, then, only if that found nothing, around the point.
// Either input may be missing; with neither, the result is null.
const MapEntity* entity_at_click(std::string_view kind, const std::optional<picking::Ray>& ray,
                                 const std::optional<Double3>& point, std::span<const MapEntity> entities)
{
    const MapEntity* best = nullptr;
    double best_value = std::numeric_limits<double>::infinity();
    if (ray)
        for (const MapEntity& entity : entities) {
            if (!class_fits_kind(kind, entity.classname))
                continue;
            // The margin makes thin doors easier to hit: a box from 10 to 12 on an axis is tested
            // as 6 to 16. It is a copy, so the entity's own bounds stay as they are.
            EntityBox grown = box_of(entity);
            for (int i = 0; i < 3; ++i) {
                grown.min[i] -= 4;
                grown.max[i] += 4;
            }
            // The strict comparison keeps the earlier entity on a tie, for example when the ray
            // starts inside two grown boxes and both entries are 0.
            if (auto entry = ray_entry(*ray, grown); entry && *entry < best_value) {
                best_value = *entry;
                best = &entity;
            }
        }
    // Reaching the second pass means no ray hit was kept, so `best_value` is still infinite and no
    // ray length is compared with a distance.
    if (best || !point)
        return best;
    for (const MapEntity& entity : entities) {
        if (!class_fits_kind(kind, entity.classname))
            continue;
        const double d = distance_to_box(box_of(entity), *point);
        // A distance of exactly 96 still counts. It is measured to the box without the margin, and
        // is 0 for a point inside it.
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
        // A name that fits no entity gives no result: the search does not fall back to the
        // position.
        if (!name.empty() && !base::ascii_iequals(entity.targetname, name))
            continue;
        const double d = distance(entity.origin, pos);
        // The limit holds only for parts without a name. An unnamed part 70 from the nearest door
        // finds nothing, while a named one finds its door there.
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
    return render::load::map_entities(arena::ArenaSettingsRef(arena).map());
}

Value new_part(std::string_view kind, Double3 pos, std::optional<std::string_view> entity,
               std::optional<std::string_view> state)
{
    return arena::new_world_part(kind, {pos[0], pos[1], pos[2]}, entity, state);
}

void add_part(view::WorldInputs& in, Value part)
{
    // The label is built from the part before it is moved into the arena below, for example "Place
    // smoke".
    auto edit = begin_edit(in.document, fmt::format("Place {}", base::ascii_lower(WorldPartRef(part).kind_text())));
    const std::size_t placed = arena::add_world_part(edit.arena(), std::move(part));
    select(in.document, placed, ObjectKind::World);
    // The call is a toggle, so it runs only for a hidden layer; on a visible one it would hide the
    // new part.
    if (!outline::layer_visible(in, ObjectKind::World))
        outline::toggle_kind_layer(in, ObjectKind::World);
}

void set_part_entity(view::WorldInputs& in, std::size_t index, const MapEntity& entity, std::span<const MapEntity> entities)
{
    // Decided against the whole list: a name shared by two entities is left out, and the origin
    // alone then identifies the entity.
    const bool named = name_is_unique(entity, entities);
    auto edit = begin_edit(in.document, "Pick entity");
    arena::set_world_part_entity(edit.arena(), index, {entity.origin[0], entity.origin[1], entity.origin[2]},
                                 named ? std::optional<std::string_view>(entity.targetname) : std::nullopt);
}

void place_with_tool(view::WorldInputs& in, std::string_view tool, Float3 origin, Float3 direction)
{
    // Smokes and fires lie on the floor and belong to no entity, so they need a floor point and
    // get neither a name nor a state.
    if (tool == place_tool::smoke || tool == place_tool::molotov) {
        const auto at = view::floor_point(in, origin, direction);
        if (!at) {
            toast(in, "Click the floor.");
            return;
        }
        const bool smoke = tool == place_tool::smoke;
        // The kind is chosen here because the tool's text is not always a kind: the Molotov tool
        // stores a Fire part.
        add_part(in, new_part(kind_text(smoke ? WorldKind::Smoke : WorldKind::Fire), *at, std::nullopt, std::nullopt));
        toast(in, smoke ? "Smoke placed: it stays for the whole run (thrown again every 17 s). Properties sets from "
                           "which difficulty."
                         : "Fire placed: it keeps burning for the whole run and hurts the player. A smoke near it "
                           "puts it out in game.");
        return;
    }
    if (tool == place_tool::door || tool == place_tool::vent) {
        place_door_or_vent(in, tool, origin, direction);
        return;
    }
    if (tool == place_tool::bomb) {
        if (auto at = view::floor_point(in, origin, direction))
            bomb_panel::place_bomb(in, *at);
        else
            toast(in, "Click the floor where the bomb lies (inside the bomb site).");
    }
}

void repick_entity(view::WorldInputs& in, std::string_view part_id, const std::optional<Double3>& surface,
                   const std::optional<Double3>& floor)
{
    // The part is looked up by its Id at the time of the click, so one removed since the pick
    // began ends in a toast instead of an edit to another part.
    const auto index = arena::world_part_index(in.document.arena, part_id);
    if (!index) {
        toast(in, "That world part is gone.");
        return;
    }
    const auto entities = entities_of_map(in.document.arena);
    if (!entities) {
        toast(in, "The map's doors and vents aren't known (map not loaded).");
        return;
    }
    const WorldPartRef found = *arena::world_part_at(in.document.arena, *index);
    const std::string kind(found.kind_text());
    const std::optional<Double3> point = surface ? surface : floor;
    // No ray is passed, so only the pass around the point runs. With neither a surface nor a floor
    // point it finds nothing and the user is asked to pick again.
    const MapEntity* entity = entity_at_click(kind, std::nullopt, point, *entities);
    if (!entity) {
        const bool door = found.kind() == WorldKind::Door;
        show_toast(in, fmt::format("No {} there: pick again.", door ? "door" : "vent or window"), 4, ToastKind::Info);
        return;
    }
    set_part_entity(in, *index, *entity, *entities);
}

std::optional<EntityBox> entity_box(const Value& value, std::span<const MapEntity> entities)
{
    const WorldPartRef part(value);
    if (!arena::is_map_entity_kind(part.kind()))
        return std::nullopt;
    const auto pos = pos_of(part);
    if (!pos)
        return std::nullopt;
    // The same search as in draw_part, so the box a part is picked by is the box drawn for it.
    const MapEntity* entity = find_entity(part.kind_text(), part.entity(), *pos, entities);
    if (!entity)
        return std::nullopt;
    return box_of(*entity);
}

std::string_view world_kind_title(std::string_view kind)
{
    // A kind the format knows is titled by its own name.
    const auto known = arena::world_kind(kind);
    return known ? kind_text(*known) : std::string_view("Unknown");
}

std::string part_subtitle(const Value& value)
{
    const WorldPartRef part(value);
    const auto kind = part.kind();
    // Smokes and fires are told apart by kind before any state is read, so a "State" on such a
    // part does not show.
    std::string text = kind == WorldKind::Smoke || kind == WorldKind::Fire
                           ? std::string("whole run")
                           : std::string(labels::door_state_title(part.kind_text(), part.state()));
    if (!part.from().empty())
        return fmt::format("{} \u00b7 from {}", text, part.from());
    return text;
}

std::string part_label(const Value& value)
{
    const WorldPartRef part(value);
    if (!part.name().empty())
        return std::string(part.name());
    return fmt::format("{} {}", world_kind_title(part.kind_text()), part.id());
}

} // namespace editor::world
