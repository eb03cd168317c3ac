// The view's painter leaves out the lines nothing of which could show: those wholly off the painter's clip rectangle
// (with their width and soft edge as a margin) and those of no length; every other line is drawn. A chain of
// segments that runs straight on the screen is drawn as the one line it covers, and only such a chain.
#include "tolvo-editor/views/world/overlay.h"

#include "tolvo-editor/tests/overlay_frame.h"
#include "cs2-render/gpu/camera.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstdint>
#include <vector>

namespace editor {
namespace {

// The ground point (z = 0) that the camera shows at pixel (x, y).
overlay::Float3 ground_at(const render::Camera& camera, float x, float y)
{
    // The ray is followed to the height z = 0: origin.z + t * direction.z = 0 gives t, so an
    // origin 100 up with direction.z = -0.5 has t = 200. The camera must not look level along this
    // pixel, or the division is by zero.
    const render::Ray ray = camera.screen_ray(x, y);
    const float t = -ray.origin.z / ray.direction.z;
    return {ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y, 0};
}

// Each case is given in pixels, carried to the ground by ground_at and handed to the painter as
// world points; whether it was drawn is read from the vertices it left in the list.
TEST(OverlayPainter, LinesThatCannotShowAreLeftOut)
{
    struct Case {
        const char* name;
        std::array<float, 2> from, to; // pixels
        float width;
        bool drawn;
    };
    // The clip rectangle is 100 .. 700 across and 100 .. 500 down, inside the 800 x 600 view.
    const Case cases[] = {
        {"inside", {200, 200}, {400, 300}, 1, true},
        {"across the left edge", {50, 200}, {150, 200}, 1, true},
        {"left of the clip but over the view", {20, 200}, {90, 250}, 1, false},
        {"above the clip", {200, 40}, {600, 90}, 2, false},
        {"below the clip", {200, 520}, {600, 590}, 2, false},
        {"right of the clip", {710, 150}, {790, 450}, 1, false},
        {"just off, within its width and soft edge", {200, 96}, {600, 96}, 3, true},
        {"a diagonal over a corner", {50, 150}, {150, 50}, 1, true},
        {"of no length", {300, 300}, {300, 300}, 3, false},
    };
    render::Camera camera;
    testing::look_down(camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a frame of its own, since the check on the vertex count below holds only
        // if the list was empty before the segment.
        const testing::OneFrame frame;
        ImDrawList* list = ImGui::GetForegroundDrawList();
        // The clip is inside the view, so a line can be on the view and still be left out. It
        // stays pushed until the vertices have been counted.
        list->PushClipRect(ImVec2(100, 100), ImVec2(700, 500));
        const overlay::ViewPainter view(camera, 0, 0, list);
        const overlay::Float3 a = ground_at(camera, c.from[0], c.from[1]), b = ground_at(camera, c.to[0], c.to[1]);
        const auto from = view.project(a), to = view.project(b);
        // Both ends must project before they are read; a failure here ends the whole test, not
        // just this case. The two checks after it confirm that the ground points come back to the
        // pixels the case names.
        ASSERT_TRUE(from && to);
        EXPECT_NEAR((*from)[0], c.from[0], 0.05f);
        EXPECT_NEAR((*to)[1], c.to[1], 0.05f);
        view.segment(a, b, overlay::opaque(0xFF5A5A), c.width);
        EXPECT_EQ(list->VtxBuffer.Size > 0, c.drawn);
        list->PopClipRect();
    }
}

// Each chain is drawn as exactly the lines given (pixel ends and colour), drawn one by one by the same painter.
TEST(OverlayPainter, AChainStraightOnTheScreenIsDrawnAsOneLine)
{
    using Pixel = std::array<float, 2>;
    struct Line {
        Pixel from, to;
        std::uint32_t colour;
    };
    struct Case {
        const char* name;
        std::vector<Pixel> points;
        // Four segments have five points, so a full list is one shorter than the points.
        std::vector<std::uint32_t> colours; // one for every segment, or one for each
        std::vector<Line> lines;
    };
    const std::uint32_t cyan = overlay::opaque(0x2ED3C6), violet = overlay::opaque(0xD17BFF);
    // Gives count + 1 points, both ends included. Each is reckoned from the start, so rounding
    // does not add up along the chain.
    const auto steps = [](Pixel from, Pixel step, int count) {
        std::vector<Pixel> out;
        for (int k = 0; k <= count; ++k)
            out.push_back({from[0] + k * step[0], from[1] + k * step[1]});
        return out;
    };
    std::vector<Pixel> paused = steps({200, 200}, {1, 0}, 10);
    // Puts the point at x = 205 in twice, which makes 12 points and one segment of no length in
    // the middle.
    paused.insert(paused.begin() + 5, paused[5]);
    // The slant's 30 steps of (0.3, 0.2) add up to (9, 6), hence its end at (309, 306). Turning
    // back stays on one row, yet must remain two lines: joined from first point to last it would
    // stop at 210 and lose the stretch to 220. The colour changes after two of four steps, so the
    // row splits at x = 202.
    const Case cases[] = {
        {"twenty steps of a pixel along a row", steps({200, 300}, {1, 0}, 20), {cyan}, {{{200, 300}, {220, 300}, cyan}}},
        {"steps under a pixel on a slant", steps({300, 300}, {0.3f, 0.2f}, 30), {cyan}, {{{300, 300}, {309, 306}, cyan}}},
        {"a step of no length on the way", paused, {cyan}, {{{200, 200}, {210, 200}, cyan}}},
        {"a turn", {{100, 150}, {150, 150}, {150, 200}}, {cyan}, {{{100, 150}, {150, 150}, cyan}, {{150, 150}, {150, 200}, cyan}}},
        {"a bend of a quarter of a pixel",
         {{200, 200}, {210, 200.25f}, {220, 200}},
         {cyan},
         {{{200, 200}, {210, 200.25f}, cyan}, {{210, 200.25f}, {220, 200}, cyan}}},
        {"turning back along itself",
         {{200, 200}, {220, 200}, {210, 200}},
         {cyan},
         {{{200, 200}, {220, 200}, cyan}, {{220, 200}, {210, 200}, cyan}}},
        {"a change of colour along a row",
         steps({200, 400}, {1, 0}, 4),
         {cyan, cyan, violet, violet},
         {{{200, 400}, {202, 400}, cyan}, {{202, 400}, {204, 400}, violet}}},
    };
    render::Camera camera;
    testing::look_down(camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::OneFrame frame;
        ImDrawList* chain = ImGui::GetForegroundDrawList();
        // The expected lines go to a second list of the same frame, so the two sets of vertices
        // can be compared without mixing.
        ImDrawList* lines = ImGui::GetBackgroundDrawList();
        std::vector<overlay::Float3> points;
        for (const Pixel& p : c.points)
            points.push_back(ground_at(camera, p[0], p[1]));
        overlay::ViewPainter(camera, 0, 0, chain).polyline(points, c.colours, 2.0f);
        const overlay::ViewPainter one_by_one(camera, 0, 0, lines);
        for (const Line& line : c.lines)
            one_by_one.segment(ground_at(camera, line.from[0], line.from[1]), ground_at(camera, line.to[0], line.to[1]),
                               line.colour, 2.0f);
        // Equal sizes are required first, as the loop reads both buffers by one index. Vertices
        // are compared in order, so the lines must also come out in the order given.
        ASSERT_EQ(chain->VtxBuffer.Size, lines->VtxBuffer.Size);
        for (int i = 0; i < chain->VtxBuffer.Size; ++i) {
            const ImDrawVert &got = chain->VtxBuffer[i], &want = lines->VtxBuffer[i];
            EXPECT_NEAR(got.pos.x, want.pos.x, 0.01f) << i;
            EXPECT_NEAR(got.pos.y, want.pos.y, 0.01f) << i;
            EXPECT_EQ(got.col, want.col) << i;
        }
    }
}

TEST(OverlayPainter, OnlyBoxesWhollyOffTheClipAreUnseen)
{
    struct Case {
        const char* name;
        std::array<float, 2> low, high;
        bool unseen;
    };
    // The clip's edges count as seen: a box ending at x = 100 touches it, one ending at 99 does
    // not. The last box has all its corners off the clip but covers it, so looking at corners
    // alone would give the wrong answer.
    const Case cases[] = {
        {"inside", {200, 200}, {220, 220}, false},
        {"over an edge", {90, 200}, {110, 220}, false},
        {"touching an edge", {80, 200}, {100, 220}, false},
        {"left", {80, 200}, {99, 220}, true},
        {"right", {701, 200}, {720, 220}, true},
        {"above", {200, 80}, {220, 99}, true},
        {"below", {200, 501}, {220, 520}, true},
        {"around the whole clip", {0, 0}, {800, 600}, false},
    };
    render::Camera camera;
    testing::look_down(camera);
    const testing::OneFrame frame;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->PushClipRect(ImVec2(100, 100), ImVec2(700, 500));
    const overlay::ViewPainter view(camera, 0, 0, list);
    // One frame and one painter serve all cases, as nothing is drawn here and only the answers are
    // compared.
    for (const Case& c : cases)
        EXPECT_EQ(view.unseen(c.low, c.high), c.unseen) << c.name;
    list->PopClipRect();
    // The same box is seen in the first case; without a list to draw into it counts as unseen.
    EXPECT_TRUE(overlay::ViewPainter(camera, 0, 0, nullptr).unseen({200, 200}, {220, 220})) << "no painter";
}

} // namespace
} // namespace editor
