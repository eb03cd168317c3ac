/*
 * Turns recorded movement into coloured lines, rings and arrows on the view. recording_samples
 * unpacks a recording into samples; draw_motion_path joins them with one colour for each segment,
 * and draw_path_events finds the jumps and crouch starts among them and marks these with rings and
 * post arrows. Nothing is kept between calls: the result goes straight to the given ViewPainter.
 */
#include "tolvo-editor/views/world/overlay_paths.h"

#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/overlay_shapes.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/gui/palette.h"

#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace editor::overlay {

namespace {

Float3 at(const PathSample& s, double lift)
{
    return {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z + lift)};
}

// A horizontal circle as an open polyline of segments + 1 points.
void circle(const ViewPainter& view, const PathSample& s, float radius, int segments, std::uint32_t colour)
{
    view.ring(at(s, 2), radius, segments, colour, 2.5f);
}

} // namespace

std::vector<PathSample> recording_samples(const base::json::Value* recording)
{
    std::vector<PathSample> out;
    for (const ::arena::json::FramePoint& frame : ::arena::json::read_frames(recording))
        out.push_back({frame.x, frame.y, frame.z, frame.w, frame.a, frame.d});
    return out;
}

// Needs j from 1 to the last index, as the segment starts at sample j - 1. The flags win over
// speed: one end in the air makes it violet even when crouched.
std::uint32_t segment_colour(std::span<const PathSample> samples, std::size_t j, double rate, std::uint32_t rgb)
{
    if (samples[j - 1].airborne || samples[j].airborne)
        return 0xF0C8FF;
    if (samples[j].crouched)
        return 0xFFA000;
    const std::size_t n = samples.size();
    // The window is cut at both ends of the path and the divisor shrinks with it. At j = 1 of 10
    // samples it spans 0 to 3: 15 units covered at rate 32 give 15 * 32 / 3 = 160 units a second,
    // so cyan. Height does not count.
    const std::size_t a = j - std::min<std::size_t>(j, 2), b = std::min(j + 2, n - 1);
    const double steps = b > a ? double(b - a) : 1.0;
    const double speed = std::hypot(samples[b].x - samples[a].x, samples[b].y - samples[a].y) * rate / steps;
    return speed >= 5 && speed < 165 ? 0x2ED3C6 : rgb;
}

void draw_motion_path(const ViewPainter& view, std::span<const PathSample> samples, std::uint32_t rgb, double lift,
                      double rate)
{
    if (samples.size() < 2)
        return;
    std::vector<Float3> points;
    std::vector<std::uint32_t> colours;
    points.reserve(samples.size());
    colours.reserve(samples.size() - 1);
    for (std::size_t j = 0; j < samples.size(); ++j) {
        points.push_back(at(samples[j], lift));
        // One colour fewer than points: colours[j - 1] belongs to the segment from point j - 1 to
        // point j.
        if (j > 0)
            colours.push_back(opaque(segment_colour(samples, j, rate, rgb)));
    }
    view.polyline(points, colours, 3.0f);
}

void draw_post_arrow(const ViewPainter& view, std::span<const PathSample> samples, std::size_t i, double a, double b,
                     std::uint32_t rgb)
{
    const std::size_t n = samples.size();
    const PathSample& from = samples[i >= 2 ? i - 2 : 0];
    const PathSample& to = samples[std::min(i + 2, n - 1)];
    const double dx = to.x - from.x, dy = to.y - from.y, d = std::hypot(dx, dy);
    // The head's offset is the travel direction turned a quarter and scaled to 7 units: a move of
    // (30, 40) gives (-5.6, 4.2). Below 1 unit of travel a fixed offset along y stands in, which
    // also avoids dividing by zero.
    const double ox = d < 1 ? 0 : -7 * dy / d, oy = d < 1 ? 7 : 7 * dx / d;
    const PathSample& s = samples[i];
    // The barbs end 7 units back from the tip towards the post's start: at 39 for a post from 10
    // to 46, at 17 for one from 42 to 10.
    const double h = a < b ? -7 : 7;
    const std::uint32_t colour = opaque(rgb);
    const Float3 top = at(s, b);
    view.segment(at(s, a), top, colour, 2.5f);
    const auto head = [&](double side) {
        return Float3{static_cast<float>(s.x + side * ox), static_cast<float>(s.y + side * oy),
                      static_cast<float>(s.z + b + h)};
    };
    view.segment(top, head(1), colour, 2.5f);
    view.segment(top, head(-1), colour, 2.5f);
}

void draw_path_events(const ViewPainter& view, std::span<const PathSample> samples)
{
    if (samples.size() < 2)
        return;
    std::vector<arena::MotionSample> motion;
    motion.reserve(samples.size());
    // One motion entry for each sample, in the same order, so that the indices in a JumpSpan also
    // address samples.
    for (const PathSample& s : samples)
        motion.push_back({s.x, s.y, s.z, s.airborne, static_cast<std::uint8_t>(s.crouched ? 1 : 0)});
    for (const arena::JumpSpan& jump : arena::jump_spans(motion)) {
        circle(view, samples[jump.take_off], 14, 20, gui::palette::jump_take_off.u32());
        draw_post_arrow(view, samples, jump.take_off, 10, 46, 0x14E63C);
        if (jump.flags != 0)
            circle(view, samples[jump.take_off], 7, 12, gui::palette::jump_flagged.u32());
        circle(view, samples[jump.landing], 9, 14, gui::palette::jump_landing.u32());
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool crouching = samples[i].crouched && !samples[i].airborne;
        // Only crouching on the ground counts, so a player who lands still crouched gets a new
        // mark at the landing sample.
        const bool continues = i > 0 && samples[i - 1].crouched && !samples[i - 1].airborne;
        if (crouching && !continues) {
            circle(view, samples[i], 14, 20, gui::palette::crouch_start.u32());
            draw_post_arrow(view, samples, i, 42, 10, 0xFFA000);
        }
    }
}

void draw_wire_sphere(const ViewPainter& view, Float3 c, float r, std::uint32_t colour)
{
    constexpr double pi = std::numbers::pi;
    std::vector<Float3> points(21);
    // The circle at -90 degrees shrinks to the bottom pole; the one at 60 has half the radius.
    // Point 20 repeats point 0 to close each circle.
    for (int latitude = -90; latitude <= 60; latitude += 30) {
        const double phi = latitude * pi / 180;
        const double radius = r * std::cos(phi), z = c[2] + r * std::sin(phi);
        for (int i = 0; i <= 20; ++i) {
            const double a = 2 * pi * i / 20;
            points[i] = {static_cast<float>(c[0] + radius * std::cos(a)), static_cast<float>(c[1] + radius * std::sin(a)),
                         static_cast<float>(z)};
        }
        view.polyline(points, colour, 1.0f);
    }
    // Headings over half a turn are enough, as an upright circle covers both a heading and its
    // opposite.
    for (int k = 0; k < 8; ++k) {
        const double heading = k * 22.5 * pi / 180;
        const Float3 direction{static_cast<float>(std::cos(heading)), static_cast<float>(std::sin(heading)), 0};
        view.polyline(upright_circle_points(c, direction, r, 0, 20), colour, 1.0f);
    }
}

} // namespace editor::overlay
