// The title column of the object panels' labelled rows on a headless GUI: each title the panels give a row ends
// before the row's body begins, in the font the titles are drawn in, so that no body covers the end of its title.
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/headless_gui.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string_view>

namespace {

class TitleColumn : public editor::testing::HeadlessGui {};

TEST_F(TitleColumn, EveryPanelTitleEndsBeforeItsRowsBody)
{
    // The longest titles of the bot, bulk, prop, target and world panels, and a few short ones.
    constexpr std::string_view titles[] = {
        "Randomness", "Always plays", "If it loses you", "At the end", "Reaction", "Crouches", "Position",
        "Used by",    "Waits ±",      "Speed ±",         "Reach −",    "Enabled",  "Health",   "Id", "Yaw",
    };
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(320, 900));
    ImGui::Begin("rows");
    ImFont* font = editor::gui::fonts().body;
    float body_x = -1;
    for (std::string_view title : titles) {
        SCOPED_TRACE(title);
        const float start = ImGui::GetCursorScreenPos().x;
        float body = 0;
        editor::ui::row(title, [&] {
            ImGui::Button("body");
            body = ImGui::GetItemRectMin().x;
        });
        const float title_width = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, title.data(), title.data() + title.size()).x;
        EXPECT_GE(body - start, title_width + 4) << "the body covers the title's end";
        // One column: every row's body starts at the same place, whatever its title.
        if (body_x < 0)
            body_x = body;
        EXPECT_EQ(body, body_x);
    }
    ImGui::End();
    ImGui::Render();
}

} // namespace
