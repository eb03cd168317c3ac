// The atlas's discs: each as much of its square as the disc covers, with a clear edge round it; a disc drawn from
// one as a single square where the painter draws from the atlas holding it, and as ImGui's fill wherever it does
// not; and a problem dot drawn as two such squares.
#include "tolvo-editor/gui/atlas_discs.h"

#include "tolvo-editor/tests/fonts_frame.h"
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/world/overlay.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <span>
#include <vector>

namespace editor {
namespace {

using testing::FontsFrame;

// Each disc about centres at several places within a pixel: its square on whole pixels, holding what ImGui's fill of
// the disc covers, about the centre asked for, with clear texels along its edge and round it.
TEST(AtlasDiscs, EachSquareHoldsItsDiscWithAClearEdge)
{
    const FontsFrame frame(true);
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    const ImVec2 centres[] = {{100, 100}, {100.25f, 100.5f}, {100.75f, 100.9f}, {100.5f, 100.2f}, {99.95f, 100.6f}};
    for (const float radius : gui::atlas_disc_radii) {
        // What ImGui's fill of the disc covers: its polygon, halfway between the solid and the clear corners of its
        // soft edge (each corner of the polygon gives one of each, in turn).
        ImDrawList fill(ImGui::GetDrawListSharedData());
        fill._ResetForNewFrame();
        fill.PushClipRectFullScreen();
        fill.PushTextureID(atlas.TexID);
        fill.AddCircleFilled(ImVec2(0, 0), radius, IM_COL32_WHITE);
        std::vector<ImVec2> polygon;
        for (int i = 0; i + 1 < fill.VtxBuffer.Size; i += 2)
            polygon.push_back(ImVec2((fill.VtxBuffer[i].pos.x + fill.VtxBuffer[i + 1].pos.x) / 2,
                                     (fill.VtxBuffer[i].pos.y + fill.VtxBuffer[i + 1].pos.y) / 2));
        ASSERT_GT(polygon.size(), 6u);
        double area = 0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const ImVec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            area += (double(a.x) * b.y - double(b.x) * a.y) / 2;
        }
        area = std::abs(area);
        for (const ImVec2 centre : centres) {
            SCOPED_TRACE(::testing::Message() << radius << " about " << centre.x << ", " << centre.y);
            const auto disc = gui::atlas_disc(radius, centre);
            ASSERT_TRUE(disc);
            EXPECT_EQ(std::floor(disc->min.x), disc->min.x) << "on whole pixels";
            EXPECT_EQ(std::floor(disc->min.y), disc->min.y) << "on whole pixels";
            const int side = static_cast<int>(disc->max.x - disc->min.x);
            ASSERT_EQ(disc->max.y - disc->min.y, static_cast<float>(side));
            const int x0 = static_cast<int>(std::lround(disc->uv_min.x * static_cast<float>(width)));
            const int y0 = static_cast<int>(std::lround(disc->uv_min.y * static_cast<float>(height)));
            EXPECT_EQ(std::lround(disc->uv_max.x * static_cast<float>(width)), x0 + side) << "a texel a pixel";
            const auto alpha = [&](int x, int y) {
                return pixels[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x0 + x)) * 4 + 3];
            };
            // Over the square drawn and the ring of texels round it, which the filter may touch.
            double covered = 0, at_x = 0, at_y = 0;
            int edge = 0;
            for (int y = -1; y <= side; ++y)
                for (int x = -1; x <= side; ++x) {
                    const double a = alpha(x, y) / 255.0;
                    covered += a;
                    at_x += a * (disc->min.x + x + 0.5);
                    at_y += a * (disc->min.y + y + 0.5);
                    if (x <= 0 || y <= 0 || x >= side - 1 || y >= side - 1)
                        edge += alpha(x, y);
                }
            EXPECT_NEAR(covered, area, 0.02 * area) << "the area ImGui's fill covers, within 2%";
            EXPECT_NEAR(at_x / covered, centre.x, 0.13) << "about the centre asked for";
            EXPECT_NEAR(at_y / covered, centre.y, 0.13) << "about the centre asked for";
            EXPECT_EQ(alpha(static_cast<int>(centre.x - disc->min.x), static_cast<int>(centre.y - disc->min.y)), 255)
                << "solid at the centre";
            EXPECT_EQ(edge, 0) << "clear along the square's edge and round it";
        }
    }
}

TEST(AtlasDiscs, ADiscIsOneSquareOnlyWhereThePainterDrawsFromTheAtlasHoldingIt)
{
    struct Case {
        const char* name;
        bool fonts_loaded;
        bool other_texture;
        float radius;
        bool square;
        float framebuffer_scale = 1.0f;
        ImVec2 centre{100.3f, 200.6f};
    };
    const Case cases[] = {
        {"the dots' ring", true, false, 6.25f, true},
        {"the dots' middle", true, false, 4.75f, true},
        {"a radius the atlas has no disc of", true, false, 5.0f, false},
        {"an atlas the editor's fonts did not make", false, false, 6.25f, false},
        {"a painter drawing another texture", true, true, 6.25f, false},
        // A texel of the atlas would be magnified over several pixels, blurring the disc's edge.
        {"a display of two pixels a point", true, false, 6.25f, false, 2.0f},
        {"a display of one and a half pixels a point", true, false, 4.75f, false, 1.5f},
        // A bot whose place is out of all range projects to no number: it lies in no pixel.
        {"a centre at no number", true, false, 6.25f, false, 1.0f, {std::nanf(""), 200.6f}},
        {"a centre endlessly far down", true, false, 4.75f, false, 1.0f, {100.3f, INFINITY}},
    };
    const ImU32 red = IM_COL32(236, 91, 98, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImVec2 centre = c.centre;
        const FontsFrame frame(c.fonts_loaded);
        ImGui::GetIO().DisplayFramebufferScale = ImVec2(c.framebuffer_scale, c.framebuffer_scale);
        ImDrawList* drawn = ImGui::GetForegroundDrawList();
        ImDrawList* filled = ImGui::GetBackgroundDrawList();
        if (c.other_texture)
            drawn->PushTextureID(reinterpret_cast<ImTextureID>(std::uintptr_t{0x51}));
        const int before = drawn->VtxBuffer.Size;
        gui::add_disc(*drawn, centre, c.radius, red);
        const int fill_before = filled->VtxBuffer.Size;
        filled->AddCircleFilled(centre, c.radius, red);
        const int vertices = drawn->VtxBuffer.Size - before;
        if (c.square) {
            ASSERT_EQ(vertices, 4);
            const auto disc = gui::atlas_disc(c.radius, centre);
            ASSERT_TRUE(disc);
            const ImDrawVert& first = drawn->VtxBuffer[before];
            EXPECT_FLOAT_EQ(first.pos.x, disc->min.x);
            EXPECT_FLOAT_EQ(first.pos.y, disc->min.y);
            EXPECT_FLOAT_EQ(first.uv.x, disc->uv_min.x);
            EXPECT_EQ(first.col, red);
        } else {
            EXPECT_EQ(vertices, filled->VtxBuffer.Size - fill_before) << "ImGui's fill";
        }
        if (c.other_texture)
            drawn->PopTextureID();
    }
}

// A bot marked with an error: its dot's dark ring and red middle are a square each, in their colours.
TEST(AtlasDiscs, AProblemDotIsTwoSquares)
{
    testing::WorldParts app;
    app.open(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})");
    app.problem_marks[{"b1", false}] = 2;
    const FontsFrame frame(true);
    ImDrawList* list = ImGui::GetForegroundDrawList();
    overlay::draw_overlay(app.in(), 0, 0, list);
    const ImU32 dark = overlay::straight({0, 0, 0, 200}), red = overlay::straight({236, 91, 98, 255});
    int dark_vertices = 0, red_vertices = 0;
    for (const ImDrawVert& v : list->VtxBuffer) {
        dark_vertices += v.col == dark;
        red_vertices += v.col == red;
    }
    EXPECT_EQ(dark_vertices, 4);
    EXPECT_EQ(red_vertices, 4);
}

} // namespace
} // namespace editor
