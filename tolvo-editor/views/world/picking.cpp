/*
 * Turns presses, drags and releases in the 3D view into selections and edits of the arena. A press
 * enters at pick_in_view, which offers it to the run preview, then to a waiting pick, then to the
 * current tool; the tool casts the pointer's ray at the map or at the drawn objects and either
 * edits the document or selects. What the press began is kept in ViewState, where drag_to reads it
 * on later moves and release_press settles it before end_gesture clears it. Two-click tools and
 * paths keep their progress outside that gesture state, so it lasts from one click to the next.
 */
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/preview_fire.h"

#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/aiming.h"
#include "tolvo-editor/views/world/bomb.h"
#include "tolvo-editor/views/world/handles.h"
#include "tolvo-editor/views/world/key_pick.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/pick_mode.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/views/world/target_sets.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_parts.h"
#include "tolvo-editor/views/variants/operations.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/handle_writers.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/document/objects/bomb.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/path.h"
#include "tolvo-editor/document/objects/point.h"
#include "tolvo-editor/document/objects/prop.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/target_set.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/world_part.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/document/value_builders.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/document/shapes.h"

#include "cs2-render/pose/bot_hit.h"
#include "cs2-assets/map/entities.h"
#include "arena-format/json/access.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace editor::view {

namespace {

using base::json::Value;
namespace json = ::arena::json;

// Radians in one degree: multiply to go to radians, divide to come back to degrees.
constexpr double degrees = 0.017453292519943295;
// The distance offered for a path, which is matched on screen and has no distance along the ray.
// It is finite, so it beats the infinity object_under_pointer starts from, yet so large that an
// object the ray really meets wins over the path.
constexpr float path_distance = 1.7014117e38f;

// Rounds to thousandths, so 12.34567 becomes 12.346.
double round3(double v)
{
    const double r = std::round(v * 1000) / 1000;
    // A small negative such as -0.0002 rounds to -0.0, which compares equal to 0 and is returned
    // as plain 0, so no minus sign reaches the stored value.
    return r == 0 ? 0 : r;
}

bool layer_hidden(const view::WorldInputs& in, ObjectKind kind) { return !outline::layer_visible(in, kind); }

// Shows a hidden layer again, so that what was just placed is seen.
void show_layer(view::WorldInputs& in, ObjectKind kind)
{
    // The call is a toggle, so it must run only for a hidden layer: on a visible one it would hide
    // what was just placed.
    if (!outline::layer_visible(in, kind))
        outline::toggle_kind_layer(in, kind);
}

std::optional<Double3> double3(const std::optional<::arena::V3>& p)
{
    return p ? std::optional<Double3>(Double3{p->x, p->y, p->z}) : std::nullopt;
}

// The position member of an object of any kind that stands at one point.
std::optional<Double3> pos_of(const Value& object)
{
    return double3(json::xyz_field(object, arena::point_member_name(arena::PointMember::Pos)));
}

arena::Vec3 vec(Double3 p) { return {p[0], p[1], p[2]}; }

// The slab test of an axis-aligned box: the entry parameter (at least 0) when the ray meets it.
std::optional<float> ray_box(Float3 origin, Float3 direction, Double3 lo, Double3 hi)
{
    // Starting at 0 rather than minus infinity drops boxes behind the origin, whose t_max comes
    // out negative, and gives 0 when the ray starts inside the box.
    double t_min = 0, t_max = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A zero direction component gives an infinite inverse. The slab then spans minus to plus
        // infinity when the origin lies between its planes, and misses when it lies outside, so
        // only an origin exactly on a plane (0 times infinity) needs the NaN branch.
        const double inv = 1.0 / direction[i];
        double t0 = (lo[i] - origin[i]) * inv, t1 = (hi[i] - origin[i]) * inv;
        if (std::isnan(t0) || std::isnan(t1)) {
            // Parallel to this slab with the origin on its plane: inside when within the slab.
            if (origin[i] < lo[i] || origin[i] > hi[i])
                return std::nullopt;
            // The ray stays within this slab for its whole length, so the slab narrows nothing.
            continue;
        }
        // A ray running towards the negative side meets the high plane first.
        if (t0 > t1)
            std::swap(t0, t1);
        t_min = std::max(t_min, t0);
        t_max = std::min(t_max, t1);
    }
    // The ray must be inside all three slabs at once. Entering x at 10 and leaving y at 8 means it
    // left one before reaching the other: a miss.
    if (t_min > t_max)
        return std::nullopt;
    return static_cast<float>(t_min);
}

// Tests a standing figure's box, 32 wide and 72 high, with the spot at the middle of its base. No
// spot means no hit.
std::optional<float> stand_box(Float3 o, Float3 d, const std::optional<Double3>& p)
{
    if (!p)
        return std::nullopt;
    return ray_box(o, d, {(*p)[0] - 16, (*p)[1] - 16, (*p)[2]}, {(*p)[0] + 16, (*p)[1] + 16, (*p)[2] + 72});
}

// A bot stands on its spot; its character's body, not a box around the spot, is what a click meets.
std::optional<float> bot_body(Float3 o, Float3 d, const Value& bot)
{
    auto p = double3(arena::BotRef(bot).position());
    if (!p)
        return std::nullopt;
    // The bot's position is taken as the point between its feet, not as the body's centre.
    const render::Vec3 feet{static_cast<float>((*p)[0]), static_cast<float>((*p)[1]), static_cast<float>((*p)[2])};
    return render::pose::ray_hits_bot({o[0], o[1], o[2]}, {d[0], d[1], d[2]}, feet, false);
}

// An axis-aligned cube around c; r is half its side, so 10 gives a cube 20 wide.
std::optional<float> cube(Float3 o, Float3 d, Double3 c, double r)
{
    return ray_box(o, d, {c[0] - r, c[1] - r, c[2] - r}, {c[0] + r, c[1] + r, c[2] + r});
}

// Turns the ray instead of the box, so the plain slab test still serves a turned zone. Turning
// keeps lengths, so the parameter returned compares directly with that of other objects.
std::optional<float> zone_hit(Float3 o, Float3 d, const Value& zone)
{
    const arena::Box box = arena::zone_shape(zone);
    const double yaw = arena::zone_yaw(zone) * degrees;
    const double cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
    // The ray turned into the zone's own frame: by -yaw about its centre.
    const double c = std::cos(-yaw), s = std::sin(-yaw);
    const double ox = o[0] - cx, oy = o[1] - cy;
    // The origin turns about the zone's centre. With a yaw of 90, c is 0 and s is -1, so an origin
    // 10 to the +x side of the centre lands 10 to its -y side. Height is untouched, since yaw
    // turns about the vertical.
    const Float3 origin{static_cast<float>(cx + ox * c - oy * s), static_cast<float>(cy + ox * s + oy * c), o[2]};
    // A direction has no place, so it is turned without the centre being taken off and added back.
    const Float3 direction{static_cast<float>(d[0] * c - d[1] * s), static_cast<float>(d[0] * s + d[1] * c), d[2]};
    return ray_box(origin, direction, {box.min.x, box.min.y, box.min.z}, {box.max.x, box.max.y, box.max.z});
}

// Meets the ray with the wall's upright plane, then checks that the point lies between the wall's
// ends and between its bottom and top. Both faces can be clicked.
std::optional<float> wall_hit(Float3 o, Float3 d, const Value& wall_value)
{
    const arena::WallRef wall(wall_value);
    // An end that can't be read counts as 0, 0, 0.
    const Double3 from = double3(wall.from()).value_or(Double3{});
    const Double3 to = double3(wall.to()).value_or(Double3{});
    const double height = wall.height();
    // The clickable quad is level even when the ends are not: with ends at heights 0 and 40 and a
    // wall height of 128 it runs from -16 to 168.
    const double bottom = std::min(from[2], to[2]) - 16, top = std::max(from[2], to[2]) + height;
    // The quad's plane holds the line and the vertical; its normal is horizontal.
    const double ex = to[0] - from[0], ey = to[1] - from[1];
    const double nx = -ey, ny = ex;
    const double denominator = nx * d[0] + ny * d[1];
    // Zero when the ray runs along the plane, and also when both ends share one x and y, as the
    // normal then has no length. Either way there is no single meeting point to divide out.
    if (std::abs(denominator) < 1e-8)
        return std::nullopt;
    const double t = (nx * (from[0] - o[0]) + ny * (from[1] - o[1])) / denominator;
    // Written as a negation so that NaN is refused along with planes behind the origin.
    if (!(t > 0))
        return std::nullopt;
    const double px = o[0] + t * d[0], py = o[1] + t * d[1], pz = o[2] + t * d[2];
    const double length2 = ex * ex + ey * ey;
    // The share of the way from the first end to the second: 0 at `from`, 1 at `to`, 0.5 in the
    // middle. Values outside that range lie on the plane beyond the wall's ends.
    const double along = length2 > 0 ? ((px - from[0]) * ex + (py - from[1]) * ey) / length2 : 0;
    if (along < 0 || along > 1 || pz < bottom || pz > top)
        return std::nullopt;
    return static_cast<float>(t);
}

// Matches a path in screen units, because its points and lines are thin and would be hard to meet
// with a ray. A point counts within 8 of the pointer and a line within 6, however far off the path
// is.
bool path_near(const view::WorldInputs& in, const Value& path_value, float x, float y)
{
    const arena::PathRef path(path_value);
    std::vector<std::optional<std::pair<float, float>>> screen;
    for (std::size_t i = 0; i < path.point_count(); ++i) {
        auto p = path.point(i);
        // An entry is kept even for a point with no place on screen, so neighbours in the list
        // stay neighbours on the path.
        screen.push_back(p ? in.camera.world_to_screen({static_cast<float>(p->x), static_cast<float>(p->y),
                                                         static_cast<float>(p->z)})
                           : std::nullopt);
    }
    for (const auto& s : screen)
        if (s && std::hypot(s->first - x, s->second - y) <= 8)
            return true;
    for (std::size_t i = 1; i < screen.size(); ++i) {
        // A line needs both ends on screen. Skipping it avoids joining two points that don't
        // follow each other.
        if (!screen[i - 1] || !screen[i])
            continue;
        const auto [ax, ay] = *screen[i - 1];
        const auto [bx, by] = *screen[i];
        const float dx = bx - ax, dy = by - ay;
        const float length2 = dx * dx + dy * dy;
        // The nearest spot on the line, held between its ends. For a line from (0, 0) to (100, 0)
        // and the pointer at (30, 5), t is 0.3 and the distance 5, a hit. Two points that fall
        // together on screen would divide by zero, so the first one is used.
        const float t = length2 < 1e-6f ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0f, 1.0f);
        if (std::hypot(ax + t * dx - x, ay + t * dy - y) <= 6)
            return true;
    }
    return false;
}

// Where the selection stands: a spawn's or bot's Pos, a zone's floor centre, a wall's middle, a target grid's
// origin.
std::optional<Double3> anchor_of(const Value& object, ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Zone: {
        // The frame's floor: a box zone reaches 16 below the floor it was drawn on.
        const arena::ZoneRef zone(object);
        const arena::Box box = zone.box();
        // A box zone from -16 to 112 gives 0. One less than 16 high would give a floor above its
        // own top, so the top is the limit. A cylinder's bottom is used as it is.
        return Double3{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                       zone.is_cylinder() ? box.min.z : std::min(box.min.z + 16, box.max.z)};
    }
    case ObjectKind::Wall: {
        const arena::WallRef wall(object);
        auto from = double3(wall.from()), to = double3(wall.to());
        if (!from || !to)
            return std::nullopt;
        // The lower end's height is the floor the wall is measured from when it is dragged.
        return Double3{((*from)[0] + (*to)[0]) / 2, ((*from)[1] + (*to)[1]) / 2, std::min((*from)[2], (*to)[2])};
    }
    case ObjectKind::Zeduva:
        return double3(arena::ZeduvaRef(object).stand());
    case ObjectKind::Bomb:
        return double3(arena::BombRef(object).spot());
    case ObjectKind::Target: {
        const auto grid = arena::TargetSetRef(object).grid();
        return grid ? double3(grid->origin()) : std::nullopt;
    }
    // These have no single spot that stands for them. Without an anchor drag_to leaves them where
    // they are.
    case ObjectKind::Route:
    case ObjectKind::Path:
        return std::nullopt;
    default:
        return pos_of(object);
    }
}

// The step name of a drag of the selection, as undo says it.
std::string_view move_name(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Spawn:
        return "Move spawn";
    case ObjectKind::Bot:
        return "Move bot";
    case ObjectKind::Zeduva:
        return "Move zeduva";
    case ObjectKind::Zone:
        return "Move zone";
    case ObjectKind::Wall:
        return "Move wall";
    case ObjectKind::Point:
        return "Move point";
    case ObjectKind::World:
        return "Move world part";
    case ObjectKind::Prop:
        return "Move prop";
    case ObjectKind::Target:
        return "Move targets";
    case ObjectKind::Bomb:
        return "Move bomb";
    default:
        // Any other kind's drag is named after the tool that drags.
        return tools::tool_info(Tool(BasicTool::Move))->label;
    }
}

// Selects the object (the document asks the view to redraw).
void select_object(view::WorldInputs& in, ObjectKind kind, std::size_t index)
{
    select(in.document, index, kind);
    // The outline shows the kind's group open.
    if (kind != ObjectKind::None)
        settings::unfold_kind_layer(in.settings.folded_layers, kind);
}

void place_spawn(view::WorldInputs& in, Double3 at)
{
    const double yaw = camera_facing(in.camera.yaw);
    auto edit = begin_edit(in.document, "Place spawn");
    const std::size_t index = arena::place_spawn(edit.arena(), vec(at), yaw);
    select_object(in, ObjectKind::Spawn, index);
    // The same press may carry the new spawn on: drag_to moves the selection while this is set.
    // There is no grab offset here, so the spawn's own position follows the pointer.
    in.view.drag_armed = true;
}

// Adds a bot in the arena template's manner and leaves it pressed, so that the rest of the gesture
// decides its variants.
void place_bot(view::WorldInputs& in, Double3 at)
{
    double yaw = camera_facing(in.camera.yaw);
    // The bot looks at the first spawn: placed at (0, 0) with the spawn at (100, 100), it gets a
    // yaw of 45. Within 1 unit of the spawn the angle would mean nothing, so the yaw taken from
    // the camera stays.
    if (const auto first = arena::first_spawn(in.document.arena))
        if (auto spawn = double3(first->position());
            spawn && std::hypot((*spawn)[0] - at[0], (*spawn)[1] - at[1]) > 1.0)
            yaw = std::atan2((*spawn)[1] - at[1], (*spawn)[0] - at[0]) / degrees;
    Value bot = arena::pose_value(vec(at), yaw);
    const templates::TemplateRef from = arena_template(in);
    if (from)
        templates::apply_bot_defaults(*from, bot);
    auto edit = begin_edit(in.document, "Place bot");
    auto& bots = arena::bots_to_add(edit.arena());
    std::int64_t layout = in.document.layout;
    // With such a template a further bot gets a layout of its own, one above the highest in use:
    // 1, 2 and 5 give 6. The arena's first bot takes the layout being shown.
    if (from && from->layout_per_bot && !bots.empty()) {
        std::int64_t highest = 0;
        for (const Value& other : bots)
            highest = std::max(highest, arena::BotRef(other).layout());
        layout = highest + 1;
    }
    if (layout != 0) {
        arena::set_bot_layout(bot, layout);
        // The view follows to the new bot's layout, since object_under_pointer passes over bots of
        // any other layout. Layout 0 is not written to the bot.
        in.document.layout = layout;
    }
    bots.push_back(std::move(bot));
    select_object(in, ObjectKind::Bot, bots.size() - 1);
    // Set in place of drag_armed: drag_to then draws the bot's swing rather than moving it, and
    // release_press knows which bot the template's click or drag applies to.
    in.view.pressed_bot = bots.size() - 1;
}

void place_two_click(view::WorldInputs& in, BasicTool tool, Double3 at, float x, float y)
{
    ViewState& view = in.view;
    // The first click only remembers the point and has the scene made again. The document is not
    // edited until the second click is accepted.
    if (!view.pending) {
        view.pending = PendingPoint{tool, at};
        in.scene_dirty = true;
        return;
    }
    const Double3 first = view.pending->point;
    const bool wall = tool == BasicTool::Wall;
    if (wall) {
        // A wall's length runs across the floor, as the inspector shows it: two clicks stacked up a pillar make
        // no wall, however far apart in height.
        if (std::hypot(at[0] - first[0], at[1] - first[1]) < 8) {
            show_toast(in, "Too short: click further from the first point.", 4, ToastKind::Info);
            // The first point stays pending here and in the zone's case below, so the user can
            // simply click again.
            return;
        }
    } else if (std::abs(at[0] - first[0]) < 8 || std::abs(at[1] - first[1]) < 8) {
        show_toast(in, "Too small: click the opposite corner further away.", 4, ToastKind::Info);
        return;
    }
    const ObjectKind kind = wall ? ObjectKind::Wall : ObjectKind::Zone;
    std::size_t index = 0;
    {
        // The inner block ends the edit before id_at reads the document below.
        auto edit = begin_edit(in.document, wall ? "Place wall" : "Place zone");
        index = wall ? arena::add_wall(edit.arena(), arena::wall_value(vec(first), vec(at)))
                     : arena::add_zone(edit.arena(),
                                       arena::box_zone_value(vec(first), vec(at), 128, arena::drawn_zone_role()));
        select_object(in, kind, index);
        show_layer(in, kind);
        view.pending.reset();
    }
    // The edit gave the new zone its Id.
    if (!wall)
        view.placement = PlacementRequest{id_at(in.document.arena, kind, index), x, y, kind};
}

void place_point(view::WorldInputs& in, Double3 at, float x, float y)
{
    Value point = arena::new_marker_point(vec(at));
    std::size_t index = 0;
    {
        auto edit = begin_edit(in.document, "Place point");
        index = arena::add_point(edit.arena(), std::move(point));
        select_object(in, ObjectKind::Point, index);
        show_layer(in, ObjectKind::Point);
    }
    // The edit gave the new point its Id.
    in.view.placement = PlacementRequest{id_at(in.document.arena, ObjectKind::Point, index), x, y, ObjectKind::Point};
}

// Adds one point per click. A path_in_progress of 0 means this click starts a run; after that it
// holds the path's point count and view.path says which path the clicks go to.
void place_path(view::WorldInputs& in, Double3 at)
{
    ViewState& view = in.view;
    const std::size_t paths = arena::path_count(in.document.arena);
    // The chosen path may have been removed since. With 2 paths left, index 2 no longer names one
    // and is dropped, so the click starts a new path.
    if (in.pointer.extending_path && *in.pointer.extending_path >= paths)
        in.pointer.extending_path.reset();
    // The first click goes to the end of the path "Add points" chose, or starts a new path.
    if (in.pointer.path_in_progress == 0)
        view.path = in.pointer.extending_path;
    // Checked on later clicks too: if the path being drawn is gone, the click begins another one.
    const bool extending = view.path && *view.path < paths;
    auto edit = begin_edit(in.document, extending ? "Add path point" : "Place path");
    if (extending) {
        if (const auto count = arena::add_path_point(edit.arena(), *view.path, vec(at)))
            in.pointer.path_in_progress = static_cast<std::uint32_t>(*count);
        select_object(in, ObjectKind::Path, *view.path);
    } else {
        view.path = arena::add_path(edit.arena(), arena::path_value(vec(at)));
        in.pointer.path_in_progress = 1;
        select_object(in, ObjectKind::Path, *view.path);
        show_layer(in, ObjectKind::Path);
    }
}

// Handles come before objects, since they lie on or near the selected object, which would
// otherwise take the click.
void select_or_grab(view::WorldInputs& in, Float3 origin, Float3 direction, float x, float y)
{
    if (auto handle = handle_under_pointer(in, x, y)) {
        // The held handle is drawn lit; the arena is not changed until it moves.
        if (grab_handle(in, handle->name, origin, direction))
            in.view_dirty = true;
        return;
    }
    auto hit = object_under_pointer(in, origin, direction, x, y);
    if (!hit) {
        // A click on nothing clears the selection.
        select(in.document, 0, ObjectKind::None);
        return;
    }
    if (hit->kind == ObjectKind::Bot && in.pointer.modifiers.command) {
        // The same toggle as the Outline's: the bot selected alone joins first, or Del would take only that one.
        toggle_bulk_bot(in.document, hit->index);
        in.view_dirty = true;
        return;
    }
    select_object(in, hit->kind, hit->index);
    // With the Select tool the click ends here; only the Move tool arms a drag, and only for a
    // selection that can be dragged.
    if (in.tool != Tool(BasicTool::Move) || !draggable(in.document.arena, in.document.selection))
        return;
    ViewState& view = in.view;
    view.drag_armed = true;
    view.grab_offset.reset();
    // These are large and anchored at their middle, so without an offset the middle would jump to
    // the pointer. Grabbed at (130, 50) with the anchor at (100, 40), the offset is (30, 10),
    // which drag_to takes off again.
    if (hit->kind == ObjectKind::Zone || hit->kind == ObjectKind::Wall) {
        const Value* object = selected_object(in.document.arena, in.document.selection);
        auto floor = floor_point(in, origin, direction);
        auto anchor = object ? anchor_of(*object, hit->kind) : std::nullopt;
        if (floor && anchor)
            view.grab_offset = std::array<double, 2>{(*floor)[0] - (*anchor)[0], (*floor)[1] - (*anchor)[1]};
    }
}

} // namespace

// Gives null when no templates are loaded, so callers test the result before using it.
templates::TemplateRef arena_template(const view::WorldInputs& in)
{
    return in.templates ? in.templates->template_of(in.document.arena) : nullptr;
}

// Empty when nothing is selected, and for kinds without a single spot, such as paths.
std::optional<Double3> selection_anchor(const view::WorldInputs& in)
{
    const Value* object = selected_object(in.document.arena, in.document.selection);
    return object ? anchor_of(*object, in.document.selection.kind) : std::nullopt;
}

// Drops whatever refers to the arena before: indices, half-made placements and a waiting pick,
// which may hold a bot's index that now means another bot.
void arena_replaced(ViewState& view)
{
    view.bot_parts = {};
    // Armed until the scene has been rebuilt for the new arena; follow_crowd_wait ends the wait,
    // at the latest at this time limit.
    view.crowd_wait = {.armed = true, .until = std::chrono::steady_clock::now() + longest_crowd_wait};
    // Another arena's bots may stand at the same indices with the same items' addresses reused.
    view.problem_dots.scene.reset();
    view.pending.reset();
    view.path.reset();
    view.placement.reset();
    view.pick_mode.reset();
    view.saved_releases.clear();
    end_gesture(view);
}

// Ends the wait once the scene has been rebuilt and nothing is pending, or when time runs out. A
// count of 0 before the rebuild belongs to the scene before, so it does not end the wait while
// armed.
void follow_crowd_wait(CrowdWait& wait, bool rebuilt, std::size_t pending, std::chrono::steady_clock::time_point now)
{
    if (!wait.until)
        return;
    if (wait.armed && rebuilt)
        wait.armed = false;
    if ((!wait.armed && pending == 0) || now >= *wait.until)
        wait.until.reset();
}

// Keeps the camera's direction and wraps it around to between -180 and 180: 270 becomes -90, and
// -190 becomes 170.
double camera_facing(double camera_yaw)
{
    double yaw = std::fmod(camera_yaw + 180.0, 360.0);
    // fmod keeps the sign of its input, so for -190 it gives -10, which must become 350 before the
    // 180 is taken off.
    if (yaw < 0)
        yaw += 360;
    return round3(yaw - 180.0);
}

// Finds where the ray meets the floor: on the map's geometry when that is loaded, otherwise on the
// level plane at height 0.
std::optional<Double3> floor_point(const view::WorldInputs& in, Float3 origin, Float3 direction)
{
    const ViewState* view = (&in.view);
    if (view && view->map.sight) {
        auto hit = view->map.sight->cast_ray(origin, direction, 1e6f);
        // With a map loaded, a ray that misses it has no floor point; it does not fall back to the
        // plane at height 0.
        if (!hit)
            return std::nullopt;
        const Double3 h{hit->point[0], hit->point[1], hit->point[2]};
        // Ground less than 20 from the hit gives the height, which settles a click on a low edge.
        // Further away, the hit itself is the answer.
        if (auto ground = ground_below(view->map, h, 20); ground && std::abs(*ground - h[2]) < 20)
            return Double3{h[0], h[1], round3(*ground)};
        return h;
    }
    // A ray this close to level would meet the plane absurdly far away or not at all.
    if (std::abs(direction[2]) < 1e-6f)
        return std::nullopt;
    // From a height of 100 with a direction falling 0.5 per unit, t is 200. A plane behind the
    // camera gives a negative t and is refused.
    const double t = -double(origin[2]) / direction[2];
    if (!(t > 0))
        return std::nullopt;
    return Double3{origin[0] + t * direction[0], origin[1] + t * direction[1], origin[2] + t * direction[2]};
}

// Keeps the point the ray struck, be it a wall or a ceiling, where floor_point would look for
// ground below it. Without a map the two give the same answer.
std::optional<Double3> surface_point(const view::WorldInputs& in, Float3 origin, Float3 direction)
{
    const ViewState* view = (&in.view);
    if (view && view->map.sight)
        if (auto hit = view->map.sight->cast_ray(origin, direction, 1e6f))
            return Double3{round3(hit->point[0]), round3(hit->point[1]), round3(hit->point[2])};
    return floor_point(in, origin, direction);
}

// Offers the visible objects of each pickable kind in turn and keeps the nearest. The index
// returned counts within drawn_objects of that kind.
std::optional<ObjectHit> object_under_pointer(const view::WorldInputs& in, Float3 o, Float3 d, float x, float y)
{
    std::optional<ObjectHit> best;
    float best_t = std::numeric_limits<float>::infinity();
    auto offer = [&](ObjectKind kind, std::size_t index, std::optional<float> t) {
        // A tie keeps the earlier offer, so the order of the kinds below matters at equal
        // distance. Among several paths, which share one distance, the first in the list wins.
        if (t && *t < best_t) {
            best_t = *t;
            best = ObjectHit{kind, index};
        }
    };
    auto each = [&](ObjectKind kind, auto&& test) {
        if (layer_hidden(in, kind))
            return;
        const auto objects = drawn_objects(in, kind);
        for (std::size_t i = 0; i < objects.size(); ++i)
            offer(kind, i, test(*objects[i]));
    };
    each(ObjectKind::Spawn, [&](const Value& v) { return stand_box(o, d, double3(arena::SpawnRef(v).position())); });
    each(ObjectKind::Point, [&](const Value& v) -> std::optional<float> {
        const arena::PointRef point(v);
        auto p = double3(point.position());
        if (!p)
            return std::nullopt;
        // A small point is still clicked as 10 around; one without a radius as its default 16.
        return cube(o, d, *p, std::max(point.radius(), 10.0));
    });
    each(ObjectKind::Path, [&](const Value& v) -> std::optional<float> {
        return path_near(in, v, x, y) ? std::optional<float>(path_distance) : std::nullopt;
    });
    each(ObjectKind::Bot, [&](const Value& v) -> std::optional<float> {
        // Bots of other layouts can't be clicked; a click passes through to what lies behind them.
        if (arena::layout_of(v) != in.document.layout)
            return std::nullopt;
        return bot_body(o, d, v);
    });
    each(ObjectKind::Zone, [&](const Value& v) { return zone_hit(o, d, v); });
    each(ObjectKind::Wall, [&](const Value& v) { return wall_hit(o, d, v); });
    // Fetched once, ahead of the test that runs for each world part.
    const auto entities = world::entities_of_map(in.document.arena);
    each(ObjectKind::World, [&](const Value& v) -> std::optional<float> {
        auto p = double3(arena::WorldPartRef(v).position());
        if (!p)
            return std::nullopt;
        // A door, vent or window tied to a map entity is picked by the entity's box.
        if (entities)
            if (auto box = world::entity_box(v, *entities))
                return ray_box(o, d, {box->min[0], box->min[1], box->min[2]}, {box->max[0], box->max[1], box->max[2]});
        return ray_box(o, d, {(*p)[0] - 24, (*p)[1] - 24, (*p)[2]}, {(*p)[0] + 24, (*p)[1] + 24, (*p)[2] + 48});
    });
    each(ObjectKind::Prop, [&](const Value& v) -> std::optional<float> {
        const arena::PropRef prop(v);
        // The corners are reduced to the axis-aligned box around them, so a turned prop is
        // clickable a little beyond its edges. A prop without a box is picked by a cube around its
        // position.
        if (auto corners = prop.world_box()) {
            Double3 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity()};
            Double3 hi{-lo[0], -lo[1], -lo[2]};
            for (const auto& corner : *corners)
                for (int axis = 0; axis < 3; ++axis) {
                    lo[axis] = std::min(lo[axis], double(corner[axis]));
                    hi[axis] = std::max(hi[axis], double(corner[axis]));
                }
            return ray_box(o, d, lo, hi);
        }
        auto p = double3(prop.position());
        return p ? cube(o, d, *p, 10) : std::nullopt;
    });
    // A target set is hit through its nearest cell, not through the gaps between cells. Each
    // sphere is tested as the cube around it.
    each(ObjectKind::Target, [&](const Value& v) -> std::optional<float> {
        std::optional<float> nearest;
        for (const auto& sphere : targets_panel::cell_spheres(v))
            if (auto t = cube(o, d, {sphere[0], sphere[1], sphere[2]}, sphere[3]); t && (!nearest || *t < *nearest))
                nearest = t;
        return nearest;
    });
    each(ObjectKind::Bomb, [&](const Value& v) -> std::optional<float> {
        auto p = double3(arena::BombRef(v).spot());
        if (!p)
            return std::nullopt;
        // A box 36 wide, from 10 below the spot to 26 above it, so a bomb lying low is still easy
        // to meet.
        return ray_box(o, d, {(*p)[0] - 18, (*p)[1] - 18, (*p)[2] - 10}, {(*p)[0] + 18, (*p)[1] + 18, (*p)[2] + 26});
    });
    return best;
}

void pick_in_view(view::WorldInputs& in, Float3 origin, Float3 direction, float x, float y)
{
    ViewState& view = in.view;
    // Clears what an earlier press may have left, so this one starts with nothing armed.
    // view.pending and view.path are left alone: they carry a wall, zone or path on to its next
    // click.
    view.placement.reset();
    view.drag_armed = false;
    view.grab_offset.reset();
    view.pressed_bot.reset();
    view.dragged = false;
    view.handle.reset();
    view.key_drag.reset();
    // While the run preview is open a click fires into it instead of editing the arena.
    if (fire_into_preview(in, origin, direction))
        return;
    // Must come before the tools, or a click meant as an answer would also place or select
    // something.
    if (answer_pick(in, origin, direction, x, y))
        return;
    const auto* basic = std::get_if<BasicTool>(&in.tool);
    if (!basic) {
        // The Prop and Targets tools belong to their panels; the other place tools to the world parts and the bomb.
        const std::string& place = std::get<PlaceTool>(in.tool).kind;
        if (place == tools::place_tool::prop) {
            if (auto at = surface_point(in, origin, direction))
                in.actions.add_prop(*at);
            else
                show_toast(in, "Click a surface of the map.", 4, ToastKind::Info);
        } else if (place == tools::place_tool::targets) {
            if (auto at = floor_point(in, origin, direction))
                in.actions.place_targets(*at);
            else
                show_toast(in, "Click the floor under where the grid goes.", 4, ToastKind::Info);
        } else {
            world::place_with_tool(in, place, origin, direction);
        }
        return;
    }
    // When there is nothing to aim, the click goes on to the tool as if Alt were not held.
    if (in.pointer.modifiers.alt && aim_selection(in, origin, direction))
        return;
    switch (*basic) {
    case BasicTool::Waypoint:
        if (in.document.selection.kind != ObjectKind::Bot) {
            show_toast(in, "Select a bot first: the waypoint goes on its timeline.", 4, ToastKind::Info);
        } else if (auto floor = floor_point(in, origin, direction)) {
            in.settings.timeline_open = true;
            const std::size_t bot = in.document.selection.index;
            const auto added = botview::add_waypoint(in.motion_edit(), bot,
                                                     {static_cast<float>((*floor)[0]), static_cast<float>((*floor)[1]),
                                                      static_cast<float>((*floor)[2])},
                                                     in.timeline.waypoint_gait);
            // The playhead moves to the waypoint's time in any case; a key is selected only when
            // the waypoint made one.
            if (added) {
                in.timeline.playhead = added->time;
                if (added->key)
                    in.timeline.selected_key = {bot, *added->key, 0};
            }
        }
        return;
    case BasicTool::Select:
    case BasicTool::Move:
        // With the timeline open the keys shown in the view come before the handles and objects under them.
        if (!pick_timeline_key(in, x, y))
            select_or_grab(in, origin, direction, x, y);
        return;
    // A point may sit on a wall or ceiling, so it takes the surface. The tools after this switch
    // stand things on the floor.
    case BasicTool::Point:
        if (auto at = surface_point(in, origin, direction))
            place_point(in, *at, x, y);
        return;
    default:
        break;
    }
    // Shared by the remaining place tools. Without a floor under the pointer the click does
    // nothing.
    auto at = floor_point(in, origin, direction);
    if (!at)
        return;
    switch (*basic) {
    case BasicTool::Spawn:
        place_spawn(in, *at);
        break;
    case BasicTool::Bot:
        place_bot(in, *at);
        break;
    case BasicTool::Zone:
    case BasicTool::Wall:
        place_two_click(in, *basic, *at, x, y);
        break;
    case BasicTool::Path:
        place_path(in, *at);
        break;
    default:
        break;
    }
}

namespace {

// Past this many units from the bot a press becomes a swing; nearer, it stays a plain placing click.
constexpr double swing_start = 24;

// The drag from a bot just placed: once the pointer's floor point is far enough from the bot, the shown variant's
// swing ends there (a Wide swing is added when it has none).
void drag_swing(view::WorldInputs& in, std::size_t bot, Float3 origin, Float3 direction)
{
    const auto found = arena::bot_at(in.document.arena, bot);
    const auto spot = found ? found->position() : std::nullopt;
    const auto pos = spot ? std::optional<Double3>(Double3{spot->x, spot->y, spot->z}) : std::nullopt;
    const auto floor = pos ? floor_point(in, origin, direction) : std::nullopt;
    if (!floor)
        return;
    // Only the first crossing counts. Once `dragged` is set, the swing keeps following the pointer
    // even back within 24 units of the bot, and release_press takes the gesture for a drag.
    if (!in.view.dragged && std::hypot((*floor)[0] - (*pos)[0], (*floor)[1] - (*pos)[1]) <= swing_start)
        return;
    variants::VariantEditing editing{in.document, in.bot_view, in.timeline};
    variants::set_swing_end(editing, bot, {(*floor)[0], (*floor)[1], (*floor)[2]});
    in.view.dragged = true;
}

} // namespace

// Gives the movement to the first thing the press took hold of: a timeline key, a handle, a bot
// just placed, then the selected object.
void drag_to(view::WorldInputs& in, Float3 origin, Float3 direction)
{
    ViewState& view = in.view;
    if (drag_timeline_key(in, origin, direction))
        return;
    if (view.handle) {
        if (drag_handle(in, origin, direction))
            view.dragged = true;
        return;
    }
    // A bot just placed is shaped by its swing, not moved: it hides where it was placed and swings out to the pointer.
    if (view.pressed_bot) {
        drag_swing(in, *view.pressed_bot, origin, direction);
        return;
    }
    if (!view.drag_armed)
        return;
    const Selection& selection = in.document.selection;
    const Value* selected = selected_object(in.document.arena, selection);
    if (!selected)
        return;
    auto floor = floor_point(in, origin, direction);
    auto anchor = anchor_of(*selected, selection.kind);
    if (!floor || !anchor)
        return;
    const double gx = view.grab_offset ? (*view.grab_offset)[0] : 0, gy = view.grab_offset ? (*view.grab_offset)[1] : 0;
    // A target grid hangs at its own height above the floor (eye height, as it was placed): it is carried along at
    // that height, not set down on the floor under the pointer.
    const double dz = selection.kind == ObjectKind::Target ? 0 : (*floor)[2] - (*anchor)[2];
    // With the floor at (200, 80), an offset of (30, 10) and the anchor at (100, 40), the object
    // moves by (70, 30). The anchor is read afresh on each call, so this is the step still to go,
    // not the whole drag.
    const double dx = (*floor)[0] - gx - (*anchor)[0], dy = (*floor)[1] - gy - (*anchor)[1];
    // A pointer that rests makes no edit and does not count as a drag.
    if (dx == 0 && dy == 0 && dz == 0)
        return;
    auto edit = begin_edit(in.document, move_name(selection.kind));
    writers::move_object_by(*object_of_kind_mut(edit.arena(), selection.kind, selection.index), selection.kind,
                            {dx, dy, dz});
    view.dragged = true;
}

// Finishes a press on a bot just placed as the arena's template asks: a drag may mix its variants,
// a plain click may make a sidestep pair. Other presses have done their work by now.
void release_press(view::WorldInputs& in)
{
    ViewState& view = in.view;
    if (view.pressed_bot) {
        const std::size_t bot = *view.pressed_bot;
        const templates::TemplateRef from = arena_template(in);
        variants::VariantEditing editing{in.document, in.bot_view, in.timeline};
        if (from && view.dragged && from->drag == "Mix") {
            if (const auto refused = variants::mix_variants(editing, bot))
                show_toast(in, *refused);
        } else if (from && !view.dragged && from->click == "Sidestep") {
            variants::make_sidestep_pair(editing, bot);
        }
    }
    // Must come last, since it clears the pressed bot and the `dragged` flag read above.
    end_gesture(view);
}

// Forgets what the pointer holds, and nothing more. The button is also released between the two
// clicks of a wall or zone, so clearing view.pending here would lose the first point.
void end_gesture(ViewState& view)
{
    view.drag_armed = false;
    view.grab_offset.reset();
    view.pressed_bot.reset();
    view.dragged = false;
    view.handle.reset();
    view.key_drag.reset();
}

} // namespace editor::view
