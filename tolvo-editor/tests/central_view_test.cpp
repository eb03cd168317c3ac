// The central view as the frame draws it: mouse-look holds the pointer in the window while the right button is
// down, and the player view of a run preview shows the player's eyes without the editor's marks over them.
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/overlay_frame.h"
#include "tolvo-editor/views/world/overlay.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <set>

namespace {

class CentralView : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = editor::testing::make_app();

    void SetUp() override
    {
        HeadlessGui::SetUp();
        app.game_files.cs2_notice.reset();
        auto raw = base::json::parse(
            R"({"Id":"a","Map":"de_test","Name":"n","Format":2,
                "Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},
                "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90}]})")
                       .value();
        editor::app::replace_document(app, base::json::read_json_value(raw.root()).value());
    }

    // The colours of every vertex the view's window drew in the last frame.
    static std::set<ImU32> view_colours()
    {
        std::set<ImU32> colours;
        if (const ImGuiWindow* view = ImGui::FindWindowByName("central_view"); view && view->Active)
            for (const ImDrawVert& v : view->DrawList->VtxBuffer)
                colours.insert(v.col);
        return colours;
    }
};

TEST_F(CentralView, MouseLookHoldsThePointerInTheWindowUntilTheRightButtonIsLetGo)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(700, 450);
    EXPECT_FALSE(frame(app).pointer_grabbed.value_or(false));
    io.MouseDown[1] = true;
    EXPECT_TRUE(frame(app).pointer_grabbed.value_or(false)) << "looking: hidden and held";
    io.MousePos = ImVec2(760, 450);
    EXPECT_TRUE(frame(app).pointer_grabbed.value_or(false));
    io.MouseDown[1] = false;
    EXPECT_FALSE(frame(app).pointer_grabbed.value_or(true)) << "let go";
}

TEST_F(CentralView, ThePlayerViewShowsNoneOfTheEditorsMarks)
{
    editor::app::start_preview(app, true, 7);
    ASSERT_TRUE(app.run_preview.preview) << (app.toast ? app.toast->text : "");
    editor::testing::look_down(app.camera);
    frame(app);
    frame(app);
    const ImU32 bot_mark = editor::overlay::opaque(0xFF5A5A);
    ASSERT_TRUE(view_colours().contains(bot_mark)) << "the free camera of the preview shows the editor's marks";
    editor::app::toggle_player_view(app);
    ASSERT_TRUE(editor::app::in_player_view(app)) << (app.toast ? app.toast->text : "");
    frame(app);
    frame(app);
    // Without a map: the view's fill and the ground grid's two greys, nothing over them.
    const std::set<ImU32> bare = {IM_COL32(15, 15, 15, 255), IM_COL32(38, 38, 38, 255), IM_COL32(58, 58, 58, 255)};
    EXPECT_EQ(view_colours(), bare);
}

} // namespace
