/*
 * Gives the selected wall, path or zone its drag handles and turns a drag into edits of the
 * object's fields. selection_handles derives them from the document on each call, and hit testing,
 * grabbing and drawing all go through it, so they agree on names and places. grab_handle has to
 * come first: it stores the drag in the view state, and drag_handle then applies each pointer ray
 * to the selected object and commits. A handle's name is the link between the two, as it tells
 * drag_handle which field, point or corner to write.
 */
#include "tolvo-editor/world/handles.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/world/layers.h"
#include "tolvo-editor/world/overlay.h"
#include "tolvo-editor/world/picking.h"
#include "tolvo-editor/world/view_state.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/shapes.h"

#include "cs2-render/sim/json/access.h"

#include <imgui.h>

#include <cmath>

namespace editor::view {

namespace {

using base::json::Value;
namespace json = render::json;

// Radians in one degree: multiplying by it turns the camera's and the zones' yaw into what
// std::cos and std::sin take.
constexpr double degrees = 0.017453292519943295;

Double3 point_of(const Value& object, std::string_view member)
{
    // A missing or unreadable member gives (0, 0, 0), so a wall without "From" has its handle at
    // the world's origin.
    auto p = json::xyz_field(object, member);
    return p ? Double3{p->x, p->y, p->z} : Double3{};
}

// Returns a pointer into the arena for writing, or null when the kind has no collection, the
// selection is the bomb, or the index is past the end of the list.
Value* selected_mut(app::App& app)
{
    const Selection& selection = app.document.selection;
    const KindInfo* info = kind_info(selection.kind);
    if (!info || selection.kind == ObjectKind::Bomb)
        return nullptr;
    auto* list = arena::array_at_path_mut(app.document.arena, info->collection);
    return list && selection.index < list->size() ? &(*list)[selection.index] : nullptr;
}

// A zone's own-axis point turned into the world about the box's centre by its yaw, and back.
Double3 turn(const arena::Box& box, double yaw, double x, double y, double z)
{
    // The yaw is in radians, and z passes through unchanged. For a box from (0, 0) to (10, 4) the
    // centre is (5, 2), so a yaw of 90 degrees takes (10, 2) to (5, 7). The negated yaw takes it
    // back.
    const double cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
    const double dx = x - cx, dy = y - cy;
    return {cx + dx * std::cos(yaw) - dy * std::sin(yaw), cy + dx * std::sin(yaw) + dy * std::cos(yaw), z};
}

} // namespace

std::vector<Handle> selection_handles(const app::App& app)
{
    std::vector<Handle> out;
    const Value* object = selected_object(app.document.arena, app.document.selection);
    const ObjectKind kind = app.document.selection.kind;
    // An object on a hidden layer has no handles, so it can be neither hovered nor grabbed here.
    if (!object || !outline::layer_visible(app, kind))
        return out;
    switch (kind) {
    case ObjectKind::Wall: {
        const Double3 from = point_of(*object, "From"), to = point_of(*object, "To");
        const double height = json::number_field(*object, "Height").value_or(128);
        out.push_back({"from", from, 0, 1});
        out.push_back({"to", to, 0, 1});
        // The height counts from the higher end: ends at z 0 and 32 with a height of 128 put this
        // handle at z 160, midway between them.
        out.push_back({"top", {(from[0] + to[0]) / 2, (from[1] + to[1]) / 2, std::max(from[2], to[2]) + height}, 2, 2});
        break;
    }
    case ObjectKind::Path: {
        const auto points = json::array_field(*object, "Points");
        // The name carries the point's index in "Points", also when an unreadable point before it
        // was skipped: with a bad second point the names are p0, p2. drag_handle writes back by
        // that number. Points past the first 256 get no handle.
        for (std::size_t i = 0; i < std::min<std::size_t>(points.size(), 256); ++i)
            if (auto p = json::read_xyz(points[i]))
                out.push_back({"p" + std::to_string(i), {p->x, p->y, p->z}, 0, 1});
        break;
    }
    case ObjectKind::Zone: {
        const arena::Box box = arena::zone_shape(*object);
        const double yaw = arena::zone_yaw(*object) * degrees;
        const bool cylinder = json::str_field(*object, "Shape") == "Cylinder";
        // Box corners are raised 16 above the bottom but not past the top: a zone from z 0 to 100
        // has them at 16, one from 0 to 10 at 10.
        const double floor = cylinder ? box.min.z : std::min(box.min.z + 16, box.max.z);
        if (!cylinder) {
            // In a corner's name the second character is the x side and the fourth the y side, 0
            // for the smaller value. drag_handle reads these two characters, so the names must
            // keep this form.
            out.push_back({"x0y0", turn(box, yaw, box.min.x, box.min.y, floor), 0, 0});
            out.push_back({"x1y0", turn(box, yaw, box.max.x, box.min.y, floor), 0, 0});
            out.push_back({"x1y1", turn(box, yaw, box.max.x, box.max.y, floor), 0, 0});
            out.push_back({"x0y1", turn(box, yaw, box.min.x, box.max.y, floor), 0, 0});
        }
        out.push_back({"top", turn(box, yaw, (box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, box.max.z), 2, 2});
        break;
    }
    default:
        break;
    }
    return out;
}

std::optional<Handle> handle_under_pointer(const app::App& app, float x, float y)
{
    for (const Handle& handle : selection_handles(app)) {
        // An anchor the camera cannot place on the screen is passed over.
        auto at = app.camera.world_to_screen({static_cast<float>(handle.anchor[0]), static_cast<float>(handle.anchor[1]),
                                              static_cast<float>(handle.anchor[2])});
        // One radius serves every look: 9 pixels reach past the largest shape draw_handles paints.
        // Where handles overlap, the first in the list wins.
        if (at && std::hypot(at->first - x, at->second - y) <= 9)
            return handle;
    }
    return std::nullopt;
}

// Starts a drag of the named handle with the ray from `o` along `d`. It fails when the selection
// has no such handle or its constraint is 255, and the view state is then left as it was.
bool grab_handle(app::App& app, const std::string& name, Float3 o, Float3 d)
{
    for (const Handle& handle : selection_handles(app)) {
        if (handle.name != name || handle.constraint == 255)
            continue;
        // The drag starts with a horizontal plane through the anchor, its normal pointing up.
        // Constraint 2 replaces the normal below.
        HandleDrag drag{handle.name, handle.anchor, {0, 0, 1}, {}, handle.constraint};
        if (handle.constraint == 2) {
            // A height handle moves in an upright plane that faces the camera's heading, so moving
            // the pointer up or down changes z.
            const double yaw = app.camera.yaw * degrees;
            const double hx = std::cos(yaw), hy = std::sin(yaw);
            drag.normal = hx * hx + hy * hy < 1e-6 ? Float3{1, 0, 0} : Float3{static_cast<float>(hx), static_cast<float>(hy), 0};
        }
        // Constraint 1 follows the floor under the pointer in drag_handle and uses neither plane
        // nor offset.
        if (handle.constraint != 1) {
            const Float3& n = drag.normal;
            const double denominator = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
            // The ray meets the plane at o + t * d. With the anchor at z 40, a horizontal plane
            // and a ray from z 100 falling 0.5 per step, t is (40 - 100) / -0.5 = 120. A ray
            // almost parallel to the plane gets 0 and so no offset.
            const double t = std::abs(denominator) < 1e-6
                                 ? 0
                                 : ((handle.anchor[0] - o[0]) * n[0] + (handle.anchor[1] - o[1]) * n[1] +
                                    (handle.anchor[2] - o[2]) * n[2]) / denominator;
            // Remembers how far from the anchor the handle was gripped. drag_handle subtracts it,
            // so the object does not jump when the drag begins.
            if (t > 0)
                for (int i = 0; i < 3; ++i)
                    drag.offset[i] = o[i] + t * d[i] - handle.anchor[i];
        }
        state(app).handle = std::move(drag);
        return true;
    }
    return false;
}

// Applies one pointer position to the selected object. It returns false with the document
// unchanged when nothing is held, the ray gives no point, or the object or path point no longer
// exists.
bool drag_handle(app::App& app, Float3 o, Float3 d)
{
    ViewState& view = state(app);
    if (!view.handle)
        return false;
    // The plane goes through the anchor as it was at the grab, so it stays put while the object
    // moves.
    const HandleDrag& drag = *view.handle;
    std::optional<Double3> at;
    if (drag.constraint == 1) {
        at = floor_point(app, o, d);
    } else {
        const Float3& n = drag.normal;
        const double denominator = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
        if (std::abs(denominator) >= 1e-6) {
            const double t = ((drag.anchor[0] - o[0]) * n[0] + (drag.anchor[1] - o[1]) * n[1] +
                              (drag.anchor[2] - o[2]) * n[2]) / denominator;
            // A plane behind the ray's origin gives no position, and this pointer move is then
            // ignored.
            if (t > 0)
                at = Double3{o[0] + t * d[0] - drag.offset[0], o[1] + t * d[1] - drag.offset[1],
                             o[2] + t * d[2] - drag.offset[2]};
        }
    }
    Value* object = selected_mut(app);
    if (!at || !object)
        return false;
    const Double3 p = *at;
    switch (app.document.selection.kind) {
    case ObjectKind::Wall:
        if (drag.name == "from" || drag.name == "to") {
            arena::set_field(*object, drag.name == "from" ? "From" : "To", arena::xyz_value({p[0], p[1], p[2]}));
        } else {
            // Only the pointer's z matters here. With the higher end at 32, z 100 gives a height
            // of 68, while z 35 would give 3 and is raised to the minimum of 8.
            const double top = std::max(point_of(*object, "From")[2], point_of(*object, "To")[2]);
            arena::set_field(*object, "Height", arena::number_value(std::max(8.0, p[2] - top)));
        }
        break;
    case ObjectKind::Path: {
        auto* object_map = object->get_if<base::json::Object>();
        Value* points = object_map ? object_map->find("Points") : nullptr;
        auto* list = points ? points->get_if<base::json::Array>() : nullptr;
        // Drops the leading "p": "p12" gives 12. The index is checked against the list, as the
        // path may have fewer points than at the grab.
        const std::size_t index = std::stoul(drag.name.substr(1));
        if (!list || index >= list->size())
            return false;
        (*list)[index] = arena::xyz_value({p[0], p[1], p[2]});
        break;
    }
    case ObjectKind::Zone: {
        const arena::Box box = arena::zone_shape(*object);
        if (drag.name == "top") {
            // Only the top moves; x and y keep their values. It stops 8 above the bottom, so the
            // zone cannot be turned upside down.
            arena::set_field(*object, "Max", arena::xyz_value({box.max.x, box.max.y, std::max(p[2], box.min.z + 8)}));
            break;
        }
        // The corner follows the pointer in the zone's own axes; the opposite corner stays.
        const double yaw = arena::zone_yaw(*object) * degrees;
        const double cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
        const double dx = p[0] - cx, dy = p[1] - cy;
        // The inverse of turn, about the same centre. For the box from (0, 0) to (10, 4) turned by
        // 90 degrees, the pointer at (5, 7) comes back as (10, 2).
        const double ux = cx + dx * std::cos(-yaw) - dy * std::sin(-yaw), uy = cy + dx * std::sin(-yaw) + dy * std::cos(-yaw);
        double x0 = box.min.x, x1 = box.max.x, y0 = box.min.y, y1 = box.max.y;
        (drag.name[1] == '0' ? x0 : x1) = ux;
        (drag.name[3] == '0' ? y0 : y1) = uy;
        // Sorted, so that "Min" stays the smaller on both axes when a corner is pulled across the
        // other: 12 against 10 is stored as 10 and 12. The z range is kept.
        arena::set_field(*object, "Min", arena::xyz_value({std::min(x0, x1), std::min(y0, y1), box.min.z}));
        arena::set_field(*object, "Max", arena::xyz_value({std::max(x0, x1), std::max(y0, y1), box.max.z}));
        break;
    }
    default:
        return false;
    }
    // The fields above were written straight into the arena, so each successful move ends with a
    // commit. The early returns skip it.
    app::commit_edit(app);
    return true;
}

void draw_handles(const app::App& app, const overlay::ViewPainter& view)
{
    if (!view.painter())
        return;
    const ViewState* state = state_if(app);
    // An empty name stands for nothing held or hovered. It matches no handle, since
    // selection_handles gives each one a name.
    const std::string held = state && state->handle ? state->handle->name : std::string();
    const std::string hovered = state && state->hovered_handle ? *state->hovered_handle : std::string();
    for (const Handle& handle : selection_handles(app)) {
        auto at = view.project({static_cast<float>(handle.anchor[0]), static_cast<float>(handle.anchor[1]),
                                static_cast<float>(handle.anchor[2])});
        if (!at)
            continue;
        const ImVec2 s((*at)[0], (*at)[1]);
        const bool lit = handle.name == held || handle.name == hovered;
        const std::uint32_t fill = lit ? IM_COL32(255, 225, 77, 255)
                                   : handle.look == 3  ? IM_COL32(255, 179, 71, 255)
                                   : handle.look == 4  ? IM_COL32(159, 208, 255, 255)
                                                       : IM_COL32(255, 255, 255, 255);
        const std::uint32_t outline = IM_COL32(0, 0, 0, 255);
        ImDrawList* painter = view.painter();
        switch (handle.look) {
        case 0:
        case 1: {
            // Half the side, so the squares are 10 or 8 pixels wide. The outline is drawn after
            // the fill so that it stays visible.
            const float h = handle.look == 0 ? 5.0f : 4.0f;
            painter->AddRectFilled(ImVec2(s.x - h, s.y - h), ImVec2(s.x + h, s.y + h), fill, 1);
            painter->AddRect(ImVec2(s.x - h, s.y - h), ImVec2(s.x + h, s.y + h), outline, 1, 0, 1);
            break;
        }
        case 2:
            painter->AddQuadFilled(ImVec2(s.x, s.y - 7), ImVec2(s.x + 7, s.y), ImVec2(s.x, s.y + 7), ImVec2(s.x - 7, s.y), fill);
            painter->AddQuad(ImVec2(s.x, s.y - 7), ImVec2(s.x + 7, s.y), ImVec2(s.x, s.y + 7), ImVec2(s.x - 7, s.y), outline, 1);
            break;
        default:
            painter->AddCircleFilled(s, 6, fill);
            painter->AddCircle(s, 6, outline, 0, 1);
            break;
        }
    }
}

} // namespace editor::view
