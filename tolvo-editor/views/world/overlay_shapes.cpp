/*
 * Computes the arcs, circles and raised or filtered point lists that overlay drawing uses, and
 * draws the shown solution from them. The arc and horizontal circle builders share around, which
 * works in radians, while yaw and half-angle come in as degrees. draw_solution_path looks the
 * solution up by id, turns its frames into points and then uses indices into that list for the
 * rings and the kill labels.
 */
#include "tolvo-editor/views/world/overlay_shapes.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/document/objects/solution.h"

#include "arena-format/json/access.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace editor::overlay {

namespace {

using base::json::Value;
namespace json = ::arena::json;

constexpr double degrees = std::numbers::pi / 180;

Point3 around(Point3 c, double angle, double radius)
{
    return {static_cast<float>(c[0] + radius * std::cos(angle)), static_cast<float>(c[1] + radius * std::sin(angle)),
            c[2]};
}


// Gives segments + 1 points, the last back at the first, so that an open polyline drawn through
// them looks closed.
std::vector<Point3> horizontal_circle(Point3 c, float radius, int segments)
{
    std::vector<Point3> out;
    for (int i = 0; i <= segments; ++i)
        out.push_back(around(c, 2 * std::numbers::pi * i / segments, radius));
    return out;
}

} // namespace

// Adds to the list without clearing it, so points the caller put there stay in front. The arc
// spans 90 degrees whatever half_angle is; 45 centres it on yaw. With yaw 90, half_angle 45 and 6
// steps it runs 45, 60, up to 135. steps must be at least 1, as it is a divisor.
void wedge_points(std::vector<Point3>& points, Point3 centre, double yaw, double half_angle, int steps)
{
    for (int i = 0; i <= steps; ++i)
        points.push_back(around(centre, (yaw - half_angle + i * 90.0 / steps) * degrees, 640));
}

// Index 0 lies at yaw - half_angle and index 16 lies 120 degrees further, so a half_angle of 60
// with indices 0 to 16 is centred on yaw. The list is empty when first is greater than last.
std::vector<Point3> arc_points(Point3 centre, double yaw, double half_angle, float radius, int first, int last)
{
    std::vector<Point3> out;
    for (int i = first; i <= last; ++i)
        out.push_back(around(centre, (yaw - half_angle + i * 120.0 / 16) * degrees, radius));
    return out;
}

std::vector<Point3> upright_circle_points(Point3 c, Point3 d, float radius, int first, int last)
{
    std::vector<Point3> out;
    for (int i = first; i <= last; ++i) {
        const double a = 2 * std::numbers::pi * i / 20;
        const double h = radius * std::cos(a), v = radius * std::sin(a);
        out.push_back({static_cast<float>(c[0] + h * d[0]), static_cast<float>(c[1] + h * d[1]),
                       static_cast<float>(c[2] + h * d[2] + v)});
    }
    return out;
}

std::vector<Point3> flight_points(std::span<const Value> frames)
{
    std::vector<Point3> out;
    for (const Value& frame : frames) {
        const auto* list = frame.get_if<base::json::Array>();
        if (!list || list->size() < 4)
            continue;
        // A frame counts only when all three coordinates are numbers. A skipped frame leaves no
        // gap: its neighbours become adjacent points, so an index here need not match the frame's
        // index.
        std::array<std::optional<double>, 3> xyz;
        for (int i = 0; i < 3; ++i)
            xyz[i] = ::arena::json::number_of((*list)[i + 1]);
        if (xyz[0] && xyz[1] && xyz[2])
            out.push_back({static_cast<float>(*xyz[0]), static_cast<float>(*xyz[1]), static_cast<float>(*xyz[2])});
    }
    return out;
}

std::vector<Point3> raised_points(std::span<const ::arena::V3> positions)
{
    std::vector<Point3> out;
    for (const ::arena::V3& p : positions)
        out.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z + 4)});
    return out;
}

void draw_solution_path(const view::WorldInputs& in, const ViewPainter& view)
{
    if (!in.game_link.game || !in.game_link.game->shown_solution)
        return;
    const std::optional<arena::SolutionRef> found =
        arena::solution_by_id(in.document.arena, *in.game_link.game->shown_solution);
    if (!found)
        return;
    std::vector<Point3> points;
    for (const json::FramePoint& frame : json::read_frames(found->recording()))
        points.push_back({static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.z + 4)});
    // From here on there are at least two points, which front, back and the last index below rely
    // on.
    if (points.size() < 2)
        return;
    const std::uint32_t colour = opaque(0x4CD6E8);
    view.polyline(points, colour, 2.2f);
    const std::optional<double> rate = found->recording_rate();
    // The document's Rate may be any number: a step past the last frame rings the first frame only, so the step is
    // held to the frame count before it becomes a whole number, and the kills below work in the unlimited step.
    const double every = rate ? std::floor(std::max(*rate, 1.0)) : 32;
    const std::size_t step = every < double(points.size()) ? static_cast<std::size_t>(every) : points.size();
    // A Rate of 32.7 is floored to 32, so 60 points get rings at 0 and 32. A Rate below 1 counts
    // as 1, which also keeps the step from being 0 and the loop from never ending.
    for (std::size_t i = 0; i < points.size(); i += step)
        view.polyline(horizontal_circle(points[i], 6, 12), colour, 1.0f);
    view.polyline(horizontal_circle(points.front(), 16, 24), colour, 2.0f);
    view.polyline(horizontal_circle(points.back(), 16, 24), opaque(0x2FB36B), 2.0f);
    if (!view.painter())
        return;
    for (const arena::SolutionKill& kill : found->kills()) {
        const double t = kill.t;
        const double wanted = std::round(every * t);
        const std::size_t last = points.size() - 1;
        // The comparison is negated so that a NaN lands on the first frame too, as do zero and
        // negative times. At 32 frames a second a kill at 2.5 s wants frame 80; with 60 points it
        // is held to 59. Both bounds are checked before the cast, as converting an out-of-range
        // double is undefined.
        const std::size_t index = !(wanted > 0) ? 0 : wanted < double(last) ? static_cast<std::size_t>(wanted) : last;
        const auto at = view.project(points[index]);
        if (!at)
            continue;
        const ImVec2 s((*at)[0], (*at)[1]);
        view.painter()->AddCircle(s, 5, opaque(0xEC5B62), 0, 1.6f);
        const std::string text = gui::shown_text(fmt::format("{} {:.1f} s", kill.bot, t));
        ImFont* font = ImGui::GetFont();
        // The text is measured first because AddText takes its top left corner, while the label's
        // bottom is to stand 7 pixels above the kill's centre.
        const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, text.c_str());
        view.painter()->AddText(font, 11, ImVec2(s.x + 7, s.y - 7 - size.y), opaque(0xFFB0B4), text.c_str());
    }
}

} // namespace editor::overlay
