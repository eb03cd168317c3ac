/*
 * Gives the selected object its draggable points: lists them, finds the one under the pointer,
 * starts and follows a drag, and paints them. Picking, grabbing and drawing rebuild the list
 * through selection_handles from the document as it stands, so they agree on names and places. A
 * drag runs in two steps: grab_handle stores the handle's plane and the pointer's offset in the
 * view state, then drag_handle meets each new pointer ray with that plane and writes the result
 * inside an edit. The handle's name ties the two steps together, since drag_handle chooses what to
 * write from the name and the selection's kind alone.
 */
#include "tolvo-editor/views/world/handles.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/shared/point_names.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/handle_writers.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/path.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/shapes.h"
#include "tolvo-editor/document/zone_form.h"
#include "tolvo-editor/gui/palette.h"

#include "arena-format/json/access.h"

#include <imgui.h>

#include <cmath>

namespace editor::view {

namespace {

using base::json::Value;
namespace json = ::arena::json;

// Radians in one degree: multiplying turns stored yaws into radians for the trigonometry, dividing
// turns an angle from atan2 back into degrees.
constexpr double degrees = 0.017453292519943295;

// Rounded to a whole unit, -0 written as 0.
double whole(double v) { return std::round(v) + 0.0; }

// A missing point counts as the origin, so a wall lacking an end still gets a handle for it, at 0,
// 0, 0.
Double3 point_of(const std::optional<::arena::V3>& p) { return p ? Double3{p->x, p->y, p->z} : Double3{}; }

// Null for a bomb, for a kind without info, for a collection that is absent and for an index past
// its end. The pointer goes into the document's own array, so it must not be kept across anything
// that adds or removes objects there.
Value* selected_mut(view::WorldInputs& in)
{
    const Selection& selection = in.document.selection;
    const KindInfo* info = kind_info(selection.kind);
    if (!info || selection.kind == ObjectKind::Bomb)
        return nullptr;
    auto* list = arena::array_at_path_mut(in.document.arena, info->collection);
    return list && selection.index < list->size() ? &(*list)[selection.index] : nullptr;
}

// A zone's own-axis point turned into the world about the box's centre by its yaw, and back.
Double3 turn(const arena::Box& box, double yaw, double x, double y, double z)
{
    // The turn is about the box's middle and leaves z alone. With the middle at (100, 50) and a
    // yaw of 90 degrees in radians, the point (150, 50) has dx 50 and dy 0 and lands on (100,
    // 100).
    const double cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
    const double dx = x - cx, dy = y - cy;
    return {cx + dx * std::cos(yaw) - dy * std::sin(yaw), cy + dx * std::sin(yaw) + dy * std::cos(yaw), z};
}

// The "To" of the shown variant's recipe.
std::optional<Double3> swing_point(const views::BotView& bot_view, const Value& bot)
{
    const Value* variant = shown_variant(bot_view, bot);
    if (!variant)
        return std::nullopt;
    if (auto to = arena::VariantRef(*variant).recipe().to())
        return Double3{to->x, to->y, to->z};
    return std::nullopt;
}

// Finds the writable twin of what shown_variant returns by comparing addresses, not contents, so
// two variants with equal contents are still told apart. It relies on both calls reaching the same
// array inside `bot`.
Value* shown_variant_mut(view::WorldInputs& in, Value& bot)
{
    const Value* shown = shown_variant(in.bot_view, bot);
    base::json::Array* list = arena::variants_mut(bot);
    if (!shown || !list)
        return nullptr;
    for (Value& variant : *list)
        if (&variant == shown)
            return &variant;
    return nullptr;
}

// The distance of the rotate handle from a zone's centre: half its larger side and 40.
double rotate_reach(const arena::Box& box)
{
    // A box 200 by 100 gives 100 + 40 = 140. The ring in draw_handles takes the same reach through
    // zone_guide, so the rotate handle sits on it.
    return std::max(box.max.x - box.min.x, box.max.y - box.min.y) / 2 + 40;
}

} // namespace

// The result points into the bot's own variants and is null where the bot view has no variant to
// show for this bot.
const Value* shown_variant(const views::BotView& bot_view, const Value& bot)
{
    const auto index = botview::shown_variant_of(bot_view, bot);
    return index ? &json::variants_of(bot)[*index] : nullptr;
}

// Exists just for a selected zone whose layer is visible. Its yaw stays in degrees, unlike the one
// selection_handles works with.
std::optional<ZoneGuide> zone_guide(const view::WorldInputs& in)
{
    if (in.document.selection.kind != ObjectKind::Zone || !outline::layer_visible(in, ObjectKind::Zone))
        return std::nullopt;
    const Value* zone = selected_object(in.document.arena, in.document.selection);
    if (!zone)
        return std::nullopt;
    const arena::Box box = arena::zone_shape(*zone);
    const bool cylinder = arena::ZoneRef(*zone).is_cylinder();
    ZoneGuide guide;
    // The centre is lifted 16 above the floor for a box but never above its top: a box from 0 to
    // 200 gives 16, one from 0 to 10 gives 10. A cylinder keeps its bottom. selection_handles uses
    // the same rule for its floor, and the two must change together for ring and handles to lie
    // level.
    guide.centre = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                    cylinder ? box.min.z : std::min(box.min.z + 16, box.max.z)};
    guide.top = box.max.z;
    guide.reach = rotate_reach(box);
    guide.yaw = arena::zone_yaw(*zone);
    return guide;
}

std::vector<Handle> selection_handles(const view::WorldInputs& in)
{
    return selection_handles(in.document, in.settings, in.run_preview, in.bot_view);
}

// Takes the document, settings and previews apart from the world inputs, so the list needs neither
// camera nor pointer. The two numbers closing each handle are its look, read by draw_handles, and
// its constraint: 0 moves in a level plane, 1 follows floor_point, 2 moves in an upright plane
// facing along the camera's yaw.
std::vector<Handle> selection_handles(const OpenDocument& document, const Settings& settings, const RunPreview& preview,
                                      const views::BotView& bot_view)
{
    std::vector<Handle> out;
    const Value* object = selected_object(document.arena, document.selection);
    const ObjectKind kind = document.selection.kind;
    // A hidden layer gives an empty list, so its object's handles can be neither seen nor picked
    // nor grabbed.
    if (!object || !outline::layer_visible(settings, preview, kind))
        return out;
    switch (kind) {
    case ObjectKind::Wall: {
        const arena::WallRef wall(*object);
        const Double3 from = point_of(wall.from()), to = point_of(wall.to());
        const double height = wall.height();
        out.push_back({"from", from, 0, 1});
        out.push_back({"to", to, 0, 1});
        // Above the wall's middle, measured from the higher end: ends at z 0 and 32 with a height
        // of 128 put it at 160.
        out.push_back({"top", {(from[0] + to[0]) / 2, (from[1] + to[1]) / 2, std::max(from[2], to[2]) + height}, 2, 2});
        break;
    }
    case ObjectKind::Path: {
        // The names come from the one shared list, so a point past its end gets no handle.
        const arena::PathRef path(*object);
        const auto& names = mapload::point_names();
        // A point that can't be read is skipped without shifting the names after it, because the
        // name is taken by index.
        for (std::size_t i = 0; i < std::min(path.point_count(), names.size()); ++i)
            if (auto p = path.point(i))
                out.push_back({names[i], {p->x, p->y, p->z}, 0, 1});
        break;
    }
    case ObjectKind::Zone: {
        const arena::Box box = arena::zone_shape(*object);
        const double yaw = arena::zone_yaw(*object) * degrees;
        const bool cylinder = arena::ZoneRef(*object).is_cylinder();
        // A cylinder is handled by the square that bounds it, the outline the view draws of it.
        const double floor = cylinder ? box.min.z : std::min(box.min.z + 16, box.max.z);
        // The digits tell the edge in the zone's own axes, 0 for the lower and 1 for the upper.
        // drag_handle searches the name for "x0", "x1", "y0" and "y1", so these spellings are part
        // of how a resize works.
        out.push_back({"x0y0", turn(box, yaw, box.min.x, box.min.y, floor), 0, 0});
        out.push_back({"x1y0", turn(box, yaw, box.max.x, box.min.y, floor), 0, 0});
        out.push_back({"x1y1", turn(box, yaw, box.max.x, box.max.y, floor), 0, 0});
        out.push_back({"x0y1", turn(box, yaw, box.min.x, box.max.y, floor), 0, 0});
        const double cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
        out.push_back({"x0", turn(box, yaw, box.min.x, cy, floor), 1, 0});
        out.push_back({"x1", turn(box, yaw, box.max.x, cy, floor), 1, 0});
        out.push_back({"y0", turn(box, yaw, cx, box.min.y, floor), 1, 0});
        out.push_back({"y1", turn(box, yaw, cx, box.max.y, floor), 1, 0});
        out.push_back({"top", turn(box, yaw, cx, cy, box.max.z), 2, 2});
        out.push_back({"move", {cx, cy, floor}, 4, 0});
        out.push_back({"rotate", turn(box, yaw, cx + rotate_reach(box), cy, floor), 3, 0});
        break;
    }
    case ObjectKind::Bot:
        if (auto to = swing_point(bot_view, *object))
            out.push_back({"swing", *to, 3, 1});
        break;
    default:
        break;
    }
    return out;
}

// Returns the first handle in list order within 9 of the pointer on screen, not the nearest. Where
// a small zone's handles crowd together, a corner therefore wins over a side, and a side over the
// move cross. Handles without a screen position are passed over.
std::optional<Handle> handle_under_pointer(const view::WorldInputs& in, float x, float y)
{
    for (const Handle& handle : selection_handles(in)) {
        auto at = in.camera.world_to_screen({static_cast<float>(handle.anchor[0]), static_cast<float>(handle.anchor[1]),
                                              static_cast<float>(handle.anchor[2])});
        if (at && std::hypot(at->first - x, at->second - y) <= 9)
            return handle;
    }
    return std::nullopt;
}

// `o` and `d` are the pointer ray's origin and direction. The document is left untouched; false
// means the selection has no such handle that may be grabbed, and a drag already held then stays
// as it was.
bool grab_handle(view::WorldInputs& in, const std::string& name, Float3 o, Float3 d)
{
    for (const Handle& handle : selection_handles(in)) {
        if (handle.name != name || handle.constraint == 255)
            continue;
        HandleDrag drag{handle.name, handle.anchor, {0, 0, 1}, {}, handle.constraint};
        // A level plane can't express a change of height, so this one stands upright, its normal
        // the camera's heading laid flat.
        if (handle.constraint == 2) {
            const double yaw = in.camera.yaw * degrees;
            const double hx = std::cos(yaw), hy = std::sin(yaw);
            drag.normal = hx * hx + hy * hy < 1e-6 ? Float3{1, 0, 0} : Float3{static_cast<float>(hx), static_cast<float>(hy), 0};
        }
        // Keeps the handle from jumping to the pointer. With the anchor at (100, 0, 16) and the
        // ray meeting the plane at (103, -2, 16), the offset is (3, -2, 0), and a later hit at
        // (153, -2, 16) puts the handle at (150, 0, 16). A ray parallel to the plane or meeting it
        // behind the origin leaves the offset at its initial value. Constraint 1 takes no offset,
        // as drag_handle asks floor_point for it.
        if (handle.constraint != 1) {
            const Float3& n = drag.normal;
            const double denominator = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
            const double t = std::abs(denominator) < 1e-6
                                 ? 0
                                 : ((handle.anchor[0] - o[0]) * n[0] + (handle.anchor[1] - o[1]) * n[1] +
                                    (handle.anchor[2] - o[2]) * n[2]) / denominator;
            if (t > 0)
                for (int i = 0; i < 3; ++i)
                    drag.offset[i] = o[i] + t * d[i] - handle.anchor[i];
        }
        in.view.handle = std::move(drag);
        return true;
    }
    return false;
}

// True once something was written. Without a held handle, a usable ray hit or a selected object it
// returns false before any edit begins, so a pointer aimed past the plane leaves the document
// alone.
bool drag_handle(view::WorldInputs& in, Float3 o, Float3 d)
{
    ViewState& view = in.view;
    if (!view.handle)
        return false;
    const HandleDrag& drag = *view.handle;
    std::optional<Double3> at;
    if (drag.constraint == 1) {
        at = floor_point(in, o, d);
    } else {
        const Float3& n = drag.normal;
        const double denominator = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
        if (std::abs(denominator) >= 1e-6) {
            // The plane goes through the anchor as it was at the grab, not through the object's
            // present place, so the edits made during the drag don't shift the plane under the
            // pointer.
            const double t = ((drag.anchor[0] - o[0]) * n[0] + (drag.anchor[1] - o[1]) * n[1] +
                              (drag.anchor[2] - o[2]) * n[2]) / denominator;
            if (t > 0)
                at = Double3{o[0] + t * d[0] - drag.offset[0], o[1] + t * d[1] - drag.offset[1],
                             o[2] + t * d[2] - drag.offset[2]};
        }
    }
    Value* object = selected_mut(in);
    if (!at || !object)
        return false;
    const Double3 p = *at;
    // Handles write whole units across and a thousandth up.
    const arena::Vec3 point{whole(p[0]), whole(p[1]), std::round(p[2] * 1000) / 1000 + 0.0};
    const std::size_t index = in.document.selection.index;
    bool written = false;
    switch (in.document.selection.kind) {
    case ObjectKind::Wall:
        if (drag.name == "from" || drag.name == "to") {
            auto edit = begin_edit(in.document, "Move wall end");
            written = writers::set_wall_end(edit, index, drag.name == "from", point);
        } else {
            auto edit = begin_edit(in.document, "Raise wall");
            // The wall's top gets the unrounded height, not the rounded `point`.
            written = writers::set_wall_top(edit, index, p[2]);
        }
        break;
    case ObjectKind::Path: {
        auto edit = begin_edit(in.document, "Move path point");
        // The point's index is read from the name after its first character, so the shared point
        // names must keep a single leading character followed by a number; std::stoul throws where
        // no digits follow.
        written = writers::set_path_point(edit, index, std::stoul(drag.name.substr(1)), point);
        break;
    }
    case ObjectKind::Zone: {
        // The form is read afresh from the zone on each call, changed in the fields the handle
        // governs, and written back whole.
        zones::ZoneForm form = zones::shape_form(*object);
        const char* step = "Resize zone";
        if (drag.name == "move") {
            step = "Move zone";
            form.centre_x = whole(p[0]);
            form.centre_y = whole(p[1]);
        } else if (drag.name == "top") {
            step = "Raise zone";
            // The height counts from the form's floor: a pointer at 160.4 over a floor of 32 gives
            // 128.
            form.height = whole(p[2] - form.floor);
        } else if (drag.name == "rotate") {
            // Whole degrees as the zone's Yaw field writes them; Shift snaps to 15.
            step = "Turn zone";
            // The rotate handle lies on the zone's own positive x axis, so the direction from
            // centre to pointer is the yaw itself. An angle of 52 stays 52, or becomes 45 with
            // Shift, as 52 / 15 rounds to 3.
            const double angle = std::atan2(p[1] - form.centre_y, p[0] - form.centre_x) / degrees;
            form.yaw = in.pointer.modifiers.shift ? std::round(angle / 15) * 15 : std::round(angle);
        } else {
            // A corner or a side follows the pointer in the zone's own axes and stops 8 short of the opposite
            // edge; the box is turned about its new middle, so the opposite edges stay where they stand.
            const double yaw = form.yaw * degrees;
            const double dx = p[0] - form.centre_x, dy = p[1] - form.centre_y;
            // Turns the pointer back by the yaw, after which the edges can be compared as if the
            // zone stood unturned.
            const double lx = whole(form.centre_x + dx * std::cos(-yaw) - dy * std::sin(-yaw));
            const double ly = whole(form.centre_y + dx * std::sin(-yaw) + dy * std::cos(-yaw));
            double x0 = form.centre_x - form.width / 2, x1 = form.centre_x + form.width / 2;
            double y0 = form.centre_y - form.depth / 2, y1 = form.centre_y + form.depth / 2;
            const std::string& name = drag.name;
            // A corner's name matches one x and one y test, a side's just one, leaving the other
            // axis as it was. For a zone centred on 0 and 100 wide, "x1" pulled to -70 stops at
            // -42, leaving a width of 8.
            if (name.find("x0") != std::string::npos)
                x0 = std::min(lx, x1 - 8);
            if (name.find("x1") != std::string::npos)
                x1 = std::max(lx, x0 + 8);
            if (name.find("y0") != std::string::npos)
                y0 = std::min(ly, y1 - 8);
            if (name.find("y1") != std::string::npos)
                y1 = std::max(ly, y0 + 8);
            // The middle's shift is found in the zone's axes and must be turned into the world
            // before it is added. At yaw 0, a width of 100 about 0 with "x1" at 80 gives edges -50
            // and 80: the centre moves by 15, the width becomes 130, and the lower edge is still
            // 15 - 65 = -50.
            const double mx = (x0 + x1) / 2 - form.centre_x, my = (y0 + y1) / 2 - form.centre_y;
            form.centre_x += mx * std::cos(yaw) - my * std::sin(yaw);
            form.centre_y += mx * std::sin(yaw) + my * std::cos(yaw);
            form.width = x1 - x0;
            form.depth = y1 - y0;
        }
        auto edit = begin_edit(in.document, step);
        written = writers::set_zone_form(edit, index, form);
        break;
    }
    case ObjectKind::Bot: {
        // The swing point belongs to the variant being shown, so it is looked up again here; with
        // none shown the drag ends before an edit is begun.
        const Value* variant = shown_variant_mut(in, *object);
        const base::json::Array* list = variant ? arena::variants_mut(*object) : nullptr;
        if (!list || list->empty())
            return false;
        auto edit = begin_edit(in.document, "Move swing point");
        // The writer takes an index, which the distance of the variant from the array's start
        // gives.
        written = writers::set_swing_point(edit, index, static_cast<std::size_t>(variant - list->data()), point);
        break;
    }
    default:
        return false;
    }
    // The edit's scope marked the document, which asks the view to redraw and rebuild.
    return written;
}

// Draws the zone's guide first so that the handles lie over it. Nothing is drawn without a painter
// or when the selection has no handles.
void draw_handles(const view::WorldInputs& in, const overlay::ViewPainter& view)
{
    if (!view.painter())
        return;
    const ViewState* state = (&in.view);
    const std::string held = state && state->handle ? state->handle->name : std::string();
    const std::string hovered = state && state->hovered_handle ? *state->hovered_handle : std::string();
    const std::vector<Handle> handles = selection_handles(in);
    if (handles.empty())
        return;
    const ObjectKind kind = in.document.selection.kind;
    const KindInfo* info = kind_info(kind);
    const std::uint32_t base = overlay::opaque(kind == ObjectKind::Zone ? 0xFF3D5A : info ? info->colour : 0xFFFFFF);
    const auto guide = zone_guide(in);
    // Stays 0 for kinds other than zones; the ring's spoke and the move cross, which use it,
    // belong to zones alone.
    const double turn_by = guide ? guide->yaw * degrees : 0;
    const auto f3 = [](double x, double y, double z) {
        return Float3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    };
    if (guide) {
        const auto& c = guide->centre;
        view.dashed_segment(f3(c[0], c[1], c[2]), f3(c[0], c[1], guide->top), overlay::straight({0xe5, 0xe5, 0xe5, 229}), 1.5f);
        const bool turning = held == "rotate" || hovered == "rotate";
        // Ring and spoke are raised by 1 above the guide's centre. The ring lights up with its
        // handle, whether held or hovered.
        view.ring(f3(c[0], c[1], c[2] + 1), static_cast<float>(guide->reach), 48,
                  turning ? gui::palette::handle_lit.u32() : gui::palette::handle_height.u32(), turning ? 2.5f : 1.5f);
        view.dashed_segment(f3(c[0], c[1], c[2] + 1),
                            f3(c[0] + guide->reach * std::cos(turn_by), c[1] + guide->reach * std::sin(turn_by), c[2] + 1),
                            gui::palette::handle_height.u32(), 1.5f);
    }
    ImDrawList* painter = view.painter();
    for (const Handle& handle : handles) {
        const Float3 anchor = f3(handle.anchor[0], handle.anchor[1], handle.anchor[2]);
        auto at = view.project(anchor);
        if (!at)
            continue;
        const ImVec2 s((*at)[0], (*at)[1]);
        const bool lit = handle.name == held || handle.name == hovered;
        // Being held or hovered outranks the look, so a lit handle has the same fill whatever its
        // shape.
        const std::uint32_t fill = lit                ? gui::palette::handle_lit.u32()
                                   : handle.look == 3 ? gui::palette::handle_height.u32()
                                   : handle.look == 4 ? gui::palette::handle_swing.u32()
                                                      : gui::palette::handle_plain.u32();
        switch (handle.look) {
        case 0:
        case 1: {
            // Corners and ends are squares 10 pixels across, zone sides 8, which tells the two
            // apart where they sit close.
            const float h = handle.look == 0 ? 5.0f : 4.0f;
            painter->AddRectFilled(ImVec2(s.x - h, s.y - h), ImVec2(s.x + h, s.y + h), fill, 1);
            painter->AddRect(ImVec2(s.x - h, s.y - h), ImVec2(s.x + h, s.y + h), base, 1, 0, 1);
            break;
        }
        case 2:
            painter->AddQuadFilled(ImVec2(s.x, s.y - 7), ImVec2(s.x + 7, s.y), ImVec2(s.x, s.y + 7), ImVec2(s.x - 7, s.y), fill);
            painter->AddQuad(ImVec2(s.x, s.y - 7), ImVec2(s.x + 7, s.y), ImVec2(s.x, s.y + 7), ImVec2(s.x - 7, s.y), base, 1);
            break;
        case 4:
            // The move cross lies in the world along the object's own axes.
            for (double axis : {turn_by, turn_by + 90 * degrees}) {
                // Each arm reaches 18 world units either way from the anchor, so unlike the other
                // shapes, sized in pixels, the cross changes size on screen with the camera.
                const double ax = 18 * std::cos(axis), ay = 18 * std::sin(axis);
                view.segment(f3(anchor[0] - ax, anchor[1] - ay, anchor[2]), f3(anchor[0] + ax, anchor[1] + ay, anchor[2]),
                             fill, 5.0f);
            }
            break;
        default:
            painter->AddCircleFilled(s, 6, fill);
            // A segment count of 0 lets ImGui choose one from the radius.
            painter->AddCircle(s, 6, base, 0, 1);
            break;
        }
    }
}

} // namespace editor::view
