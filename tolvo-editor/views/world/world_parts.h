#pragma once
// The arena's world parts ("World": lasting smokes and fires, and the map's doors, vents and windows whose state
// the arena sets): the rules that tie a part to an entity of the loaded map, the placing tools that add parts, the
// repeated pick that ties a part to another entity, and the short texts that name parts in lists and pickers.
#include "tolvo-editor/views/world/map_world.h"

#include "base/json/value.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace assets::map {
struct InteractiveEntity;
}
namespace editor::view {
struct WorldInputs;
}

namespace editor::world {

using MapEntity = assets::map::InteractiveEntity;

// An entity's box: its own bounds, else its origin ± 8 on each axis.
struct EntityBox {
    Float3 min{};
    Float3 max{};
};
EntityBox box_of(const MapEntity& entity);

// Whether a part of `kind` may stand for an entity of `class_name`: a door for "prop_door_rotating"; a vent or a
// window for "prop_dynamic", "func_breakable", "func_breakable_surf" and "prop_dynamic_override"; smoke, fire and
// any other kind for none.
bool class_fits_kind(std::string_view kind, std::string_view class_name);

// The entity a click means for a part of `kind`: the fitting entity whose box (grown by 4) the ray enters first,
// else the fitting entity whose box lies nearest the point within 96; none otherwise. Ties go to the earlier one.
const MapEntity* entity_at_click(std::string_view kind, const std::optional<picking::Ray>& ray,
                                 const std::optional<Double3>& point, std::span<const MapEntity> entities);

// The entity a stored part means: with a name, the fitting entity of that name (ASCII case ignored) nearest `pos`
// at any distance; without one, the nearest fitting entity within 64 of `pos`. Ties go to the earlier one.
const MapEntity* find_entity(std::string_view kind, std::string_view name, Double3 pos,
                             std::span<const MapEntity> entities);

// The entities of the open arena's map (its "Map"), as the map loader registered them; none while not loaded.
std::shared_ptr<const std::vector<MapEntity>> entities_of_map(const base::json::Value& arena);

// A new part: "Id" (empty, the id reconciliation gives one), "Kind", "Pos", then "Entity" when the name is given and
// not empty, then "State" when given.
base::json::Value new_part(std::string_view kind, Double3 pos, std::optional<std::string_view> entity,
                           std::optional<std::string_view> state);
// Appends the part to "World" (made an array when it is missing or of another type), selects it, shows a hidden
// World layer and commits the edit.
void add_part(view::WorldInputs& in, base::json::Value part);
// Points part `index` at the entity: "Pos" its origin, "Entity" its name when that names exactly one entity of the
// list (else no "Entity"); "Kind" and "State" stay. The edit is committed.
void set_part_entity(view::WorldInputs& in, std::size_t index, const MapEntity& entity, std::span<const MapEntity> entities);

// A click in the view with a placing tool ("Smoke", "Molotov", "Door", "Vent", "Bomb"); the ray runs from the camera
// through the pointer. Refusals are toasts; another tool name does nothing.
void place_with_tool(view::WorldInputs& in, std::string_view tool, Float3 origin, Float3 direction);

// Ties the part of that Id to the map entity nearest the click's surface point (else its floor point), within 96.
void repick_entity(view::WorldInputs& in, std::string_view part_id, const std::optional<Double3>& surface,
                   const std::optional<Double3>& floor);

// The box the view picks a door, vent or window part by: the box of the entity find_entity finds for it; none for
// other kinds, without "Pos", without an entity list or when no entity is found.
std::optional<EntityBox> entity_box(const base::json::Value& part, std::span<const MapEntity> entities);

// The outline's second line of a part: "whole run" for a smoke or fire, else its state's title; " · from <From>"
// after it when "From" is a non-empty text.
std::string part_subtitle(const base::json::Value& part);

// "Smoke", "Fire", "Door", "Vent", "Glass"; "Unknown" for any other text.
std::string_view world_kind_title(std::string_view kind);

// A part's label in messages: its "Name" when not empty, else its kind's title, a space and its "Id".
std::string part_label(const base::json::Value& part);


} // namespace editor::world
