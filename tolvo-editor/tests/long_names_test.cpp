// A name as long as an arena keeps one stays within the Properties panel: cut with "…" at the panel's edge, and the
// whole name shown on hover in a tooltip that wraps at a readable width.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/views/ui/inspector.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace {

using editor::ObjectKind;

base::json::Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

class LongNames : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = editor::testing::make_app();
    static constexpr float panel_width = 300;

    void frame_of()
    {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(20, 0));
        ImGui::SetNextWindowSize(ImVec2(panel_width, 880));
        ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoScrollbar);
        editor::app::PropertiesWiring wired(app);
        editor::ui::properties_tab(wired.tab());
        ImGui::End();
        ImGui::Render();
    }

    // Whether a vertex lies on a glyph of the font atlas (its texture place is not the atlas' white pixel).
    static bool on_a_glyph(const ImDrawVert& v)
    {
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        return v.uv.x != white.x || v.uv.y != white.y;
    }
};

TEST_F(LongNames, ALongNameIsCutWithAnEllipsisAtThePanelsEdgeAndItsTooltipWraps)
{
    const std::string name(256, 'W');
    const std::string named = "\"Name\":\"" + name + "\"";
    struct Case {
        const char* what;
        std::string arena;
        ObjectKind kind;
        std::vector<std::string> picked = {}; // bots picked together
    };
    const Case cases[] = {
        {"bot", R"({"Id":"a1","Bots":[{"Id":"b1",)" + named + R"(,"Pos":{"X":0,"Y":0,"Z":0}}]})", ObjectKind::Bot},
        {"zone", R"({"Id":"a1","Zones":[{"Id":"z1",)" + named +
                     R"(,"Shape":"Box","Min":{"X":0,"Y":0,"Z":0},"Max":{"X":9,"Y":9,"Z":9}}]})",
         ObjectKind::Zone},
        {"prop", R"({"Id":"a1","Props":[{"Id":"pr1",)" + named + R"(,"Model":"models/a.vmdl","Pos":{"X":0,"Y":0,"Z":0}}]})",
         ObjectKind::Prop},
        {"point", R"({"Id":"a1","Points":[{"Id":"p1",)" + named + R"(,"Pos":{"X":0,"Y":0,"Z":0}}]})", ObjectKind::Point},
        {"bots picked together",
         R"({"Id":"a1","Bots":[{"Id":"b1",)" + named + R"(,"Pos":{"X":0,"Y":0,"Z":0}},{"Id":"b2",)" + named +
             R"(,"Pos":{"X":0,"Y":0,"Z":0}}]})",
         ObjectKind::Bot, {"b1", "b2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor::app::replace_document(app, parse(c.arena));
        editor::select(app.document, 0, c.kind);
        app.document.selection.bots = c.picked;
        ImGui::GetIO().MousePos = ImVec2(-100, -100);
        frame_of();
        frame_of();
        const ImGuiWindow* panel = ImGui::FindWindowByName("panel");
        ASSERT_TRUE(panel);
        ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
        // Every glyph of the panel (its child windows too) lies within the panel's clip rect.
        bool ellipsis = false;
        ImVec2 ellipsis_at;
        for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (!window->Active || window->RootWindow != panel)
                continue;
            for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
                if (!on_a_glyph(v))
                    continue;
                EXPECT_LE(v.pos.x, panel->ClipRect.Max.x + 0.5f) << window->Name;
            }
            for (const ImFont* each : ImGui::GetIO().Fonts->Fonts) {
                const ImFontGlyph* glyph = each->FindGlyphNoFallback(0x2026);
                if (!glyph)
                    continue;
                for (int i = 0; i < window->DrawList->VtxBuffer.Size; ++i) {
                    const ImDrawVert& v = window->DrawList->VtxBuffer[i];
                    if (v.uv.x == glyph->U0 && v.uv.y == glyph->V0) {
                        ellipsis = true;
                        ellipsis_at = v.pos;
                    }
                }
            }
        }
        EXPECT_TRUE(ellipsis) << "the cut name ends in an ellipsis";
        // Hovering the cut name shows it whole, in a tooltip no wider than a readable line.
        if (ellipsis) {
            ImGui::GetIO().MousePos = ImVec2(ellipsis_at.x - 40, ellipsis_at.y + 4);
            frame_of();
            frame_of();
            const ImGuiWindow* tooltip = nullptr;
            for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
                if (window->Active && (window->Flags & ImGuiWindowFlags_Tooltip))
                    tooltip = window;
            ASSERT_TRUE(tooltip) << "the whole name on hover";
            EXPECT_LE(tooltip->Size.x, font->FontSize * 40);
            EXPECT_GT(tooltip->Size.y, 3 * font->FontSize) << "the name wraps";
        }
    }
}

} // namespace
