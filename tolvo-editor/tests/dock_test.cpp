// The dock: the layout operations, the drop targets of a dragged tab, and the panels on a headless GUI context
// (clicking, dragging and closing tabs, the splitter, the layout kept over a restart).
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using editor::DockTab;
using editor::Group;
using editor::Layout;
using editor::testing::make_app;
namespace dock = editor::dock;

constexpr DockTab A = DockTab::Arenas, Pr = DockTab::Properties, O = DockTab::Outline, Pl = DockTab::Play,
                  R = DockTab::Record, C = DockTab::Check;

Layout with_groups(std::vector<Group> groups)
{
    Layout layout;
    layout.groups = std::move(groups);
    return layout;
}

struct MoveCase {
    const char* name;
    Layout before;
    DockTab tab;
    std::size_t area;
    std::optional<std::size_t> index;
    std::vector<Group> after;
};

TEST(DockLayout, MovingATab)
{
    const std::vector<MoveCase> cases = {
        {"into the same area past its own place: the slot under the pointer",
         with_groups({{}, {}, {}, {{O, Pl, R}, 0}, {}}), O, 3, 2, {{}, {}, {}, {{Pl, O, R}, 1}, {}}},
        {"onto its own place: unchanged and shown", with_groups({{}, {}, {}, {{O, Pl, R}, 2}, {}}), Pl, 3, 1,
         {{}, {}, {}, {{O, Pl, R}, 1}, {}}},
        {"an index past the end appends", with_groups({{{A}, 0}, {}, {}, {{O, Pl}, 0}, {}}), A, 3, 9,
         {{}, {}, {}, {{O, Pl, A}, 2}, {}}},
        {"to the end of another area without an index", Layout{}, R, 4, std::nullopt,
         {{{A}, 0}, {}, {{Pr}, 0}, {{O, Pl, C}, 0}, {{R}, 0}}},
        {"the shown tab leaves: its successor is shown", with_groups({{}, {}, {}, {{O, Pl, R, C}, 1}, {}}), Pl, 0,
         std::nullopt, {{{Pl}, 0}, {}, {}, {{O, R, C}, 1}, {}}},
        {"a tab before the shown one leaves: the same tab stays shown",
         with_groups({{}, {}, {}, {{O, Pl, R, C}, 2}, {}}), O, 1, std::nullopt, {{}, {{O}, 0}, {}, {{Pl, R, C}, 1}, {}}},
        {"an area of 5 or more does nothing", Layout{}, R, 5, std::nullopt, Layout{}.groups},
    };
    for (const MoveCase& c : cases) {
        Layout layout = c.before;
        dock::drag_tab(layout, c.tab, c.area, c.index);
        EXPECT_EQ(layout.groups, c.after) << c.name;
    }
}

TEST(DockLayout, ClosingAndShowingAgain)
{
    Layout layout = with_groups({{}, {}, {{Pr}, 0}, {{O, Pl, R}, 2}, {}});
    dock::close_tab(layout, R); // the last, shown tab
    EXPECT_EQ(layout.groups[3], (Group{{O, Pl}, 1}));
    dock::close_tab(layout, R); // already closed
    EXPECT_EQ(layout.groups[3], (Group{{O, Pl}, 1}));
    dock::close_tab(layout, Pr); // the last tab of an area: the area stays, empty
    EXPECT_EQ(layout.groups[2], (Group{{}, 0}));
    EXPECT_EQ(layout.groups.size(), 5u);

    dock::activate_tab(layout, Pr); // back at its home area, shown
    EXPECT_EQ(layout.groups[2], (Group{{Pr}, 0}));
    dock::activate_tab(layout, R);
    EXPECT_EQ(layout.groups[3], (Group{{O, Pl, R}, 2}));
    dock::activate_tab(layout, O); // already docked: shown where it is, not moved
    EXPECT_EQ(layout.groups[3], (Group{{O, Pl, R}, 0}));

    EXPECT_EQ(dock::home_area(A), 0u);
    EXPECT_EQ(dock::home_area(Pr), 2u);
    EXPECT_EQ(dock::home_area(C), 3u);
    EXPECT_EQ(dock::tab_named_loosely("record"), R);
    EXPECT_EQ(dock::tab_named_loosely("CHECK"), C);
    EXPECT_EQ(dock::tab_named_loosely("Play in game"), std::nullopt);
    EXPECT_EQ(dock::long_title(Pl), "Play in game");
    EXPECT_EQ(dock::area_name(4), "Under the view");
}

TEST(DockDrop, ZonesAndStrips)
{
    dock::FrameState frame;
    EXPECT_TRUE(dock::drop_zones(frame).empty()); // before the free area is measured
    frame.free_area = dock::Rect{44, 66, 1440, 876};
    frame.right = dock::Rect{1100, 66, 1440, 876};
    // No left panel: a 110-point strip along the free area's left edge, in halves; the bottom band starts 110 in
    // from the left (no panel there) and reaches the right panel's edge... the free area's right edge.
    const auto zones = dock::drop_zones(frame);
    ASSERT_EQ(zones.size(), 5u);
    EXPECT_EQ(zones[0].second, (dock::Rect{44, 66, 154, 471}));
    EXPECT_EQ(zones[1].second, (dock::Rect{44, 471, 154, 876}));
    EXPECT_EQ(zones[2].second, (dock::Rect{1100, 66, 1440, 471}));
    EXPECT_EQ(zones[4].second, (dock::Rect{154, 766, 1440, 876}));

    frame.strips.push_back({3, {1100, 500, 1440, 528}});
    frame.tabs.push_back({0, 3, O, {1100, 500, 1170, 528}});
    frame.tabs.push_back({1, 3, Pl, {1170, 500, 1220, 528}});
    // Over the strip: the first tab whose centre is right of the pointer, else the end.
    EXPECT_EQ(dock::drop_target(frame, 1120, 510), (dock::DropTarget{3, 0, 1100}));
    EXPECT_EQ(dock::drop_target(frame, 1150, 510), (dock::DropTarget{3, 1, 1170}));
    EXPECT_EQ(dock::drop_target(frame, 1300, 510), (dock::DropTarget{3, 2, 1220}));
    // Elsewhere the zones, in area order.
    EXPECT_EQ(dock::drop_target(frame, 60, 100), (dock::DropTarget{0, std::nullopt, 0}));
    EXPECT_EQ(dock::drop_target(frame, 60, 800), (dock::DropTarget{1, std::nullopt, 0}));
    EXPECT_EQ(dock::drop_target(frame, 600, 800), (dock::DropTarget{4, std::nullopt, 0}));
    EXPECT_EQ(dock::drop_target(frame, 600, 300), std::nullopt);
}

// The dock over settings and frame state of its own, drawn over the area the bars leave in a 1440 by 900 window;
// the shell's saves are counted.
class DockPanels : public editor::testing::HeadlessGui {
protected:
    editor::Settings settings;
    dock::FrameState drawn_frame;
    std::optional<DockTab> script_tab_menu;
    std::vector<editor::keys::KeyEvent> keys;
    int saves = 0;
    dock::Dock docked {.settings = settings,
                       .frame = drawn_frame,
                       .script_tab_menu = script_tab_menu,
                       .frame_keys = keys,
                       .map_name = "de_mirage",
                       .save_settings = [this] { ++saves; }};
    static constexpr dock::Rect free_area {44, 66, 1440, 876};
    dock::Rect central;

    void SetUp() override
    {
        HeadlessGui::SetUp();
        frame();
    }

    // One frame of the dock: the panels, then the drag; the keys last one frame.
    void frame()
    {
        docked.frame_keys = keys;
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        central = dock::layout_panels(docked, free_area);
        dock::run_drag(docked);
        ImGui::Render();
        keys.clear();
    }
    void click(ImVec2 at)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }

    const dock::DrawnTab* drawn(DockTab tab) const
    {
        for (const dock::DrawnTab& t : drawn_frame.tabs)
            if (t.tab == tab)
                return &t;
        return nullptr;
    }
    static ImVec2 centre(const dock::Rect& r) { return ImVec2((r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2); }

    // Presses over `from`, moves in steps to `to` and lets go there.
    void drag(ImVec2 from, ImVec2 to)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = from;
        frame();
        io.MouseDown[0] = true;
        frame();
        for (int i = 1; i <= 8; ++i) {
            io.MousePos = ImVec2(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
            frame();
        }
        io.MouseDown[0] = false;
        frame();
        frame();
    }
};

TEST_F(DockPanels, TheDefaultLayoutShowsBothSidePanels)
{
    EXPECT_TRUE(shown("dockLeft"));
    EXPECT_TRUE(shown("dockRight"));
    EXPECT_FALSE(shown("dockBottom"));
    ASSERT_TRUE(drawn_frame.left && drawn_frame.right);
    EXPECT_EQ(drawn_frame.left->width(), 270);
    EXPECT_EQ(drawn_frame.right->width(), 340);
    // The central view is what the bars and both panels leave.
    EXPECT_EQ(central.width(), 1440 - 44 - 270 - 340);
    EXPECT_EQ(drawn_frame.tabs.size(), 6u);
    EXPECT_EQ(drawn_frame.strips.size(), 3u);
}

TEST_F(DockPanels, ClickingATabShowsItAndSavesButTheShownTabChangesNothing)
{
    const dock::DrawnTab* outline = drawn(O);
    ASSERT_TRUE(outline);
    click(centre(outline->rect)); // already shown
    EXPECT_EQ(saves, 0);

    const dock::DrawnTab* record = drawn(R);
    ASSERT_TRUE(record);
    click(centre(record->rect));
    EXPECT_EQ(settings.dock.groups[3].active, 2u);
    EXPECT_EQ(saves, 1);
}

TEST_F(DockPanels, DraggingATabDocksItWhereItIsDropped)
{
    const dock::DrawnTab* check = drawn(C);
    ASSERT_TRUE(check);
    // Onto the band along the bottom of the central view: the bottom panel opens with the tab.
    drag(centre(check->rect), ImVec2(700, 840));
    EXPECT_EQ(settings.dock.groups[4], (Group{{C}, 0}));
    EXPECT_EQ(settings.dock.groups[3], (Group{{O, Pl, R}, 0}));
    EXPECT_TRUE(shown("dockBottom"));
    EXPECT_FALSE(drawn_frame.dragged);

    // Onto the left strip, before Arenas: the insertion place under the pointer.
    const dock::DrawnTab* play = drawn(Pl);
    const dock::DrawnTab* arenas = drawn(A);
    ASSERT_TRUE(play && arenas);
    drag(centre(play->rect), ImVec2(arenas->rect.min_x + 3, centre(arenas->rect).y));
    EXPECT_EQ(settings.dock.groups[0], (Group{{Pl, A}, 0}));
}

TEST_F(DockPanels, EscapeEndsADragWithoutMovingTheTab)
{
    const Layout before = settings.dock;
    const dock::DrawnTab* check = drawn(C);
    ASSERT_TRUE(check);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = centre(check->rect);
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MousePos = ImVec2(700, 840);
    frame();
    frame();
    ASSERT_EQ(drawn_frame.dragged, C);
    keys.push_back({editor::keys::escape});
    frame();
    EXPECT_FALSE(drawn_frame.dragged);
    io.MouseDown[0] = false;
    frame();
    EXPECT_EQ(settings.dock, before);
}

TEST_F(DockPanels, TheSplitterStaysWithinItsRange)
{
    dock::drag_tab(settings.dock, O, 1, std::nullopt); // both left areas hold tabs: a splitter between them
    frame();
    ASSERT_TRUE(drawn_frame.left);
    const dock::Rect left = *drawn_frame.left;
    const float usable = left.height() - 5;
    const float bar_y = left.min_y + std::round(0.62f * usable) + 2.5f;
    drag(ImVec2(left.min_x + 100, bar_y), ImVec2(left.min_x + 100, left.max_y + 500));
    EXPECT_FLOAT_EQ(settings.dock.left_split, 0.85f);
}

TEST_F(DockPanels, TheArenasStripsNewArenaButtonRunsTheCommandOnlyWhileSignedIn)
{
    int new_arenas = 0;
    docked.new_arena = [&] { ++new_arenas; };
    // Signed out: no button.
    frame();
    EXPECT_EQ(drawn_frame.new_arena_button, std::nullopt);

    docked.signed_in = true;
    frame();
    ASSERT_TRUE(drawn_frame.new_arena_button);
    const dock::Rect button = *drawn_frame.new_arena_button;
    ASSERT_TRUE(drawn_frame.left);
    // Right-aligned in the strip, 4 points in, 3 points down, 24 points square.
    EXPECT_EQ(button.max_x, drawn_frame.left->max_x - 4);
    EXPECT_EQ(button.min_y, drawn_frame.left->min_y + 3);
    EXPECT_EQ(button.width(), 24);
    click(centre(button));
    EXPECT_EQ(new_arenas, 1);

    // Another tab shown in that area: no button.
    dock::drag_tab(settings.dock, O, 0, std::nullopt);
    frame();
    EXPECT_EQ(drawn_frame.new_arena_button, std::nullopt);
}

TEST_F(DockPanels, ThePanelsMenuListsEveryTab)
{
    const std::string text = drawn_text([&] { dock::panels_menu(settings.dock); });
    for (const char* label : {"Arenas", "Properties", "Outline", "Play in game", "Record in game", "Coordinate check",
                              "Drag a tab to dock it elsewhere."})
        EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
}

// A tab's context menu opens under the tab's full title in grey letters, above its items.
TEST_F(DockPanels, ATabsMenuIsHeadedByItsTitle)
{
    script_tab_menu = Pl;
    frame();
    frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_GT(g.OpenPopupStack.Size, 0);
    ImGuiWindow* menu = g.OpenPopupStack.back().Window;
    ASSERT_NE(menu, nullptr);
    // The title's grey letters stand above the items' letters.
    const ImU32 item_text = ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_Text]);
    float grey_top = 1e9f, item_top = 1e9f;
    for (const ImDrawVert& vertex : menu->DrawList->VtxBuffer) {
        if (vertex.col == IM_COL32(0x8a, 0x8a, 0x8a, 0xff))
            grey_top = std::min(grey_top, vertex.pos.y);
        else if (vertex.col == item_text)
            item_top = std::min(item_top, vertex.pos.y);
    }
    ASSERT_LT(grey_top, 1e9f) << "the title's grey";
    ASSERT_LT(item_top, 1e9f) << "the items";
    EXPECT_LT(grey_top, item_top);
}

// The dock in the editor's frame, where its layout goes to the settings file and comes back at the next start.
class DockOnApp : public editor::testing::HeadlessGui {
protected:
    editor::app::App framed_app(std::map<std::string, std::string> env = {})
    {
        auto app = make_app(std::move(env));
        app.game_files.cs2_notice.reset();
        frame(app);
        return app;
    }

    static const dock::DrawnTab* drawn(const editor::app::App& app, DockTab tab)
    {
        for (const dock::DrawnTab& t : app.dock_state.dock_frame.tabs)
            if (t.tab == tab)
                return &t;
        return nullptr;
    }
    static ImVec2 centre(const dock::Rect& r) { return ImVec2((r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2); }

    static std::string settings_text(const std::filesystem::path& config)
    {
        std::ifstream in(config / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DockOnApp, AClickedTabIsWrittenToTheSettingsFile)
{
    platform::testing::TempFolder config;
    auto app = framed_app({{"TOLVO_EDITOR_CONFIG", config.path().string()}});
    std::filesystem::remove(config.path() / "settings.json");
    const dock::DrawnTab* outline = drawn(app, O);
    ASSERT_TRUE(outline);
    click(app, centre(outline->rect)); // already shown
    EXPECT_FALSE(std::filesystem::exists(config.path() / "settings.json"));

    const dock::DrawnTab* record = drawn(app, R);
    ASSERT_TRUE(record);
    click(app, centre(record->rect));
    EXPECT_EQ(app.settings.dock.groups[3].active, 2u);
    EXPECT_NE(settings_text(config.path()).find("\"active\": 2"), std::string::npos);
    // The central view is what the bars and both panels leave.
    EXPECT_EQ(app.camera.width, 1440 - 44 - 270 - 340);
}

TEST_F(DockOnApp, TheLayoutSurvivesARestart)
{
    platform::testing::TempFolder config;
    const std::map<std::string, std::string> env = {{"TOLVO_EDITOR_CONFIG", config.path().string()}};
    {
        auto app = framed_app(env);
        dock::drag_tab(app.settings.dock, R, 4, std::nullopt);
        dock::close_tab(app.settings.dock, C);
        app.settings.left_width = 300;
        editor::app::on_exit(app);
    }
    auto again = framed_app(env);
    EXPECT_EQ(again.settings.dock.groups[4], (Group{{R}, 0}));
    EXPECT_EQ(dock::area_of(again.settings.dock, C), std::nullopt);
    EXPECT_EQ(again.settings.left_width, 300);
    EXPECT_TRUE(shown("dockBottom"));
}

} // namespace

namespace {

// The Arenas strip offers a new arena only to a signed-in user whose account the editor knows: a kept session
// whose account has not come (or did not come) back yet shows no button.
TEST_F(DockOnApp, TheNewArenaButtonWaitsForTheAccount)
{
    auto app = framed_app();
    editor::backend::set_token(app.backend, "session");
    frame(app);
    EXPECT_EQ(app.dock_state.dock_frame.new_arena_button, std::nullopt);

    editor::backend::set_account_state(app.backend, contract::Me{}, false);
    frame(app);
    EXPECT_TRUE(app.dock_state.dock_frame.new_arena_button.has_value());
}

} // namespace
