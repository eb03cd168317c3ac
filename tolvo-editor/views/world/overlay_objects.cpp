/*
 * Draws the arena's spawns, zeduvas, routes, paths and points into one ViewPainter, along with the
 * previews of a drag, a training import and a pending take. Each draw function reads the frame's
 * inputs through const references, turns what it finds into world points and colours, and leaves
 * projection and near cutting to the painter. The arena kinds first test their own layer name
 * against the hidden layers; the three previews have no such test. Objects whose stand or position
 * cannot be read are skipped one by one, so the rest still appear. ImGui paints in call order, so
 * later calls lie over earlier ones.
 */
#include "tolvo-editor/views/world/overlay_objects.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/imports/training_import.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/overlay_paths.h"
#include "tolvo-editor/views/world/overlay_shapes.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/objects/path.h"
#include "tolvo-editor/document/objects/point.h"
#include "tolvo-editor/document/objects/recording.h"
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/zeduva.h"

#include "arena-format/json/access.h"

#include <imgui.h>

#include <array>
#include <vector>

namespace editor::overlay {

namespace {

using base::json::Value;
namespace json = ::arena::json;

// Takes premultiplied bytes, so the channels must not be read as the colour seen: table(178, 178,
// 178, 178) is white at alpha 178, since 178 × 255 / 178 = 255.
std::uint32_t table(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { return straight({r, g, b, a}); }

// Offsets such as z + 1 are added by the callers in double, before the narrowing to float.
Float3 f3(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// The match is exact; a layer that is not in the list counts as shown.
bool hidden(const view::WorldInputs& in, std::string_view layer)
{
    const auto& layers = in.settings.hidden_layers;
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Each segment is dashed on its own, with no dash offset carried over a corner. No points or a
// single one draw nothing, because the loop starts at the second.
void dashed_polyline(const ViewPainter& view, std::span<const Float3> points, std::uint32_t colour, float width)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        view.dashed_segment(points[i - 1], points[i], colour, width);
}

// The radius is in screen points, not world units, so the dot keeps its size at any distance. A
// centre behind the near limit draws nothing.
void filled_dot(const ViewPainter& view, Float3 at, float radius, std::uint32_t colour)
{
    if (!view.painter())
        return;
    if (auto s = view.project(at))
        view.painter()->AddCircleFilled(ImVec2((*s)[0], (*s)[1]), radius, colour);
}

std::array<double, 3> v3(const ::arena::V3& p) { return {p.x, p.y, p.z}; }

} // namespace

void draw_spawns(const view::WorldInputs& in, const ViewPainter& view)
{
    if (hidden(in, "spawn"))
        return;
    for (const arena::SpawnRef& spawn : arena::spawns_of(in.document.arena)) {
        const auto pos = spawn.position();
        if (!pos)
            continue;
        const double yaw = spawn.yaw();
        // Only the wedge is raised by one unit; the stand marker below uses the position itself.
        const Float3 centre = f3(pos->x, pos->y, pos->z + 1);
        std::vector<Float3> arc;
        wedge_points(arc, centre, yaw, 45, 18);
        // The fill needs the whole fan in front: a triangle cut at the near limit would be a different shape.
        std::vector<ImVec2> screen;
        for (const Float3& p : arc)
            if (auto s = view.project(p))
                screen.emplace_back((*s)[0], (*s)[1]);
        const auto apex = view.project(centre);
        // Points that fail to project were left out of `screen`, so equal sizes prove that the
        // whole arc lies in front. Otherwise only the fill is dropped, and the outline is still
        // drawn, cut segment by segment.
        if (apex && screen.size() == arc.size() && view.painter()) {
            const ImVec2 c((*apex)[0], (*apex)[1]);
            // Written as k + 1 < size so that an empty list cannot wrap the unsigned count; n arc
            // points give n - 1 triangles.
            for (std::size_t k = 0; k + 1 < screen.size(); ++k)
                view.painter()->AddTriangleFilled(c, screen[k], screen[k + 1], table(4, 15, 9, 17));
        }
        // These bytes are the marker's 0x3DDC84 premultiplied by alpha 89: 220 × 89 / 255 = 76.8,
        // stored as 77. The fill and the dashed arc use the same green at alphas 17 and 63, so a
        // change of colour must be made in all of them.
        view.segment(centre, arc.front(), table(21, 77, 46, 89), 1.0f);
        view.segment(arc.back(), centre, table(21, 77, 46, 89), 1.0f);
        dashed_polyline(view, arc, table(15, 54, 33, 63), 1.0f);
        draw_stand_marker(view, v3(*pos), yaw, 0x3DDC84);
    }
}

void draw_zeduvas(const view::WorldInputs& in, const ViewPainter& view)
{
    if (hidden(in, "zeduva"))
        return;
    // The same colour as the marker's 0x4DD0E1; at alpha 255 the premultiplied bytes equal the
    // plain ones.
    const std::uint32_t cyan = table(77, 208, 225, 255);
    for (const arena::ZeduvaRef& zeduva : arena::zeduvas_of(in.document.arena)) {
        const auto stand = zeduva.stand();
        if (!stand)
            continue;
        draw_stand_marker(view, v3(*stand), zeduva.throw_yaw(), 0x4DD0E1);
        // Without a target the stand marker is all that is drawn.
        const auto target = zeduva.target();
        if (!target)
            continue;
        const Float3 aim = f3(target->x, target->y, target->z);
        draw_wire_sphere(view, aim, static_cast<float>(zeduva.radius()), cyan);
        const std::vector<Float3> points = flight_points(zeduva.flight_path());
        // One point makes no line, so a straight dashed line from eye height to the target stands
        // in for the flight. The `continue` also skips the end dot, which leaves points.back()
        // below with at least two points behind it.
        if (points.size() < 2) {
            view.dashed_segment(f3(stand->x, stand->y, stand->z + zeduva.eye_height()), aim, cyan, 3.0f);
            continue;
        }
        view.polyline(points, cyan, 2.5f);
        filled_dot(view, points.back(), 4.0f, cyan);
    }
}

void draw_routes(const view::WorldInputs& in, const ViewPainter& view)
{
    if (hidden(in, "route"))
        return;
    for (const arena::RouteRef& route : arena::routes_of(in.document.arena)) {
        const Value* recording = route.recording();
        const std::vector<PathSample> samples = recording_samples(recording);
        // Leaves before the rate is read from the recording.
        if (samples.empty())
            continue;
        draw_motion_path(view, samples, 0xD17BFF, 2.0, arena::RecordingRef(recording).rate());
        draw_path_events(view, samples);
    }
}

void draw_paths(const view::WorldInputs& in, const ViewPainter& view)
{
    if (hidden(in, "path"))
        return;
    const view::ViewState* state = (&in.view);
    const auto paths = arena::paths_of(in.document.arena);
    const std::uint32_t grey = table(204, 204, 204, 204);
    // The index is needed as well as the path: the selection and the path being drawn are both
    // matched by it.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::vector<Float3> points = raised_points(paths[i].points());
        // The kind must match too, as an index alone could belong to a selected object of another
        // kind.
        const bool selected = in.document.selection.kind == ObjectKind::Path && in.document.selection.index == i;
        view.polyline(points, selected ? table(255, 255, 255, 255) : grey, selected ? 4.0f : 3.0f);
        for (const Float3& p : points)
            view.ring(p, 6, 12, grey, 1.5f);
        const bool drawing = state && state->path == i && in.tool == Tool(BasicTool::Path);
        // The line from the last point to the pointer needs a point to start from, so a path still
        // empty shows none.
        if (drawing && !points.empty() && state->pointer_floor) {
            const auto& f = *state->pointer_floor;
            view.dashed_segment(points.back(), f3(f[0], f[1], f[2] + 4), table(178, 178, 178, 178), 2.0f);
        }
    }
}

void draw_points(const view::WorldInputs& in, const ViewPainter& view)
{
    if (hidden(in, "point"))
        return;
    for (const arena::PointRef& point : arena::points_of(in.document.arena)) {
        const auto pos = point.position();
        if (!pos)
            continue;
        // The hex values carry no alpha; `opaque` supplies it and packs them for the painter.
        const std::uint32_t colour = opaque(point.wakes() ? 0xFFD23D : 0x9AA0A6);
        const Float3 centre = f3(pos->x, pos->y, pos->z);
        draw_wire_sphere(view, centre, static_cast<float>(point.radius()), colour);
        filled_dot(view, centre, 3.0f, colour);
    }
}

void draw_drag_preview(const view::WorldInputs& in, const ViewPainter& view)
{
    const view::ViewState* state = (&in.view);
    // A preview needs both the first corner and a floor point under the pointer.
    if (!state || !state->pending || !state->pointer_floor)
        return;
    const auto& a = state->pending->point;
    const auto& b = *state->pointer_floor;
    const arena::Vec3 from{a[0], a[1], a[2]}, to{b[0], b[1], b[2]};
    // The wall or zone is built as a temporary value for this frame, and the document is not
    // touched. Any pending tool other than Wall is previewed as a box zone.
    if (state->pending->tool == BasicTool::Wall)
        draw_wall(view, arena::wall_value(from, to), 0xFFFFFF);
    else
        draw_zone(view, arena::box_zone_value(from, to, 128, ::arena::enum_name(::arena::ZoneRole::Fail)), 0xFFFFFF,
                  false);
}

void draw_training_zeduvas(const view::WorldInputs& in, const ViewPainter& view)
{
    for (const Value& zeduva : in.training_preview) {
        const auto stand = arena::ZeduvaRef(zeduva).stand();
        const auto aim = training::zeduva_aim(zeduva);
        if (!stand || !aim)
            continue;
        const Value* focus = json::field(zeduva, "Focus");
        // A Focus field that is missing or not a boolean counts as not focused.
        const bool focused = focus && focus->get_if<bool>() && *focus->get_if<bool>();
        const std::uint32_t rgb = focused ? 0xFFE14D : 0x4DD0E1;
        draw_stand_marker(view, v3(*stand), arena::ZeduvaRef(zeduva).throw_yaw(), rgb);
        view.segment(aim->first, aim->second, opaque(rgb), focused ? 3.0f : 2.0f);
    }
}

void draw_pending_zeduva(const view::WorldInputs& in, const ViewPainter& view)
{
    if (!in.game_link.shown_take || in.game_link.shown_take->kind != "zeduva")
        return;
    const Value& take = in.game_link.shown_take->result;
    const arena::ZeduvaRef zeduva(take);
    constexpr std::uint32_t yellow = 0xFFE14D;
    // The stand and the recording are drawn independently: a take without a readable stand can
    // still show its path.
    if (const auto stand = zeduva.stand()) {
        draw_stand_marker(view, v3(*stand), zeduva.throw_yaw(), yellow);
        if (const auto target = zeduva.target()) {
            const Float3 aim = f3(target->x, target->y, target->z);
            view.segment(f3(stand->x, stand->y, stand->z + zeduva.eye_height()), aim, table(255, 225, 77, 255), 3.0f);
            // The radius is fixed at 40 here, while draw_zeduvas takes it from the object.
            draw_wire_sphere(view, aim, 40, table(255, 225, 77, 255));
        }
    }
    // The take carries its recording's frames at its top level.
    const std::vector<PathSample> samples = recording_samples(&take);
    // With two samples or more, the front and back used below are separate elements, one marker
    // each for start and end.
    if (samples.size() < 2)
        return;
    draw_motion_path(view, samples, yellow, 4.0, arena::RecordingRef(&take).rate());
    draw_path_events(view, samples);
    for (const PathSample* end : {&samples.front(), &samples.back()})
        draw_stand_marker(view, {end->x, end->y, end->z}, end->yaw, yellow);
}

} // namespace editor::overlay
