/*
 * Carries out script steps on the world view, so a script can click, drag, inspect and place the
 * camera without a pointer. The pointer steps share one path: pick_in_view presses, drag_to moves
 * and release_press ends the gesture, and a press must be followed by its release before the step
 * returns. Screen steps make their rays from the camera, world steps cast straight down onto a
 * point. The steps return true whether or not their argument was usable; a bad one is reported to
 * `out` or passed over.
 */
#include "tolvo-editor/views/world/script_steps.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/script.h"
#include "tolvo-editor/views/world/character_poses.h"
#include "tolvo-editor/views/world/handles.h"
#include "tolvo-editor/views/world/map_check.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"

#include "sim/compile/variant_track.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include <algorithm>
#include <vector>

namespace editor::view {

namespace {

constexpr Float3 down{0, 0, -1};

// Start of a downward ray, 40 units over the point, so that the ray passes through the point
// itself.
Float3 above(float x, float y, float z) { return {x, y, z + 40}; }

// The screen point of a fraction of the view, and the camera's ray through it.
struct ViewPoint {
    float x = 0;
    float y = 0;
};

ViewPoint at_fraction(const view::WorldInputs& in, float fx, float fy)
{
    // Fractions run from the viewport's corner: 0.5 of a width of 1280 is 640. Nothing is clamped
    // here, so a fraction outside 0 to 1 gives a point outside the view.
    return {fx * static_cast<float>(in.camera.width), fy * static_cast<float>(in.camera.height)};
}

void press_at(view::WorldInputs& in, ViewPoint point)
{
    // The pick gets both the ray and the screen point it came from; the two must describe the same
    // place.
    const render::Ray ray = in.camera.screen_ray(point.x, point.y);
    pick_in_view(in, {ray.origin.x, ray.origin.y, ray.origin.z}, {ray.direction.x, ray.direction.y, ray.direction.z},
                 point.x, point.y);
}

void move_to(view::WorldInputs& in, ViewPoint point)
{
    const render::Ray ray = in.camera.screen_ray(point.x, point.y);
    drag_to(in, {ray.origin.x, ray.origin.y, ray.origin.z}, {ray.direction.x, ray.direction.y, ray.direction.z});
}

bool needs_a_point(std::string_view name, const std::vector<float>& n, std::ostream& out)
{
    // True means the step has to stop: the numbers are too few to index, and the message is
    // already written.
    if (n.size() >= 2)
        return false;
    out << "script: " << name << " needs x,y (fractions of the viewport)\n";
    return true;
}

} // namespace

bool step_click(view::WorldInputs& in, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (needs_a_point("click", n, out))
        return true;
    press_at(in, at_fraction(in, n[0], n[1]));
    release_press(in);
    return true;
}

bool step_altclick(view::WorldInputs& in, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::finite_float_list(argument);
    if (needs_a_point("altclick", n, out))
        return true;
    // Alt is held for the press alone and then put back as it was, so a modifier really held
    // survives the step. The release already sees the restored state.
    const bool held = in.pointer.modifiers.alt;
    in.pointer.modifiers.alt = true;
    press_at(in, at_fraction(in, std::clamp(n[0], 0.0f, 1.0f), std::clamp(n[1], 0.0f, 1.0f)));
    in.pointer.modifiers.alt = held;
    release_press(in);
    return true;
}

bool step_drag(view::WorldInputs& in, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (needs_a_point("drag", n, out))
        return true;
    press_at(in, at_fraction(in, n[0], n[1]));
    // Two or three numbers make a plain click; with four the drag reaches its end in a single
    // move.
    if (n.size() >= 4)
        move_to(in, at_fraction(in, n[2], n[3]));
    release_press(in);
    return true;
}

bool step_slide(view::WorldInputs& in, std::string_view argument, std::ostream&)
{
    const std::vector<float> n = debug::float_list(argument);
    // Needs x, y, end x, end y and the number of moves; with fewer it does nothing and says
    // nothing.
    if (n.size() < 5)
        return true;
    // At least one move, which also keeps the division below away from zero.
    const int moves = std::max(1, static_cast<int>(n[4]));
    press_at(in, at_fraction(in, n[0], n[1]));
    for (int i = 1; i <= moves; ++i) {
        // Counting from 1 leaves out the start, already pressed, and ends at t = 1: four moves
        // from 0.2 to 0.6 go to 0.3, 0.4, 0.5 and 0.6.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        move_to(in, at_fraction(in, n[0] + t * (n[2] - n[0]), n[1] + t * (n[3] - n[1])));
    }
    release_press(in);
    return true;
}

bool step_worldclick(view::WorldInputs& in, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 3) {
        out << "script: worldclick needs x,y,z\n";
        return true;
    }
    // The ray decides what is under the click; the middle of the viewport merely fills in for the
    // screen point, which a world position doesn't supply.
    pick_in_view(in, above(n[0], n[1], n[2]), down, in.camera.width / 2, in.camera.height / 2);
    release_press(in);
    return true;
}

bool step_worlddrag(view::WorldInputs& in, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 6) {
        out << "script: worlddrag needs x,y,z,x,y,z\n";
        return true;
    }
    pick_in_view(in, above(n[0], n[1], n[2]), down, in.camera.width / 2, in.camera.height / 2);
    // Eight equal moves, each from 40 above its point on the line: x from 0 to 80 goes 10, 20 and
    // on to 80.
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) * 0.125f;
        drag_to(in, above(n[0] + t * (n[3] - n[0]), n[1] + t * (n[4] - n[1]), n[2] + t * (n[5] - n[2])), down);
    }
    release_press(in);
    return true;
}

bool step_viewpoint(view::WorldInputs& in, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 3) {
        out << "script: viewpoint needs x,y,z\n";
        return true;
    }
    const auto& origin = in.view.origin;
    // No draw list is given, because the painter is used here just to project.
    const overlay::ViewPainter view(in.camera, origin[0], origin[1], nullptr);
    if (auto point = view.project({n[0], n[1], n[2]}))
        out << fmt::format("viewpoint: {:.1f},{:.1f}\n", (*point)[0], (*point)[1]);
    else
        out << "viewpoint: behind\n";
    return true;
}

} // namespace editor::view

namespace editor::view {

bool step_check(view::WorldInputs& in, std::string_view, std::ostream& out)
{
    // Must come before the loop, which prints the report through a pointer and expects it to be
    // there.
    check_against_map(in.view, in.document.arena);
    for (const std::string& line : *in.view.map_check_report)
        out << line << '\n';
    return true;
}

} // namespace editor::view

namespace editor::view {

namespace {

// A float as the debug form writes it: its shortest form, with ".0" after a whole number.
std::string debug_float(float value)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, written.ptr);
    // A point, an exponent or the n of inf and nan marks text that is already complete: 3 becomes
    // "3.0", while 0.5 and 1e+20 stay as they are.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

std::string debug_sample(const sim::timeline::RecordingSample& s)
{
    return fmt::format("RecordingSample {{ x: {}, y: {}, z: {}, yaw: {}, pitch: {}, distance: {} }}", debug_float(s.x),
                       debug_float(s.y), debug_float(s.z), debug_float(s.yaw), debug_float(s.pitch),
                       debug_float(s.distance));
}

} // namespace

// Puts the camera in front of a bot at the preview's time, looking back at it. The numbers are the
// bot's index, an angle added to its yaw (0 if left out) and the distance (120 if left out). A
// missing bot, variant or pose leaves the camera alone.
bool step_look(view::WorldInputs& in, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.empty())
        return true;
    // Negative numbers and NaN become 0, and the cap keeps a huge number within what a 64-bit
    // index can hold, since converting an out-of-range float is undefined.
    const std::size_t b = n[0] > 0 ? static_cast<std::size_t>(std::min<double>(n[0], 1.8e19)) : 0;
    const auto bots = arena::bots_of(in.document.arena);
    if (b >= bots.size())
        return true;
    const base::json::Value* variant = shown_variant(in.bot_view, bots[b]);
    if (!variant)
        return true;
    const auto track = sim::compile::compile_variant_track(bots[b], *variant, nullptr, nullptr, false, 0);
    const auto pose = track ? sim::timeline::sample_recording(*track, in.run_preview.preview_seconds) : std::nullopt;
    if (!pose)
        return true;
    // A variant playing Frames also has its recording sampled directly for the printed line; the
    // camera still follows the compiled track's pose.
    if (::arena::json::motion_source(*variant) == ::arena::json::MotionSource::Frames)
        if (auto sample = sim::timeline::sample_recording(
                sim::timeline::recording_from_json(*arena::VariantRef(*variant).recording()), in.run_preview.preview_seconds))
            out << "look: bot " << b << " at " << debug_sample(*sample) << '\n';
    constexpr double degrees = 0.017453292;
    const double d = pose->yaw + (n.size() > 1 ? n[1] : 0.0);
    const double distance = n.size() > 2 ? n[2] : 120.0;
    in.camera.eye = {static_cast<float>(pose->x + distance * std::cos(d * degrees)),
                      static_cast<float>(pose->y + distance * std::sin(d * degrees)), pose->z + 50};
    // Turned half round to face the bot: at yaw 90 the eye stands on the bot's +y side and looks
    // along 270. fmod keeps the sign, so -20 is lifted to 340.
    double yaw = std::fmod(d + 180, 360);
    if (yaw < 0)
        yaw += 360;
    in.camera.yaw = static_cast<float>(yaw);
    in.camera.pitch = 0;
    in.view_dirty = true;
    return true;
}

bool characters_ready(const view::WorldInputs& in)
{
    const characters::CharacterPoses* poses = in.game_files.character_poses.get();
    // Being drawn isn't enough: the poses must exist and their pass must be filled.
    return characters::characters_drawn(in) && poses && poses->pass_filled;
}

bool step_characters(view::WorldInputs& in, std::string_view argument, std::ostream& out)
{
    if (argument == "on" || argument == "off") {
        in.settings.bot_models = argument == "on";
        // The scene is marked along with the view, since the switch changes which models are in
        // it.
        in.scene_dirty = in.view_dirty = true;
        return true;
    }
    const characters::CharacterPoses* poses = in.game_files.character_poses.get();
    // Anything other than on or off prints the state instead; `posed` stays 0 until the pass is
    // filled, whatever `given` holds by then.
    out << "characters: on=" << characters::characters_on(in) << " drawn=" << characters::characters_drawn(in)
        << " posed=" << (poses && poses->pass_filled ? poses->given.size() : 0)
        << " agents=" << (poses && poses->agents ? poses->agents->size() : 0) << '\n';
    return true;
}

} // namespace editor::view
