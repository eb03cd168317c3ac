// The icon set: how a rectangle maps the 16-unit grid, the icons that are copies of each other, and the icon button.
#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/headless_gui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace icons = editor::icons;

TEST(Icons, APlacementCentresTheGridAndKeepsTheStrokeVisible)
{
    struct Case {
        float w, h;
        std::uint32_t colour;
        icons::Placement expected;
    };
    const std::vector<Case> cases = {
        {32, 16, 0xffffffff, {1, 8, 0, 1.3f}},       // the smaller side rules; centred across
        {10, 10, 0xffffffff, {0.625f, 0, 0, 1.0f}},  // 0.8125 would be too thin
        {160, 160, 0xffffffff, {10, 0, 0, 13}},
        {16, 16, 0, {1, 0, 0, 0}},                   // a fully transparent colour strokes nothing
    };
    for (const Case& c : cases) {
        const icons::Placement p = icons::place(0, 0, c.w, c.h, c.colour);
        EXPECT_FLOAT_EQ(p.unit, c.expected.unit) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(p.origin_x, c.expected.origin_x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(p.origin_y, c.expected.origin_y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(p.stroke, c.expected.stroke) << c.w << "x" << c.h;
    }
}

TEST(Icons, AnArcIsSeventeenPointsFromStartToEnd)
{
    const icons::Arc arc{{8, 8}, 4, 0, 3.14159265f};
    const auto points = icons::arc_points(arc, {100, 200}, 2);
    ASSERT_EQ(points.size(), 17u);
    EXPECT_FLOAT_EQ(points.front().x, 100 + 12 * 2);
    EXPECT_FLOAT_EQ(points.front().y, 200 + 8 * 2);
    EXPECT_NEAR(points.back().x, 100 + 4 * 2, 1e-4);
    EXPECT_NEAR(points[8].y, 200 + 12 * 2, 1e-4); // a quarter of the way round: straight down (+y)
}

class IconPainting : public editor::testing::HeadlessGui {
protected:
    // The vertices the icon paints into a 32 by 32 square.
    std::vector<ImDrawVert> painted(icons::Icon icon)
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        const int before = list.VtxBuffer.Size;
        icons::paint_icon(list, ImVec2(10, 10), ImVec2(42, 42), icon, IM_COL32(255, 255, 255, 255));
        std::vector<ImDrawVert> out(list.VtxBuffer.Data + before, list.VtxBuffer.Data + list.VtxBuffer.Size);
        ImGui::Render();
        return out;
    }
    static bool same(const std::vector<ImDrawVert>& a, const std::vector<ImDrawVert>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].pos.x != b[i].pos.x || a[i].pos.y != b[i].pos.y || a[i].col != b[i].col)
                return false;
        return true;
    }
};

TEST_F(IconPainting, EveryIconPaintsAndTheCopiesPaintAlike)
{
    for (icons::Icon icon = 0; icon < icons::icon_count; ++icon)
        EXPECT_FALSE(painted(icon).empty()) << int(icon);
    EXPECT_TRUE(same(painted(4), painted(11)));
    EXPECT_TRUE(same(painted(8), painted(19)));
    EXPECT_TRUE(same(painted(14), painted(28)));
    EXPECT_FALSE(same(painted(13), painted(14)));
    EXPECT_TRUE(painted(40).empty());
    // The skull is made of 34 one-unit-high blocks.
    EXPECT_EQ(icons::icon_parts(39).size(), 34u);
}

TEST_F(IconPainting, ADisabledButtonTakesNoClick)
{
    auto run = [&](bool enabled) {
        icons::ButtonResponse response;
        ImGuiIO& io = ImGui::GetIO();
        for (int step = 0; step < 5; ++step) {
            io.MousePos = ImVec2(20, 20);
            io.MouseDown[0] = step == 3;
            io.DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(100, 100));
            ImGui::Begin("buttons", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::SetCursorScreenPos(ImVec2(8, 8));
            const icons::ButtonResponse r = icons::icon_button(24, "Hide", 24, enabled);
            response.clicked |= r.clicked;
            response.hovered |= r.hovered;
            ImGui::End();
            ImGui::Render();
        }
        return response;
    };
    const icons::ButtonResponse enabled = run(true);
    EXPECT_TRUE(enabled.clicked);
    EXPECT_TRUE(enabled.hovered);
    const icons::ButtonResponse disabled = run(false);
    EXPECT_FALSE(disabled.clicked);
    EXPECT_TRUE(disabled.hovered); // it still tells its tooltip
}

class Fonts : public editor::testing::HeadlessGui {};

// The signs the panels' buttons carry are in the editor's fonts, drawn (not the "?" of a missing glyph): the turning
// arrows from the font itself, the position sign painted into the atlas of every font.
TEST_F(Fonts, TheButtonSignsAreInEveryFont)
{
    const editor::gui::Fonts& fonts = editor::gui::fonts();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ASSERT_TRUE(pixels);
    for (ImFont* font : {fonts.body, fonts.small, fonts.note, fonts.caption, fonts.button, fonts.heading, fonts.title,
                         fonts.strong, fonts.monospace}) {
        // The monospaced font shows log lines and figures, never a button's turning arrows.
        const std::vector<ImWchar> signs = font == fonts.monospace ? std::vector<ImWchar>{0x2316}
                                                                   : std::vector<ImWchar>{0x27F2, 0x27F3, 0x2316};
        for (ImWchar sign : signs) {
            const ImFontGlyph* glyph = font->FindGlyphNoFallback(sign);
            ASSERT_TRUE(glyph) << font->FontSize << " " << sign;
            // Some of its pixels are opaque.
            int inked = 0;
            for (int y = static_cast<int>(glyph->V0 * height); y < static_cast<int>(glyph->V1 * height); ++y)
                for (int x = static_cast<int>(glyph->U0 * width); x < static_cast<int>(glyph->U1 * width); ++x)
                    inked += pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] > 128;
            EXPECT_GT(inked, 4) << font->FontSize << " " << sign;
            EXPECT_GT(glyph->AdvanceX, 4) << font->FontSize << " " << sign;
        }
    }
}

} // namespace
