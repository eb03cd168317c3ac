/*
 * Runs the 3D view for one frame, from the mouse and keyboard to the finished picture.
 * central_view fits the camera to its region, then handles turning, hovering, flying and the left
 * button in that order, and paints last. The steps talk through flags: scene_dirty makes
 * paint_image build the marker boxes anew, view_dirty makes it render a new image, and without
 * either the last image is shown again. Code that changes something visible therefore has to set
 * the matching flag, or the picture stays as it was.
 */
#include "tolvo-editor/views/world/central_view.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/shared/view_renderer.h"
#include "tolvo-editor/views/world/character_poses.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/gui/frame_host.h"
#include "tolvo-editor/gui/gui_renderer.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/overlay_paths.h"
#include "tolvo-editor/views/world/playhead_overlay.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/document/arena_facts.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/shapes.h"

#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include "base/stamp.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace editor::view {

namespace {

using base::json::Value;
namespace json = ::arena::json;
using Corners = std::array<std::array<float, 3>, 4>;

// Radians in one degree. The camera's yaw is kept in degrees and needs it; its pitch is already in
// radians.
constexpr float degrees = 0.017453292f;

// A layer name that belongs to no object kind counts as shown.
bool hidden(const view::WorldInputs& in, std::string_view layer)
{
    const auto kind = kind_by_layer(layer);
    return kind && !outline::layer_visible(in, *kind);
}

// Adds the six faces of an upright box as 36 vertices. `lo` has the smaller and `hi` the larger
// value of each axis; a turned box cannot be given this way.
void push_box(std::vector<render::gpu::OverlayVertex>& out, std::array<float, 3> lo, std::array<float, 3> hi,
              const std::array<float, 4>& colour)
{
    const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
    push_quad(out, Corners{{{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}}, colour);
    push_quad(out, Corners{{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, colour);
    push_quad(out, Corners{{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, colour);
    push_quad(out, Corners{{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}}, colour);
    push_quad(out, Corners{{{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}}}, colour);
    push_quad(out, Corners{{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}}, colour);
}

// The room a standing character takes: 32 by 32 wide and 72 high, with `p` at the middle of its
// foot. Nothing is added without a position.
void push_stand_box(std::vector<render::gpu::OverlayVertex>& out, const std::optional<::arena::V3>& p,
                    const std::array<float, 4>& colour)
{
    if (!p)
        return;
    const float x = static_cast<float>(p->x), y = static_cast<float>(p->y), z = static_cast<float>(p->z);
    push_box(out, {x - 16, y - 16, z}, {x + 16, y + 16, z + 72}, colour);
}

// The camera's fly keys for this frame's time step; whether the camera moved.
bool fly(view::WorldInputs& in, float dt)
{
    // The window's key numbers: letters are their upper-case ASCII codes, space 32, the shift keys 340 and 344.
    constexpr int fly_keys[] = {'W', 'A', 'S', 'D', ' ', 'C'};
    // One bit per fly key, set when the key is down together with the command key and kept until
    // that key itself is let go. Without it, letting go of command first after Command+S would
    // leave S held and send the camera backwards.
    std::uint8_t& chorded = in.view.chorded_keys;
    for (std::size_t i = 0; i < std::size(fly_keys); ++i) {
        const std::uint8_t bit = std::uint8_t(1u << i);
        if (!ImGui::IsKeyDown(fly_keys[i]))
            chorded = std::uint8_t(chorded & ~bit);
        else if (in.pointer.modifiers.command)
            chorded = std::uint8_t(chorded | bit);
    }
    // Stands after the loop above, so that the bits are kept up to date also in the frames that
    // stop here.
    if (in.modal_open || in.pointer.modifiers.command || ImGui::GetIO().WantTextInput)
        return false;
    // Gives 1 or 0 rather than a bool, so that opposite keys cancel out in the subtractions below.
    auto held = [&](int key) {
        for (std::size_t i = 0; i < std::size(fly_keys); ++i)
            if (fly_keys[i] == key && (chorded & (1u << i)))
                return 0.0f;
        return ImGui::IsKeyDown(key) ? 1.0f : 0.0f;
    };
    const float w = held('W'), a = held('A'), s = held('S'), d = held('D');
    // Space does not lift the camera while the run preview is open; C still lowers it.
    const float up = in.run_preview.preview_open ? 0.0f : held(' '), down = held('C');
    if (w + a + s + d + up + down == 0)
        return false;
    render::Camera& camera = in.camera;
    const float yaw = camera.yaw * degrees;
    // The direction the camera looks in, pitch included, so that W also climbs when looking up.
    const render::Vec3 f{std::cos(camera.pitch) * std::cos(yaw), std::cos(camera.pitch) * std::sin(yaw),
                         std::sin(camera.pitch)};
    // The view direction turned a quarter to the right and kept level: looking along +x, which is
    // (1, 0), gives (0, -1).
    render::Vec3 r{f.y, -f.x, 0};
    const float length = std::sqrt(r.x * r.x + r.y * r.y);
    // Looking straight up or down leaves no level part to divide by; the x axis then stands in, so
    // that no invalid number reaches the camera's place.
    r = std::isfinite(1 / length) && length > 0 ? render::Vec3{r.x / length, r.y / length, 0} : render::Vec3{1, 0, 0};
    // The distance for this frame rather than a rate: 450 * 0.016 is 7.2 units. The time step is
    // capped at 0.1 s, so a long stall moves the camera by 45 units at most for one key, or 140
    // with Shift.
    const float speed = (ImGui::GetIO().KeyShift ? 1400.0f : 450.0f) *
                        std::min(dt, 0.1f);
    const float forward = w - s, side = d - a, lift = up - down;
    // Up and down follow the world's z axis whatever the pitch; the other keys follow the view.
    camera.eye = {camera.eye.x + (f.x * forward + r.x * side) * speed, camera.eye.y + (f.y * forward + r.y * side) * speed,
                  camera.eye.z + (f.z * forward + lift) * speed};
    in.view_dirty = true;
    return true;
}

// Turns the camera while the right button is held. look_from is set for exactly that time and is
// what the rest of the frame checks to tell a look from ordinary pointing.
void look(view::WorldInputs& in, ViewState& view, bool hovered, ImVec2 pointer)
{
    const ImGuiIO& io = ImGui::GetIO();
    // The pointer has to be over the view only for the start; once begun, the look goes on outside
    // it.
    if (!view.look_from && hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right))
        view.look_from = std::array<float, 2>{pointer.x, pointer.y};
    if (!view.look_from)
        return;
    // Asks for the button's state and not for a release event, so the look also ends when the
    // release itself was not seen here.
    if (!io.MouseDown[ImGuiMouseButton_Right]) {
        view.look_from.reset();
        return;
    }
    const float dx = io.MouseDelta.x, dy = io.MouseDelta.y;
    if (dx == 0 && dy == 0)
        return;
    // Radians per unit of mouse movement: a sensitivity of 1 gives 0.0025, about 0.14 degrees. The
    // yaw below needs the factor 57.29578 because it is in degrees.
    const float k = in.settings.mouse_sensitivity * 0.0025f;
    // Adding 540 here and taking 180 off at the end wraps the yaw into -180 up to 180: 181 becomes
    // 721, 1 after the remainder, and -179. The remainder keeps the sign of its input, which is
    // why a negative one gets 360 more.
    float yaw = std::fmod(in.camera.yaw - dx * k * 57.29578f + 540.0f, 360.0f);
    if (yaw < 0)
        yaw += 360;
    in.camera.yaw = yaw - 180;
    // Stops just short of straight up and down, which is about 1.571, so that the view direction
    // keeps a level part.
    in.camera.pitch = std::clamp(in.camera.pitch - dy * k, -1.55f, 1.55f);
    in.view_dirty = true;
}

// What the object under the pointer is worked out from: the pointer's ray and place, the camera, the document, the
// bots' shown motions, the layout and the hidden layers.
std::uint64_t hover_stamp(const view::WorldInputs& in, const render::Ray& ray, ImVec2 pointer)
{
    // Whatever the search under the pointer depends on has to be mixed in here. A value left out
    // would let the hover keep an old answer after that value changed.
    base::Stamp h;
    for (float v : {ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y, ray.direction.z,
                    pointer.x, pointer.y, in.camera.eye.x, in.camera.eye.y, in.camera.eye.z, in.camera.yaw,
                    in.camera.pitch, in.camera.fov_y, in.camera.width, in.camera.height})
        h.mix_float(v);
    h.mix(botview::shown_motions_stamp(in.motions()));
    h.mix(static_cast<std::uint64_t>(in.document.layout));
    for (const std::string& layer : in.settings.hidden_layers)
        h.mix_text(layer);
    h.mix(outline::in_player_view(in.run_preview));
    return h.value();
}

// Brings the image up to date and puts it into the window's draw list. There are two stages:
// changed markers are handed to the renderer first, then a new image is rendered if anything asks
// for one. Without a renderer or a loaded map nothing is painted, and the flags stay set for a
// later frame.
void paint_image(view::WorldInputs& in, gui::FrameHost& host, ImDrawList* painter, ImVec2 min, ImVec2 max)
{
    gui::GuiRenderer* gui = host.gui_renderer();
    if (!in.renderer || !gui)
        return;
    ViewState& view = in.view;
    // Without a map the renderer would draw only its clear colour; the grid and the markers are the overlay's.
    if (!view.map.loaded())
        return;
    characters::update_characters(in);
    // The document asks for a rebuild and a redraw after every edit it marks; the view's own changes (the camera,
    // the shown variant) ask through the view's own flags.
    if (in.scene_dirty || in.document.rebuild) {
        in.renderer->renderer().set_overlay(marker_vertices(in));
        in.scene_dirty = false;
        in.document.rebuild = false;
        // New markers show only in a new image, so the rebuild asks for a render, which the check
        // further down picks up in this same frame.
        in.view_dirty = true;
    }
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    RenderRequestCache& cache = view.image;
    characters::pace_render(in, std::chrono::steady_clock::now());
    // A window nobody sees draws no 3D view either: the view stays marked, so that the first frame seen draws it.
    if (host.seen() && (in.view_dirty || in.document.redraw || !cache.image)) {
        views::RenderRequest request;
        request.camera = in.camera;
        // The camera's size is in the toolkit's units and the image's in real pixels: a width of
        // 800 at a scale of 2 gives 1600. At least 1, so that the renderer is not asked for an
        // empty image.
        request.width = static_cast<std::uint32_t>(std::max(1.0f, std::round(in.camera.width * scale.x)));
        request.height = static_cast<std::uint32_t>(std::max(1.0f, std::round(in.camera.height * scale.y)));
        // A scale of 1.5 renders with 4 samples per pixel, a scale of 2 or more with 1.
        request.samples = scale.x < 2.0f ? 4 : 1;
        // Each switch sets the lowest bit of a byte of its own, so the four can be combined
        // freely.
        request.switches.bits = (in.settings.lighting ? 0x1u : 0) | (in.settings.baked_lighting ? 0x100u : 0) |
                                (in.settings.ao ? 0x10000u : 0) | (in.collision_overlay ? 0x1000000u : 0);
        cache.image = in.renderer->paint(request, *gui, std::chrono::steady_clock::now());
        // Cleared only after the paint, so a frame that was skipped above leaves the request
        // standing.
        in.view_dirty = false;
        in.document.redraw = false;
    }
    // Also reached when nothing was rendered now, in which case the image of an earlier frame is
    // shown again.
    if (cache.image)
        painter->AddImage(reinterpret_cast<ImTextureID>(*cache.image), min, max);
}

} // namespace

// Adds two triangles, 0-1-2 and 0-2-3, which share the diagonal from 0 to 2. The corners have to
// be given in order around the edge; in crosswise order the triangles would overlap and leave a
// gap.
void push_quad(std::vector<render::gpu::OverlayVertex>& out, const Corners& c, const std::array<float, 4>& colour)
{
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({{c[i][0], c[i][1], c[i][2]}, {colour[0], colour[1], colour[2], colour[3]}});
}

// Builds the whole list of translucent shapes anew from the document and the view's state, leaving
// out hidden layers. Nothing is cached here, so whatever changes one of its inputs has to mark the
// scene dirty for the change to show.
std::vector<render::gpu::OverlayVertex> marker_vertices(const view::WorldInputs& in)
{
    std::vector<render::gpu::OverlayVertex> out;
    const Value& arena = in.document.arena;
    // Splits 0xRRGGBB into parts of 0 to 1: 0xFF5A5A becomes 1.0, 0.353 and 0.353, with the alpha
    // given beside it.
    auto rgb = [](std::uint32_t c, float alpha) {
        return std::array<float, 4>{((c >> 16) & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, (c & 0xff) / 255.0f, alpha};
    };
    if (!hidden(in, "spawn"))
        for (const arena::SpawnRef& spawn : arena::spawns_of(arena))
            push_stand_box(out, spawn.position(), rgb(0x3DDC84, 0.45f));
    // Characters stand in for the bot boxes while they are on.
    if (!hidden(in, "bot") && !characters::characters_on(in)) {
        const auto bots = editor::view::drawn_objects(in, ObjectKind::Bot);
        for (std::size_t i = 0; i < bots.size(); ++i) {
            // The place in this list is compared with the selection's index, so the list has to
            // keep the document's order and length.
            const bool selected = in.document.selection.kind == ObjectKind::Bot && in.document.selection.index == i;
            // A bot for which recorded_only holds gets its box just while it is selected.
            if (overlay::recorded_only(*bots[i]) && !selected)
                continue;
            push_stand_box(out, arena::BotRef(*bots[i]).position(), rgb(0xFF5A5A, 0.45f));
        }
    }
    if (!hidden(in, "zeduva"))
        for (const arena::ZeduvaRef& zeduva : arena::zeduvas_of(arena))
            push_stand_box(out, zeduva.stand(), rgb(0x4DD0E1, 0.2f));
    if (!hidden(in, "zone"))
        for (const arena::ZoneRef& zone : arena::zones_of(arena)) {
            // The box is the zone before its turn; the corners are turned one by one about its
            // middle.
            const arena::Box box = zone.box();
            const double yaw = arena::zone_yaw(zone.value()) * degrees;
            const double cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
            // Turns a corner about the zone's middle and leaves its height alone: at a yaw of 90 a
            // corner 10 along x from the middle lands 10 along y from it.
            auto turned = [&](double x, double y, double z) {
                const double dx = x - cx, dy = y - cy;
                return std::array<float, 3>{static_cast<float>(cx + dx * std::cos(yaw) - dy * std::sin(yaw)),
                                            static_cast<float>(cy + dx * std::sin(yaw) + dy * std::cos(yaw)),
                                            static_cast<float>(z)};
            };
            const auto colour = rgb(zones::role_style(zone.run_role()).rgb, 0.14f);
            // The four corners in order around the base, as push_quad needs them, and so that
            // corner i and the next one bound one side.
            const double xs[4] = {box.min.x, box.max.x, box.max.x, box.min.x};
            const double ys[4] = {box.min.y, box.min.y, box.max.y, box.max.y};
            push_quad(out, Corners{turned(xs[0], ys[0], box.min.z), turned(xs[1], ys[1], box.min.z),
                                   turned(xs[2], ys[2], box.min.z), turned(xs[3], ys[3], box.min.z)}, colour);
            push_quad(out, Corners{turned(xs[0], ys[0], box.max.z), turned(xs[1], ys[1], box.max.z),
                                   turned(xs[2], ys[2], box.max.z), turned(xs[3], ys[3], box.max.z)}, colour);
            for (int i = 0; i < 4; ++i) {
                // The last side joins corner 3 to corner 0 again.
                const int j = (i + 1) % 4;
                push_quad(out, Corners{turned(xs[i], ys[i], box.min.z), turned(xs[j], ys[j], box.min.z),
                                       turned(xs[j], ys[j], box.max.z), turned(xs[i], ys[i], box.max.z)}, colour);
            }
        }
    if (!hidden(in, "wall"))
        for (const arena::WallRef& wall : arena::walls_of(arena)) {
            // A wall that lacks one of its ends cannot be drawn and is passed over.
            auto from = wall.from(), to = wall.to();
            if (!from || !to)
                continue;
            const double height = wall.height();
            // The wall reaches from 16 below its lower end to its full height above the upper one:
            // ends at 0 and 40 with a height of 128 give -16 to 168.
            const float bottom = static_cast<float>(std::min(from->z, to->z) - 16);
            const float top = static_cast<float>(std::max(from->z, to->z) + height);
            // The colour tells just two cases apart: a marker wall, and any other, which is shown
            // in the Fail role's colour.
            const auto role = wall.is_marker() ? ::arena::WallRole::Marker : ::arena::WallRole::Fail;
            const auto colour = rgb(zones::role_style(::arena::enum_name(role)).rgb, 0.22f);
            const float fx = static_cast<float>(from->x), fy = static_cast<float>(from->y);
            const float tx = static_cast<float>(to->x), ty = static_cast<float>(to->y);
            push_quad(out, Corners{{{fx, fy, bottom}, {tx, ty, bottom}, {tx, ty, top}, {fx, fy, top}}}, colour);
        }
    // The wall or zone the Zone or Wall tool's first point and the pointer would make.
    const ViewState* view = (&in.view);
    if (view && view->pending && view->pointer_floor) {
        // Drawn only while the pointer has a floor point; when it leaves the view or a look
        // begins, the preview goes.
        const Double3& a = view->pending->point;
        const Double3& b = *view->pointer_floor;
        const auto f = [](double v) { return static_cast<float>(v); };
        if (view->pending->tool == BasicTool::Wall) {
            // The same 16 below as for a finished wall, with a fixed height of 128 above the
            // higher point.
            const float bottom = f(std::min(a[2], b[2]) - 16), top = f(std::max(a[2], b[2]) + 128);
            push_quad(out, Corners{{{f(a[0]), f(a[1]), bottom}, {f(b[0]), f(b[1]), bottom}, {f(b[0]), f(b[1]), top},
                                    {f(a[0]), f(a[1]), top}}},
                      rgb(0xFFFFFF, 0.15f));
        } else {
            // The two points go through a zone value and back to a box instead of being compared
            // here, so the preview follows the rules of those functions.
            const arena::Box box =
                arena::zone_shape(arena::box_zone_value({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, 128,
                                                        ::arena::enum_name(::arena::ZoneRole::Fail)));
            push_box(out, {f(box.min.x), f(box.min.y), f(box.min.z)}, {f(box.max.x), f(box.max.y), f(box.max.z)},
                     rgb(0xFFFFFF, 0.1f));
        }
    }
    // The zeduvas of a training map being read, before they are taken (the one in focus has the overlay's marker).
    for (const Value& zeduva : in.training_preview) {
        // Only a Focus that is the boolean true leaves the zeduva out; a missing member or one of
        // another type counts as not in focus.
        const Value* focus = json::field(zeduva, "Focus");
        if (!(focus && focus->get_if<bool>() && *focus->get_if<bool>()))
            push_stand_box(out, arena::ZeduvaRef(zeduva).stand(), rgb(0x4DD0E1, 0.2f));
    }
    // The take of the game that the view shows: the zeduva's stand, or the two ends of the recorded path.
    if (const auto& take = in.game_link.shown_take) {
        // Any kind but "zeduva" is read as a recording, and one with fewer than two samples has no
        // two ends to show.
        if (take->kind == "zeduva") {
            push_stand_box(out, arena::ZeduvaRef(take->result).stand(), rgb(0xFFE14D, 0.35f));
        } else if (const auto samples = overlay::recording_samples(&take->result); samples.size() >= 2) {
            const auto stand = [&](const overlay::PathSample& at, float alpha) {
                const float x = static_cast<float>(at.x), y = static_cast<float>(at.y), z = static_cast<float>(at.z);
                push_box(out, {x - 16, y - 16, z}, {x + 16, y + 16, z + 72}, rgb(0xFFE14D, alpha));
            };
            // The start is fainter than the end, which tells the direction of the path.
            stand(samples.front(), 0.2f);
            stand(samples.back(), 0.35f);
        }
    }
    return out;
}

// Does all of the view's work for one toolkit frame, so it has to be called between the frame's
// start and its end. `region` is in screen coordinates, and its corner is kept in view.origin.
void central_view(view::WorldInputs& in, gui::FrameHost& host, const ViewArea& region)
{
    ViewState& view = in.view;
    const ImVec2 min(region.min_x, region.min_y);
    view.origin = {min.x, min.y};
    // At least 1 each way, because the toolkit does not accept an invisible button without a size.
    const ImVec2 size(std::max(1.0f, region.width()), std::max(1.0f, region.height()));
    // An image of the old size would be stretched, so a changed region asks for a new one.
    if (in.camera.width != size.x || in.camera.height != size.y) {
        in.camera.width = size.x;
        in.camera.height = size.y;
        in.view_dirty = true;
    }

    ImGui::SetNextWindowPos(min);
    ImGui::SetNextWindowSize(size);
    // With no padding and no border the button and the image fill the window from its corner,
    // which the pointer's place below counts on.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, gui::palette::view_fill.u32());
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                       ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav;
    const bool open = ImGui::Begin("central_view", nullptr, flags);
    // Begin has used the styles by now. Popping them here, outside the if, keeps them from
    // reaching tooltips and other windows drawn from inside this one.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
    if (open) {
        // The window goes to the back once, so the dock, the bars and the chips lie above it.
        ImGui::BringWindowToDisplayBack(ImGui::GetCurrentWindow());
        // Makes the whole view one item for both buttons, so that its hover is false where another
        // window lies over it.
        ImGui::InvisibleButton("view", size, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
        const bool hovered = ImGui::IsItemHovered();
        const ImGuiIO& io = ImGui::GetIO();
        // Counted from the view's corner, as the camera's ray and the picking take it.
        const ImVec2 pointer(io.MousePos.x - min.x, io.MousePos.y - min.y);
        const auto now = std::chrono::steady_clock::now();
        // The first frame has nothing to measure from and gets 0, so the camera does not jump.
        const float dt = view.last_frame ? std::chrono::duration<float>(now - *view.last_frame).count() : 0.0f;
        view.last_frame = now;

        // Comes first because look_from, which it sets and clears, decides below whether the
        // pointer hovers, picks or drags.
        look(in, view, hovered, pointer);
        // Hidden alone, the pointer would leave the window mid-turn and the look would stop at the window's edge.
        host.grab_pointer(view.look_from.has_value());
        // Kept for the comparison further down, which finds out whether a shape being drawn has to
        // follow the pointer.
        const auto floor_before = view.pointer_floor;
        // Emptied in every frame and filled again only over the view and outside a look, so no old
        // point or handle is acted on.
        view.pointer_floor.reset();
        view.hovered_handle.reset();
        if (hovered && !view.look_from) {
            const render::Ray ray = in.camera.screen_ray(pointer.x, pointer.y);
            view.pointer_floor =
                floor_point(in, {ray.origin.x, ray.origin.y, ray.origin.z}, {ray.direction.x, ray.direction.y, ray.direction.z});
            if (auto handle = handle_under_pointer(in, pointer.x, pointer.y))
                view.hovered_handle = handle->name;
            // The Select and Move tools show what a press would take.
            std::optional<ObjectHit> under;
            // With any other tool nothing is searched for, and the empty answer clears an object
            // that was marked before.
            if (in.tool == Tool(BasicTool::Select) || in.tool == Tool(BasicTool::Move)) {
                const std::uint64_t from = hover_stamp(in, ray, pointer);
                // A pointer at rest over an unchanged scene takes the last answer, also when that
                // answer was that nothing is there. This spares the search in the many frames
                // without a change.
                if (view.hover_cache && view.hover_cache->first == from) {
                    under = view.hover_cache->second;
                } else {
                    under = object_under_pointer(in, {ray.origin.x, ray.origin.y, ray.origin.z},
                                                 {ray.direction.x, ray.direction.y, ray.direction.z}, pointer.x,
                                                 pointer.y);
                    view.hover_cache.emplace(from, under);
                }
            }
            // Two hits are the same when kind and index agree, so sliding along one object does
            // not rebuild the markers. No hit counts as kind None at index 0.
            const auto key = [](const std::optional<ObjectHit>& hit) {
                return hit ? std::pair(hit->kind, hit->index) : std::pair(ObjectKind::None, std::size_t(0));
            };
            if (key(under) != key(view.hovered_object)) {
                view.hovered_object = under;
                in.scene_dirty = true;
            }
        } else if (!hovered && view.hovered_object) {
            // Only leaving the view gets here. During a look with the pointer still over the view
            // neither branch runs, and the marked object stays marked.
            view.hovered_object.reset();
            in.scene_dirty = true;
        }
        // The shape being drawn follows the pointer in the scene's marker boxes.
        if (view.pending && view.pointer_floor != floor_before)
            in.scene_dirty = true;
        // Held keys keep frames coming, so that the camera goes on moving.
        if (fly(in, dt))
            host.request_repaint(std::chrono::milliseconds(0));
        // The left button picks and drags nothing while the camera is being turned.
        if (!view.look_from) {
            if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
                const render::Ray ray = in.camera.screen_ray(pointer.x, pointer.y);
                pick_in_view(in, {ray.origin.x, ray.origin.y, ray.origin.z},
                             {ray.direction.x, ray.direction.y, ray.direction.z}, pointer.x, pointer.y);
                // Remembers that the press began in the view, so that a drag started in a panel
                // and carried in here moves nothing.
                view.pressed_in_view = true;
            } else if (view.pressed_in_view && io.MouseDown[ImGuiMouseButton_Left] &&
                       (io.MouseDelta.x != 0 || io.MouseDelta.y != 0)) {
                // The pointer need not be over the view any more, so a drag goes on past its edge;
                // a still pointer causes no work.
                const render::Ray ray = in.camera.screen_ray(pointer.x, pointer.y);
                drag_to(in, {ray.origin.x, ray.origin.y, ray.origin.z},
                        {ray.direction.x, ray.direction.y, ray.direction.z});
            }
        }
        // Stands outside the check for a look, so that a press is always ended, even when the
        // right button went down in the middle of a drag.
        if (view.pressed_in_view && !io.MouseDown[ImGuiMouseButton_Left]) {
            release_press(in);
            view.pressed_in_view = false;
        }
        if (hovered) {
            // view.handle counts as well, so the hand stays while a handle is held and the pointer
            // has slipped off it.
            const bool grab = view.hovered_object || view.hovered_handle || view.handle;
            // The first case that fits wins: a look hides the pointer even over an object, and the
            // hand goes before the Move tool's arrows.
            ImGui::SetMouseCursor(view.look_from                       ? ImGuiMouseCursor_None
                                  : grab                               ? ImGuiMouseCursor_Hand
                                  : in.tool == Tool(BasicTool::Move) ? ImGuiMouseCursor_ResizeAll
                                                                       : ImGuiMouseCursor_Arrow);
            // The placing tools aim with the crosshair, which only the window system has.
            if (!view.look_from && !grab && in.tool != Tool(BasicTool::Select) && in.tool != Tool(BasicTool::Move))
                host.show_crosshair();
        }

        ImDrawList* painter = ImGui::GetWindowDrawList();
        // Painted after all input was handled, so that this frame already shows what it changed.
        // The overlay and the dimming follow because a draw list paints in the order it is filled.
        paint_image(in, host, painter, min, ImVec2(min.x + size.x, min.y + size.y));
        // The player view is the player's own eyes: no marker, handle, problem dot or ring over them.
        if (!outline::in_player_view(in.run_preview))
            overlay::draw_overlay(in, min.x, min.y, painter);
        else if (!view.map.loaded())
            overlay::draw_grid(overlay::ViewPainter(in.camera, min.x, min.y, painter));
        // While the map loads the view is dimmed under the loading box (the update polls the load for frames).
        if (std::holds_alternative<services::MapLoading>(in.loaded_map.map_status))
            painter->AddRectFilled(min, ImVec2(min.x + size.x, min.y + size.y), gui::palette::view_caption_fill.u32());
    }
    // Called whether or not the window was open, as the toolkit wants an End for each Begin.
    ImGui::End();
}

} // namespace editor::view
