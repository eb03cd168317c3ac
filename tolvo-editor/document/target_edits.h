#pragma once
// The target sets' edits without the GUI: the edit records the Targets panel's rows queue and their effect on the
// document, the member orders, a new set, the grid a click in the view places, the two picks' writes, what the
// number rows turn a change into, and the small readers of the outline and the dock (colour, summary, uses).
#include "tolvo-editor/document/arena_edit.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace editor::targets_panel {

using base::json::Value;

// One change the rows ask for; a member edit without a value removes the member. The set is named by its place
// in "Targets", except by a pick, which names it by Id.
struct SetMember {
    std::size_t set = 0;
    std::string_view member;
    std::optional<Value> value;
};
struct SetGridMember {
    std::size_t set = 0;
    std::string_view member;
    std::optional<Value> value;
};
struct SetMoveMember {
    std::size_t set = 0;
    std::string_view member;
    std::optional<Value> value;
};
struct UseZone {
    std::size_t set = 0;
};
struct UseGrid {
    std::size_t set = 0;
};
struct AddSet {
    Value set;
};
struct StartPick {
    bool grid = false;
    std::string id;
};
using TargetEdit = std::variant<SetMember, SetGridMember, SetMoveMember, UseZone, UseGrid, AddSet, StartPick>;

// What applying the edits did to the document: whether it changed, the place of the last set added, and the last
// pick asked for (which the caller starts).
struct Applied {
    bool changed = false;
    std::optional<std::size_t> added;
    std::optional<StartPick> pick;
};
// The members the rows change, of a set, of its Grid and of its Move; each edit names its member through them.
enum class SetField : std::uint8_t { Enabled, Name, Zone, Size, Height, AtOnce, Total, Respawn, Lifetime, Move, Color };
enum class GridField : std::uint8_t { Origin, Yaw, Rows, Cols, Spacing };
enum class MoveField : std::uint8_t { Speed, Span, Yaw };
SetMember set_member(std::size_t set, SetField field, std::optional<Value> value);
SetGridMember grid_member(std::size_t set, GridField field, std::optional<Value> value);
SetMoveMember move_member(std::size_t set, MoveField field, std::optional<Value> value);
// The Origin a grid edit writes; null for any other edit.
const Value* written_origin(const TargetEdit& edit);
// The Move the Swing box starts a set with: 80 units a second over 64 units.
Value new_swing();

// Applies the edits in order; an edit for a set that is gone does nothing, a Grid or Move edit of a set without
// that object neither.
Applied apply_to_document(Value& arena, std::vector<TargetEdit> edits);

// A new grid set 256 units in front of the first spawn's eye, facing back toward it, with the first free Id "t1",
// "t2" ...; not yet added.
Value new_set(const Value& arena);
// The set that a click at the floor point places: its grid's bottom row at eye height above the point, facing the
// first spawn when there is one.
Value placed_set(const Value& arena, arena::Vec3 floor);
// A grid pick: Origin (and, facing the first spawn, Yaw) of the set's Grid; nothing for a set without a Grid.
void write_grid_pick(Value& set, const Value& arena, arena::Vec3 floor);
// A zone pick: the set becomes one of the zone `zone_id`.
void write_zone_pick(Value& set, std::string zone_id);
// The two picks on the set at `set` of the arena; false when there is no such set.
bool pick_grid_origin(Value& arena, std::size_t set, arena::Vec3 floor);
bool pick_zone(Value& arena, std::size_t set, std::string zone_id);

// An angle put into [-180, 180) and written by the number rule.
Value angle_value(double degrees);
// A whole-number field's value: rounded half away from zero, then clamped to [low, high].
Value whole_value(double value, std::int64_t low, std::int64_t high);
// The Height pair after a change of one bound, keeping from <= to; the other bound keeps its value when `value` is
// not a number.
Value height_value(double from, double to, bool changed_from, double value);
// "next after" and "up for": the number for a value above 0, none (removal) otherwise.
std::optional<Value> positive_or_removed(double value);

// "Color" as 0xRRGGBB, orange 0xFF8C00 when it does not read.
std::uint32_t set_color(const Value& set);
// "grid {rows}×{cols} · {at once} up" or "zone {zone} · {at once} up".
std::string set_summary(const Value& set);
// Appends "target set <Name or Id>" for every set placed in the zone.
void sets_using_zone(const Value& arena, std::string_view zone_id, std::vector<std::string>& uses);

} // namespace editor::targets_panel
