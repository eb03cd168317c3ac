// The small shared widgets on a headless GUI context: what a key cap allocates and paints.
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/tests/headless_gui.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <set>
#include <string>

namespace editor {
namespace {

// Draws one key cap per headless frame and checks the item size and the vertex colours left in the
// window's draw list. The checks read a snapshot taken inside the frame.
class UiWidgets : public testing::HeadlessGui {};

TEST_F(UiWidgets, AKeyCapIsAFramedBoxAroundItsText)
{
    struct Drawn {
        ImVec2 size;
        std::set<ImU32> colours;
    };
    const auto draw = [](std::string_view key) {
        Drawn drawn;
        // ImGui needs a positive time step for each new frame after the first, and this lambda
        // runs twice.
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("key caps");
        ImDrawList* list = ImGui::GetWindowDrawList();
        // Vertices before this index belong to the window itself, so its colours can't satisfy the
        // checks.
        const int first = list->VtxBuffer.Size;
        ui::key_cap(key);
        // Reads the last submitted item, so it must directly follow the cap.
        drawn.size = ImGui::GetItemRectSize();
        for (int i = first; i < list->VtxBuffer.Size; ++i)
            drawn.colours.insert(list->VtxBuffer[i].col);
        ImGui::End();
        ImGui::Render();
        return drawn;
    };
    const Drawn w = draw("W");
    EXPECT_EQ(w.size.x, 18) << "a one-letter key: 10 + 8";
    EXPECT_EQ(w.size.y, 18);
    EXPECT_TRUE(w.colours.contains(IM_COL32(0x3b, 0x3b, 0x3b, 255))) << "the fill";
    EXPECT_TRUE(w.colours.contains(IM_COL32(0x4d, 0x4d, 0x4d, 255))) << "the border";
    EXPECT_TRUE(w.colours.contains(IM_COL32(0xe3, 0xe3, 0xe3, 255))) << "the text";
    const Drawn empty = draw("");
    // Without text the width stays at 18.
    EXPECT_EQ(empty.size.x, 18);
    EXPECT_FALSE(empty.colours.contains(IM_COL32(0xe3, 0xe3, 0xe3, 255))) << "no text, nothing painted inside";
}

} // namespace
} // namespace editor
