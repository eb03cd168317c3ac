/*
 * Turns queued edit records into changes of the arena's JSON document and builds the values those
 * records carry. A record names its set by index and apply_to_document looks it up when the edit's
 * turn comes, so no record holds a pointer into the document. A set is placed by a Zone or a Grid,
 * and switching removes one before writing the other. A clicked floor point becomes an Origin 64
 * units higher and, when a spawn reads, a Yaw toward it.
 */
#include "tolvo-editor/document/target_edits.h"

#include "tolvo-editor/document/member_reads.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace editor::targets_panel {

namespace {

namespace json = ::arena::json;

constexpr std::array<std::string_view, 13> set_order = {"Id",    "Name",     "Enabled", "Zone",    "Grid",
                                                         "Size",  "Height",   "AtOnce",  "Total",   "Respawn",
                                                         "Lifetime", "Move", "Color"};
constexpr std::array<std::string_view, 5> grid_order = {"Origin", "Yaw", "Rows", "Cols", "Spacing"};
constexpr std::array<std::string_view, 3> move_order = {"Speed", "Span", "Yaw"};
constexpr double to_radians = 0.017453292519943295;
constexpr double to_degrees = 57.29577951308232;

// fmod keeps the sign of its first argument, so 360 is added and fmod taken again to bring the
// rest into [0, 360). 270 goes 450, 90, 450, 90 and ends as -90; 180 ends as -180.
double normalised(double degrees) { return std::fmod(std::fmod(degrees + 180, 360) + 360, 360) - 180; }

void write(Value& object, std::string_view member, std::optional<Value> value, std::span<const std::string_view> order)
{
    if (value)
        arena::set_field_in_order(object, std::string(member), std::move(*value), order);
    else if (auto* members = object.get_if<base::json::Object>())
        members->erase(member);
}

// The pointer leads into the arena's own array and holds only until that array changes, so each
// edit looks its set up again. Null covers both a missing list and an index past its end.
Value* set_at(Value& arena, std::size_t index)
{
    base::json::Array* sets = arena::array_at_path_mut(arena, "Targets");
    return sets && index < sets->size() ? &(*sets)[index] : nullptr;
}

// None also covers a first spawn whose Pos does not read; later spawns are not tried.
std::optional<::arena::V3> first_spawn(const Value& arena)
{
    const auto spawns = json::array_at_path(arena, "Player.Spawns");
    return spawns.empty() ? std::nullopt : json::xyz_field(spawns.front(), "Pos");
}

bool id_used(const Value& arena, std::string_view id)
{
    if (arena::find_by_id(arena, id))
        return true;
    for (std::string_view list : {"Targets", "Events"})
        for (const Value& object : json::array_field(arena, list))
            if (json::id_of(object) == id)
                return true;
    return false;
}

double rounded(double v) { return std::round(v * 1000) / 1000 + 0.0; }

// The grid's yaw from the floor point toward the first spawn; none without a spawn.
std::optional<double> yaw_toward_spawn(const Value& arena, arena::Vec3 point)
{
    const auto spawn = first_spawn(arena);
    if (!spawn)
        return std::nullopt;
    // The direction runs from the point to the spawn: a point at (0, 0) with the spawn at (0, 100)
    // gives 90.
    return rounded(normalised(std::atan2(spawn->y - point.y, spawn->x - point.x) * to_degrees));
}

// Indexed by SetField, so the entries must keep the enum's order, which is not that of set_order;
// a moved name would make edits write another member. The names are literals, so the records can
// hold them as views.
constexpr std::array<std::string_view, 11> set_fields = {"Enabled", "Name",    "Zone",     "Size", "Height", "AtOnce",
                                                          "Total",   "Respawn", "Lifetime", "Move", "Color"};
constexpr std::array<std::string_view, 5> grid_fields = {"Origin", "Yaw", "Rows", "Cols", "Spacing"};
constexpr std::array<std::string_view, 3> move_fields = {"Speed", "Span", "Yaw"};

} // namespace

SetMember set_member(std::size_t set, SetField field, std::optional<Value> value)
{
    return {set, set_fields[static_cast<std::size_t>(field)], std::move(value)};
}

SetGridMember grid_member(std::size_t set, GridField field, std::optional<Value> value)
{
    return {set, grid_fields[static_cast<std::size_t>(field)], std::move(value)};
}

SetMoveMember move_member(std::size_t set, MoveField field, std::optional<Value> value)
{
    return {set, move_fields[static_cast<std::size_t>(field)], std::move(value)};
}

// The pointer leads into the edit itself and lasts no longer than its value. An edit that removes
// Origin gives null too.
const Value* written_origin(const TargetEdit& edit)
{
    const auto* grid = std::get_if<SetGridMember>(&edit);
    return grid && grid->member == grid_fields[static_cast<std::size_t>(GridField::Origin)] && grid->value
               ? &*grid->value
               : nullptr;
}

Value new_swing()
{
    Value move = base::json::Object{};
    arena::set_field(move, "Speed", Value(80));
    arena::set_field(move, "Span", Value(64));
    return move;
}

// True means that the set exists, not that it changed: a set without a Grid is left as it was.
bool pick_grid_origin(Value& arena, std::size_t set, arena::Vec3 floor)
{
    // The arena is read for the spawn while the set inside it is written, so the spawn is read from a copy.
    const Value before = arena;
    Value* target = set_at(arena, set);
    if (!target)
        return false;
    write_grid_pick(*target, before, floor);
    return true;
}

bool pick_zone(Value& arena, std::size_t set, std::string zone_id)
{
    Value* target = set_at(arena, set);
    if (!target)
        return false;
    write_zone_pick(*target, std::move(zone_id));
    return true;
}

Applied apply_to_document(Value& arena, std::vector<TargetEdit> edits)
{
    Applied applied;
    for (TargetEdit& edit : edits) {
        if (auto* set = std::get_if<SetMember>(&edit)) {
            if (Value* target = set_at(arena, set->set)) {
                write(*target, set->member, std::move(set->value), set_order);
                applied.changed = true;
            }
        } else if (auto* grid = std::get_if<SetGridMember>(&edit)) {
            Value* target = set_at(arena, grid->set);
            // No Grid is created here: without one the edit is dropped and changed is not raised.
            if (Value* object = target ? arena::member_mut(*target, "Grid") : nullptr) {
                write(*object, grid->member, std::move(grid->value), grid_order);
                applied.changed = true;
            }
        } else if (auto* move = std::get_if<SetMoveMember>(&edit)) {
            Value* target = set_at(arena, move->set);
            if (Value* object = target ? arena::member_mut(*target, "Move") : nullptr) {
                write(*object, move->member, std::move(move->value), move_order);
                applied.changed = true;
            }
        } else if (auto* zone = std::get_if<UseZone>(&edit)) {
            if (Value* target = set_at(arena, zone->set)) {
                const auto zones = json::array_field(arena, "Zones");
                // Without zones the set still gets a Zone, as empty text.
                std::string first(zones.empty() ? std::string_view() : json::id_of(zones.front()));
                write(*target, "Grid", std::nullopt, set_order);
                write(*target, "Zone", Value(std::move(first)), set_order);
                applied.changed = true;
            }
        } else if (auto* use_grid = std::get_if<UseGrid>(&edit)) {
            if (Value* target = set_at(arena, use_grid->set)) {
                // A whole set is built just for its Grid, placed before the first spawn; the
                // edited set keeps its own Id and counts.
                Value fresh = new_set(arena);
                Value grid_value = *arena::member_mut(fresh, "Grid");
                write(*target, "Zone", std::nullopt, set_order);
                write(*target, "Height", std::nullopt, set_order);
                write(*target, "Grid", std::move(grid_value), set_order);
                applied.changed = true;
            }
        } else if (auto* add = std::get_if<AddSet>(&edit)) {
            // A missing list goes at its place in the root's order; one of another kind is replaced where it is.
            if (!json::field(arena, "Targets") && arena.is<base::json::Object>())
                arena::set_field_in_order(arena, "Targets", Value(base::json::Array{}), arena::known_members(""));
            arena::add_object(arena, "Targets");
            base::json::Array& list = *arena::array_at_path_mut(arena, "Targets");
            list.push_back(std::move(add->set));
            applied.added = list.size() - 1;
            applied.changed = true;
        } else if (auto* pick = std::get_if<StartPick>(&edit)) {
            // A pick leaves the document alone, so changed is not raised; a later pick in the
            // batch replaces this one.
            applied.pick = std::move(*pick);
        }
    }
    return applied;
}

Value new_set(const Value& arena)
{
    const auto spawns = json::array_at_path(arena, "Player.Spawns");
    const auto pos = spawns.empty() ? std::nullopt : json::xyz_field(spawns.front(), "Pos");
    // Used when no spawn position reads: the eye at (0, 0, 64) with yaw 0 puts the grid at (256,
    // 0, 64).
    arena::Vec3 eye{0, 0, 64};
    double yaw = 0;
    if (pos) {
        eye = {pos->x, pos->y, pos->z + 64};
        yaw = json::number_field(spawns.front(), "Yaw").value_or(0);
    }
    const arena::Vec3 origin{eye.x + 256 * std::cos(yaw * to_radians), eye.y + 256 * std::sin(yaw * to_radians), eye.z};
    // The spawn's yaw turned half round and put into [-180, 180): adding 360 where normalised adds
    // 180 makes the turn. Yaw 90 gives -90 and yaw 0 gives -180.
    const double grid_yaw = rounded(std::fmod(std::fmod(yaw + 360, 360) + 360, 360) - 180);
    std::string id;
    // The lowest free number wins, so gaps are filled: with t1 and t3 taken the new Id is t2.
    for (std::uint64_t n = 1;; ++n) {
        id = fmt::format("t{}", n);
        if (!id_used(arena, id))
            break;
    }
    Value grid = base::json::Object{};
    arena::set_field(grid, "Origin", arena::xyz_value(origin));
    // Always a float: a new grid's yaw keeps its decimal form even when whole.
    arena::set_field(grid, "Yaw", Value(grid_yaw));
    arena::set_field(grid, "Rows", Value(2));
    arena::set_field(grid, "Cols", Value(3));
    Value set = base::json::Object{};
    arena::set_field(set, "Id", Value(std::move(id)));
    arena::set_field(set, "Grid", std::move(grid));
    arena::set_field(set, "AtOnce", Value(2));
    return set;
}

// Takes the Id, rows and counts from new_set and overwrites the place. When no spawn position
// reads, the Yaw of -180 from new_set stays.
Value placed_set(const Value& arena, arena::Vec3 floor)
{
    Value set = new_set(arena);
    Value& grid = *arena::member_mut(set, "Grid");
    arena::set_field_in_order(grid, "Origin", arena::xyz_value({floor.x, floor.y, floor.z + 64}), grid_order);
    if (auto yaw = yaw_toward_spawn(arena, floor))
        arena::set_field_in_order(grid, "Yaw", arena::number_value(*yaw), grid_order);
    return set;
}

void write_grid_pick(Value& set, const Value& arena, arena::Vec3 floor)
{
    Value* grid = arena::member_mut(set, "Grid");
    if (!grid)
        return;
    arena::set_field_in_order(*grid, "Origin", arena::xyz_value({floor.x, floor.y, floor.z + 64}), grid_order);
    // Without a spawn the Grid keeps the Yaw it had, so the pick only moves it.
    if (auto yaw = yaw_toward_spawn(arena, floor))
        arena::set_field_in_order(*grid, "Yaw", arena::number_value(*yaw), grid_order);
}

void write_zone_pick(Value& set, std::string zone_id)
{
    // The Grid has to go, as set_summary shows a set with a Grid object as a grid whatever its
    // Zone says.
    write(set, "Grid", std::nullopt, set_order);
    write(set, "Zone", Value(std::move(zone_id)), set_order);
}

Value angle_value(double degrees) { return arena::number_value(normalised(degrees)); }

Value whole_value(double value, std::int64_t low, std::int64_t high)
{
    // The range is checked before the cast, as casting a double outside the integer's range is
    // undefined. The negated test also catches NaN, which compares false and so gives low. With
    // [1, 64], 2.5 gives 3 and 70 gives 64.
    const double whole = std::round(value);
    if (!(whole >= static_cast<double>(low)))
        return Value(low);
    if (whole > static_cast<double>(high))
        return Value(high);
    return Value(static_cast<std::int64_t>(whole));
}

Value height_value(double from, double to, bool changed_from, double value)
{
    // The changed bound wins and pushes the other along: 0 to 64 with the lower set to 80 becomes
    // 80 to 80, and with the upper set to -10 becomes -10 to -10. An infinite value is ignored as
    // NaN is.
    if (std::isfinite(value)) {
        if (changed_from) {
            from = value;
            to = std::max(to, value);
        } else {
            to = value;
            from = std::min(from, value);
        }
    }
    return Value(base::json::Array{arena::number_value(from), arena::number_value(to)});
}

std::optional<Value> positive_or_removed(double value)
{
    // Written as a negation so that NaN means removal too.
    if (!(value > 0))
        return std::nullopt;
    return arena::number_value(value);
}

std::uint32_t set_color(const Value& set)
{
    const std::string_view colour = json::str_field(set, "Color");
    std::uint32_t value = 0;
    if (colour.size() != 7 || colour[0] != '#')
        return 0xff8c00;
    // from_chars stops at the first character that is no hex digit and still reports success, so
    // the end is compared as well: "#12zz00" stops after 12 and gives the default.
    const auto [end, error] = std::from_chars(colour.data() + 1, colour.data() + 7, value, 16);
    if (error != std::errc() || end != colour.data() + 7 || colour[1] == '-' || colour[1] == '+')
        return 0xff8c00;
    return value;
}

std::string set_summary(const Value& set)
{
    const std::int64_t at_once = arena::integer_field(set, "AtOnce").value_or(1);
    const Value* grid = json::field(set, "Grid");
    // A Grid object decides the form even beside a Zone. Missing Rows or Cols show as 0, a missing
    // AtOnce as 1.
    if (grid && grid->is<base::json::Object>())
        return fmt::format("grid {}×{} · {} up", arena::integer_field(*grid, "Rows").value_or(0),
                           arena::integer_field(*grid, "Cols").value_or(0), at_once);
    return fmt::format("zone {} · {} up", json::str_field(set, "Zone"), at_once);
}

void sets_using_zone(const Value& arena, std::string_view zone_id, std::vector<std::string>& uses)
{
    for (const Value& set : json::array_field(arena, "Targets")) {
        const Value* zone = json::field(set, "Zone");
        const auto* text = zone ? zone->get_if<std::string>() : nullptr;
        // Only a text Zone equal to the Id counts, and a set that has a Grid as well is still
        // listed.
        if (!text || *text != zone_id)
            continue;
        const std::string_view name = json::str_field(set, "Name");
        uses.push_back("target set " + std::string(name.empty() ? json::id_of(set) : name));
    }
}

} // namespace editor::targets_panel
