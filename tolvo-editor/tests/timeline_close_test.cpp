// The timeline's close button on a headless GUI: a press clears both of its owner's flags; drawing alone doesn't.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/ui/timeline_close.h"

#include <gtest/gtest.h>

namespace {

class TimelineClose : public editor::testing::HeadlessGui {};

TEST_F(TimelineClose, APressClearsBothFlags)
{
    bool open = true, shown = true;
    const auto frame = [&](bool press) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("timeline test");
        if (press)
            ImGui::ActivateItem(ImGui::GetID("timeline_close"));
        editor::timeline_ui::close_button(open, shown);
        ImGui::End();
        ImGui::Render();
    };
    frame(false);
    frame(false);
    EXPECT_TRUE(open && shown);
    frame(true);
    frame(false);
    EXPECT_FALSE(open);
    EXPECT_FALSE(shown);
}

} // namespace
