// The editor's frame in windows far below their minimum size (a window manager may still make them so) and in a
// minimised one: every frame is laid out without a widget of no size, whatever is open.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/dock/layout_ops.h"

#include <gtest/gtest.h>

namespace {

using editor::testing::make_app;

class TinyWindow : public editor::testing::HeadlessGui,
                   public ::testing::WithParamInterface<ImVec2> {};

TEST_P(TinyWindow, EveryFrameIsLaidOut)
{
    ImGui::GetIO().DisplaySize = GetParam();
    ImGui::GetIO().MousePos = ImVec2(GetParam().x / 2, GetParam().y / 2);
    auto app = make_app();
    // The CS2 folder prompt first, then the editor's frame, with the timeline and a dialog open.
    frame(app);
    app.game_files.cs2_notice.reset();
    frame(app);
    app.settings.timeline_open = true;
    frame(app);
    editor::dock::drag_tab(app.settings.dock, editor::DockTab::Record, 4, std::nullopt); // the bottom panel too
    frame(app);
    app.modal = editor::app::AboutModal{};
    frame(app);
    EXPECT_TRUE(app.modal);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyWindow,
                         ::testing::Values(ImVec2(60, 60), ImVec2(1, 1), ImVec2(300, 40), ImVec2(40, 300),
                                           ImVec2(959, 599)),
                         [](const ::testing::TestParamInfo<ImVec2>& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

} // namespace
