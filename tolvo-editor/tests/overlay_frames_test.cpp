// The frames of the boxes that float over the central view, as the frame's update draws them on a headless GUI:
// each box's inner margin, corner radius, one-point stroke and fill, the colours read back from its draw list.
#include "tolvo-editor/tests/headless_gui.h"

#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/document/arena_edit.h"

#include "base/json/parse.h"
#include "base/json/readers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using editor::testing::make_app;

// A colour of the boxes' table, given as the premultiplied bytes the toolkit stores, as the painter's colour.
ImU32 stored(int r, int g, int b, int a = 255)
{
    const auto back = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
    return IM_COL32(back(r), back(g), back(b), a);
}

struct Frame {
    const char* window;
    ImU32 stroke;
    float margin_x, margin_y;
    ImU32 fill;
    float radius;
};

class OverlayFrames : public editor::testing::HeadlessGui {
protected:
    static void expect_frame(const Frame& expected)
    {
        SCOPED_TRACE(expected.window);
        const ImGuiWindow* window = ImGui::FindWindowByName(expected.window);
        ASSERT_TRUE(window && window->Active);
        EXPECT_EQ(window->WindowPadding.x, expected.margin_x);
        EXPECT_EQ(window->WindowPadding.y, expected.margin_y);
        EXPECT_EQ(window->WindowRounding, expected.radius);
        EXPECT_EQ(window->WindowBorderSize, 1);
        const auto& vertices = window->DrawList->VtxBuffer;
        const auto has = [&](ImU32 colour) {
            return std::any_of(vertices.begin(), vertices.end(), [&](const ImDrawVert& v) { return v.col == colour; });
        };
        EXPECT_TRUE(has(expected.fill)) << "fill";
        EXPECT_TRUE(has(expected.stroke)) << "stroke";
    }
};

TEST_F(OverlayFrames, EachBoxHasItsFrame)
{
    const ImU32 white20 = stored(0x14, 0x14, 0x14, 0x14);
    const ImU32 chip = stored(0x19, 0x19, 0x19, 0xd9);
    {
        auto app = make_app();
        frame(app);
        expect_frame({"setup", stored(0x4a, 0x4a, 0x4a), 24, 20, stored(0x2c, 0x2c, 0x2c), 8});
    }
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    editor::app::show_toast(app, "Saved.", 4, editor::ToastKind::Success);
    auto raw = base::json::parse(R"({"status": "waiting_for_player", "kind": "route", "label": "Ramp"})").value();
    app.game_link.capture = base::json::read_json_value(raw.root()).value();
    // The pick of a zone of the arena: the banner stands only while the zone does.
    auto zone = base::json::parse(R"({"Id": "z1", "Role": "Wake"})").value();
    editor::arena::add_object(app.document.arena, "Zones").push_back(base::json::read_json_value(zone.root()).value());
    app.pointer.picking_wake_bots = "z1";
    app.loaded_map.map_status = editor::app::MapLoading{"Reading", 0.3f};
    frame(app);
    frame(app);
    const Frame frames[] = {
        {"chip##map", white20, 8, 4, chip, 4},
        {"chip##nav", white20, 8, 4, chip, 4},
        {"preview_chip", white20, 8, 4, chip, 4},
        {"steps_chip", stored(0x35, 0x50, 0x6e), 8, 4, stored(0x1a, 0x26, 0x33, 0xe6), 4},
        {"wake_pick", stored(0xff, 0xd2, 0x3d), 10, 6, stored(0x3a, 0x34, 0x20), 4},
        {"capture", stored(0x3a, 0x3a, 0x3a), 12, 10, stored(0x2c, 0x2c, 0x2c), 6},
        {"loading", stored(0x3a, 0x3a, 0x3a), 18, 16, stored(0x2c, 0x2c, 0x2c), 6},
        {"toast", stored(0x50, 0x50, 0x50), 14, 8, stored(0x3a, 0x3a, 0x3a), 4},
    };
    for (const Frame& expected : frames)
        expect_frame(expected);

    // The run preview's bar stands in for its chip.
    app.loaded_map.map_status = editor::app::MapNoModel{};
    auto arena = base::json::parse(
        R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
        R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
        R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})");
    editor::app::replace_document(app, base::json::read_json_value(arena.value().root()).value());
    editor::app::start_preview(app, true, 7);
    frame(app);
    frame(app);
    expect_frame({"preview_bar", stored(0x18, 0x18, 0x18, 0x18), 10, 8, stored(0x1b, 0x1b, 0x1b, 0xee), 6});
}

// The loading box keeps its width of 284 inside its margins, however long the map's name: the name wraps.
TEST_F(OverlayFrames, TheLoadingBoxKeepsItsWidth)
{
    auto app = make_app();
    app.game_files.cs2_notice.reset();
    app.loaded_map.map_name = "workshop_training_map_with_a_name_far_longer_than_the_box_that_shows_it_while_it_loads";
    app.loaded_map.map_status = editor::app::MapLoading{"Reading", 0.3f};
    frame(app);
    frame(app);
    const ImGuiWindow* loading = ImGui::FindWindowByName("loading");
    ASSERT_TRUE(loading && loading->Active);
    EXPECT_NEAR(loading->Size.x, 284 + 2 * 18, 1.0f);
}

} // namespace
