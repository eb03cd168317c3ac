// The atlas's rounded boxes: a box drawn from them as three quads on whole pixels leaves on every pixel what ImGui's
// anti-aliased fill of the box leaves there, within what a thirty-second of a pixel's shift makes, wherever within a
// pixel its edges fall; the quads only where the painter draws from the atlas holding that box, ImGui's fill wherever
// it does not; and a bot's name label drawn on such quads.
#include "tolvo-editor/gui/atlas_boxes.h"

#include "tolvo-editor/tests/fonts_frame.h"
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/playhead_overlay.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace editor {
namespace {

using testing::FontsFrame;

// The atlas's pixels, as the GPU samples them.
struct Texels {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;

    double alpha(int x, int y) const
    {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                          4 + 3] / 255.0;
    }
    // The GUI renderer's linear filter at a texture point.
    double filtered(ImVec2 uv) const
    {
        const double x = uv.x * width - 0.5, y = uv.y * height - 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        return (alpha(x0, y0) * (1 - fx) + alpha(x0 + 1, y0) * fx) * (1 - fy) +
               (alpha(x0, y0 + 1) * (1 - fx) + alpha(x0 + 1, y0 + 1) * fx) * fy;
    }
};

// What the triangles of `list` leave at the pixel centred at `p`, as the GPU draws them: the alpha of the vertices
// interpolated over the triangle that holds the centre, times the atlas's alpha at its texture point there.
double alpha_at(const ImDrawList& list, ImVec2 p, const Texels& atlas)
{
    for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
        const ImDrawVert& a = list.VtxBuffer[list.IdxBuffer[i]];
        const ImDrawVert& b = list.VtxBuffer[list.IdxBuffer[i + 1]];
        const ImDrawVert& c = list.VtxBuffer[list.IdxBuffer[i + 2]];
        const double area = double(b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - double(b.pos.y - a.pos.y) * (c.pos.x - a.pos.x);
        if (area == 0)
            continue;
        const double wb = (double(p.x - a.pos.x) * (c.pos.y - a.pos.y) - double(p.y - a.pos.y) * (c.pos.x - a.pos.x)) / area;
        const double wc = (double(b.pos.x - a.pos.x) * (p.y - a.pos.y) - double(b.pos.y - a.pos.y) * (p.x - a.pos.x)) / area;
        const double wa = 1 - wb - wc;
        if (wa < -1e-9 || wb < -1e-9 || wc < -1e-9)
            continue;
        const auto vertex_alpha = [](const ImDrawVert& v) { return double(v.col >> IM_COL32_A_SHIFT) / 255.0; };
        const ImVec2 uv(static_cast<float>(wa * a.uv.x + wb * b.uv.x + wc * c.uv.x),
                        static_cast<float>(wa * a.uv.y + wb * b.uv.y + wc * c.uv.y));
        return (wa * vertex_alpha(a) + wb * vertex_alpha(b) + wc * vertex_alpha(c)) * atlas.filtered(uv);
    }
    return 0;
}

// A fresh painter drawing from the atlas, with the current frame's anti-aliased fills.
struct Painter {
    Painter() : list(ImGui::GetDrawListSharedData())
    {
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    }
    ImDrawList list;
};

// Label boxes of a few widths with their edges at many places within a pixel: the quads leave what the fill does,
// within what the box set at most a thirty-second of a pixel from where it was asked for changes (a thirty-second of
// the box's colour on an edge's pixels), and cover as much of the screen.
TEST(AtlasBoxes, TheQuadsLeaveWhatImGuisFillLeaves)
{
    const FontsFrame frame(true);
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    Texels texels;
    unsigned char* pixels = nullptr;
    atlas.GetTexDataAsRGBA32(&pixels, &texels.width, &texels.height);
    texels.pixels = pixels;
    const ImU32 colour = IM_COL32(0, 0, 0, 255);
    const float radius = 3;
    for (const float width : {46.0f, 57.37f, 131.6f})
        for (const float fx : {0.0f, 0.25f, 0.5f, 0.71f, 0.93f, 0.99f})
            for (const float fy : {0.0f, 0.3f, 0.5f, 0.86f, 0.98f}) {
                SCOPED_TRACE(::testing::Message() << width << " wide at " << fx << ", " << fy);
                const ImVec2 min(120 + fx, 80 + fy), max(min.x + width, min.y + 20);
                Painter fill, quads;
                fill.list.AddRectFilled(min, max, colour, radius);
                gui::add_rounded_box(quads.list, min, max, radius, colour);
                ASSERT_EQ(quads.list.VtxBuffer.Size, 10) << "the atlas's quads";
                double most = 0, covered_fill = 0, covered_quads = 0;
                for (int y = static_cast<int>(min.y) - 2; y <= static_cast<int>(max.y) + 2; ++y)
                    for (int x = static_cast<int>(min.x) - 2; x <= static_cast<int>(max.x) + 2; ++x) {
                        const ImVec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                        const double want = alpha_at(fill.list, p, texels), got = alpha_at(quads.list, p, texels);
                        covered_fill += want;
                        covered_quads += got;
                        most = std::max(most, std::abs(got - want));
                    }
                EXPECT_LE(most, 1.0 / 32 + 2.0 / 255);
                // The box's outline, each pixel of it a thirty-second off at most.
                EXPECT_NEAR(covered_quads, covered_fill, 2 * (width + 20) / 32) << "as much of the screen covered";
            }
}

TEST(AtlasBoxes, ABoxIsThreeQuadsOnlyWhereThePainterDrawsFromTheAtlasHoldingIt)
{
    struct Case {
        const char* name;
        float radius = 3;
        ImVec2 size = {46, 20};
        bool fonts_loaded = true;
        bool other_texture = false;
        bool soft_edges = true;
        float framebuffer_scale = 1.0f;
        float left = 100.3f;
        bool quads = false;
    };
    const Case cases[] = {
        {.name = "a label's box", .quads = true},
        {.name = "a long name's box", .size = {212.7f, 20}, .quads = true},
        // A centre and half the height give a height a rounding error off.
        {.name = "a height a hair off", .size = {46, 20.00001f}, .quads = true},
        // Its edges in the pixels 100 and 109: each end takes five columns.
        {.name = "the narrowest box with both ends", .size = {9, 20}, .quads = true},
        {.name = "a box too narrow for its ends", .size = {8.5f, 20}},
        {.name = "a radius the atlas has no box of", .radius = 4},
        {.name = "a height the atlas has no box of", .size = {46, 16}},
        {.name = "an atlas the editor's fonts did not make", .fonts_loaded = false},
        {.name = "a painter drawing another texture", .other_texture = true},
        // The painted edge is the soft one: a painter filling hard edges would show it blurred.
        {.name = "a painter without soft edges", .soft_edges = false},
        // A texel of the atlas would be magnified over several pixels, blurring the box's edge.
        {.name = "a display of two pixels a point", .framebuffer_scale = 2.0f},
        {.name = "a display of one and a half pixels a point", .framebuffer_scale = 1.5f},
        {.name = "a box at no number", .left = std::numeric_limits<float>::quiet_NaN()},
        {.name = "a box at an endless place", .left = -std::numeric_limits<float>::infinity()},
    };
    const ImU32 shade = IM_COL32(0, 0, 0, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FontsFrame frame(c.fonts_loaded);
        ImGui::GetIO().DisplayFramebufferScale = ImVec2(c.framebuffer_scale, c.framebuffer_scale);
        const ImVec2 min(c.left, 200.6f);
        Painter drawn, filled;
        if (c.other_texture)
            drawn.list.PushTextureID(reinterpret_cast<ImTextureID>(std::uintptr_t{0x51}));
        if (!c.soft_edges)
            drawn.list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        if (!c.soft_edges)
            filled.list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        const ImVec2 max(min.x + c.size.x, min.y + c.size.y);
        gui::add_rounded_box(drawn.list, min, max, c.radius, shade);
        filled.list.AddRectFilled(min, max, shade, c.radius);
        if (c.quads) {
            ASSERT_EQ(drawn.list.VtxBuffer.Size, 10);
            EXPECT_EQ(drawn.list.IdxBuffer.Size, 18) << "six triangles";
            const ImDrawVert& first = drawn.list.VtxBuffer[0];
            const ImDrawVert& last = drawn.list.VtxBuffer[9];
            // From the pixels the box's edges lie in, through the one past the right and bottom edges' (into which
            // the fill's soft edge reaches).
            EXPECT_EQ(first.pos.x, std::floor(min.x));
            EXPECT_EQ(first.pos.y, std::floor(min.y));
            EXPECT_EQ(last.pos.x, std::floor(max.x) + 1);
            EXPECT_EQ(last.pos.y, std::floor(max.y) + 1);
            EXPECT_EQ(first.col, shade);
        } else {
            EXPECT_EQ(drawn.list.VtxBuffer.Size, filled.list.VtxBuffer.Size) << "ImGui's fill";
            EXPECT_EQ(drawn.list.IdxBuffer.Size, filled.list.IdxBuffer.Size) << "ImGui's fill";
        }
    }
}

// A bot's name label at the playhead: its background is three quads of ten vertices in the label's shade, where
// ImGui's fill took twenty-four, most of them its corners' soft edges.
TEST(AtlasBoxes, ABotsLabelStandsOnThreeQuads)
{
    testing::WorldParts app;
    app.open(R"({"Bots":[{"Id":"b1","Pos":{"X":300,"Y":200,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[)"
             R"({"T":1,"V":{"X":300,"Y":200,"Z":0}}]}}]}]})");
    app.timeline.playhead = 0.5;
    const FontsFrame frame(true);
    ImDrawList* list = ImGui::GetForegroundDrawList();
    overlay::draw_overlay(app.in(), 0, 0, list);
    // The health bar starts 5 in from the box's left edge and 6 below its middle.
    float bar_x = 1e9f, bar_y = 1e9f;
    for (const ImDrawVert& v : list->VtxBuffer)
        if (v.col == overlay::health_colour(100)) {
            bar_x = std::min(bar_x, v.pos.x);
            bar_y = std::min(bar_y, v.pos.y);
        }
    ASSERT_LT(bar_x, 1e9f) << "the label is drawn";
    const float left = bar_x - 5, middle = bar_y - 6;
    const ImU32 shade = overlay::straight({0, 0, 0, 150});
    int vertices = 0;
    float lowest_x = 1e9f, lowest_y = 1e9f;
    for (const ImDrawVert& v : list->VtxBuffer) {
        const bool in_box = v.pos.x >= left - 1 && v.pos.y >= middle - 11 && v.pos.y <= middle + 11;
        // The shade, or the fill's soft edge fading it out.
        if (in_box && (v.col == shade || v.col == (shade & ~IM_COL32_A_MASK))) {
            ++vertices;
            lowest_x = std::min(lowest_x, v.pos.x);
            lowest_y = std::min(lowest_y, v.pos.y);
        }
    }
    EXPECT_EQ(vertices, 10);
    EXPECT_EQ(lowest_x, std::floor(left + 1.0f / 32)) << "from the pixel its left edge lies in";
    EXPECT_EQ(lowest_y, std::floor(middle - 10 + 1.0f / 32)) << "from the pixel its top edge lies in";
}

} // namespace
} // namespace editor
