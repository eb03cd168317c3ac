/*
 * Turns script arguments into the same press, move and release calls for picking, and prints what
 * a run reads back. A gesture step presses through pick_in_view, may move through drag_to and
 * closes with end_gesture, so that no gesture stays open for the next step. Steps given in
 * fractions of the view cast the camera's ray through that point, while the world steps use a
 * vertical ray. Every step returns true, even when its argument holds too few numbers and it does
 * nothing.
 */
#include "tolvo-editor/world/script_steps.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/debug/script.h"
#include "tolvo-editor/world/map_check.h"
#include "tolvo-editor/world/overlay.h"
#include "tolvo-editor/world/picking.h"
#include "tolvo-editor/world/view_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace editor::view {

namespace {

constexpr Float3 down{0, 0, -1};

Float3 above(float x, float y, float z) { return {x, y, z + 40}; }

// The screen point of a fraction of the view, and the camera's ray through it.
struct ViewPoint {
    float x = 0;
    float y = 0;
};

// Does not clamp: in a view 1000 wide, 0.25 gives 250 and 1.2 gives 1200, outside the view.
ViewPoint at_fraction(const app::App& app, float fx, float fy)
{
    return {fx * static_cast<float>(app.camera.width), fy * static_cast<float>(app.camera.height)};
}

// A press hands on the screen point along with the ray; a move, below, needs only the ray.
void press_at(app::App& app, ViewPoint point)
{
    const render::Ray ray = app.camera.screen_ray(point.x, point.y);
    pick_in_view(app, {ray.origin.x, ray.origin.y, ray.origin.z}, {ray.direction.x, ray.direction.y, ray.direction.z},
                 point.x, point.y);
}

void move_to(app::App& app, ViewPoint point)
{
    const render::Ray ray = app.camera.screen_ray(point.x, point.y);
    drag_to(app, {ray.origin.x, ray.origin.y, ray.origin.z}, {ray.direction.x, ray.direction.y, ray.direction.z});
}

// True means the message is written and the caller must stop before it reads n[0] and n[1].
bool needs_a_point(std::string_view name, const std::vector<float>& n, std::ostream& out)
{
    if (n.size() >= 2)
        return false;
    out << "script: " << name << " needs x,y (fractions of the viewport)\n";
    return true;
}

} // namespace

bool step_click(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (needs_a_point("click", n, out))
        return true;
    press_at(app, at_fraction(app, n[0], n[1]));
    end_gesture(app);
    return true;
}

bool step_altclick(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (needs_a_point("altclick", n, out))
        return true;
    // Alt is forced on only around the press and then put back, so a modifier that was already
    // held stays held and later steps do not inherit this one.
    const bool held = app.modifiers.alt;
    app.modifiers.alt = true;
    // Fractions are clamped here, so the press stays within the view's bounds even for an argument
    // such as 1.2.
    press_at(app, at_fraction(app, std::clamp(n[0], 0.0f, 1.0f), std::clamp(n[1], 0.0f, 1.0f)));
    app.modifiers.alt = held;
    end_gesture(app);
    return true;
}

bool step_drag(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (needs_a_point("drag", n, out))
        return true;
    press_at(app, at_fraction(app, n[0], n[1]));
    // With fewer than four numbers there is no move, and the step is a plain click.
    if (n.size() >= 4)
        move_to(app, at_fraction(app, n[2], n[3]));
    end_gesture(app);
    return true;
}

// Takes the start x,y, the end x,y and the number of moves. With fewer than five numbers it does
// nothing and prints nothing.
bool step_slide(app::App& app, app::FrameHost&, std::string_view argument, std::ostream&)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 5)
        return true;
    // At least one move, which also keeps the division below from dividing by zero.
    const int moves = std::max(1, static_cast<int>(n[4]));
    press_at(app, at_fraction(app, n[0], n[1]));
    // Counts from 1 because the press already stands at the start, and the last t is exactly 1, so
    // the slide ends on its target. From x 0.2 to 0.6 in 4 moves it visits 0.3, 0.4, 0.5 and 0.6.
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        move_to(app, at_fraction(app, n[0] + t * (n[2] - n[0]), n[1] + t * (n[3] - n[1])));
    }
    end_gesture(app);
    return true;
}

bool step_worldclick(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 3) {
        out << "script: worldclick needs x,y,z\n";
        return true;
    }
    pick_in_view(app, above(n[0], n[1], n[2]), down, app.camera.width / 2, app.camera.height / 2);
    end_gesture(app);
    return true;
}

bool step_worlddrag(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 6) {
        out << "script: worlddrag needs x,y,z,x,y,z\n";
        return true;
    }
    pick_in_view(app, above(n[0], n[1], n[2]), down, app.camera.width / 2, app.camera.height / 2);
    // Steps of an eighth are exact in a float, so the last move lands at t = 1. A drag from x 0 to
    // x 80 moves 10 at a time.
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) * 0.125f;
        drag_to(app, above(n[0] + t * (n[3] - n[0]), n[1] + t * (n[4] - n[1]), n[2] + t * (n[5] - n[2])), down);
    }
    end_gesture(app);
    return true;
}

bool step_viewpoint(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 3) {
        out << "script: viewpoint needs x,y,z\n";
        return true;
    }
    const auto& origin = state(app).origin;
    // Only project is called on this painter, which is why it can do with a null last argument;
    // drawing through it is not intended.
    const overlay::ViewPainter view(app.camera, origin[0], origin[1], nullptr);
    if (auto point = view.project({n[0], n[1], n[2]}))
        out << fmt::format("viewpoint: {:.1f},{:.1f}\n", (*point)[0], (*point)[1]);
    else
        out << "viewpoint: behind\n";
    return true;
}

} // namespace editor::view

namespace editor::view {

bool step_check(app::App& app, app::FrameHost&, std::string_view, std::ostream& out)
{
    // Must come before the loop, which dereferences the report held in the view state.
    check_against_map(app);
    for (const std::string& line : *state(app).map_check_report)
        out << line << '\n';
    return true;
}

} // namespace editor::view
