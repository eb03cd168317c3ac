// What floats over the central view keeps out of each other's way: a toast never covers the chips at the view's top.
#include "tolvo-editor/app/view_overlays.h"
#include "tolvo-editor/tests/headless_gui.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

namespace {

using editor::dock::Rect;

class ViewLayout : public editor::testing::HeadlessGui {
protected:
    static const ImGuiWindow* drawn(const char* name)
    {
        const ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window && window->Active ? window : nullptr;
    }
};

// A toast as wide as its box allows stands below the map chip and the Preview button instead of over them; a short
// one, clear of both, keeps its place 76 under the window's top.
TEST_F(ViewLayout, AToastNeverCoversTheMapChipOrThePreviewButton)
{
    auto app = editor::testing::make_app();
    app.game_files.cs2_notice.reset();
    app.loaded_map.map_status = editor::app::MapNoModel{};
    const std::string wide(300, 'w');
    for (const std::string& text : {wide, std::string("Saved.")}) {
        SCOPED_TRACE(text.size());
        editor::app::show_toast(app, text, 4, editor::ToastKind::Info);
        frame(app);
        frame(app);
        const ImGuiWindow* toast = drawn("toast");
        ASSERT_NE(toast, nullptr);
        int chips = 0;
        for (const char* id : {"chip##map", "preview_chip"}) {
            const ImGuiWindow* chip = drawn(id);
            if (!chip)
                continue;
            ++chips;
            EXPECT_FALSE(toast->Rect().Overlaps(chip->Rect())) << id;
        }
        EXPECT_EQ(chips, 2);
        if (text.size() < 10)
            EXPECT_EQ(toast->Pos.y, 76);
        else
            EXPECT_GT(toast->Pos.y, 76);
    }
}

TEST(ToastPlace, TheToastGoesBelowEveryBoxItWouldCover)
{
    struct Case {
        const char* name;
        std::vector<Rect> boxes;
        float top;
    };
    const Case cases[] = {
        {"nothing to keep clear", {}, 76},
        {"a box beside it", {{10, 76, 90, 100}}, 76},
        {"a box under its middle", {{180, 76, 220, 100}}, 106},
        {"a box below the first", {{180, 76, 220, 100}, {100, 110, 140, 130}}, 136},
        {"a box below that it does not reach", {{180, 76, 220, 100}, {100, 200, 140, 230}}, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect place = editor::overlays::toast_place(200, 76, 200, 20, c.boxes);
        EXPECT_EQ(place, (Rect{100, c.top, 300, c.top + 20}));
    }
}

} // namespace
