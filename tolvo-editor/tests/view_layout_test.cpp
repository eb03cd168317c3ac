// What floats over the central view keeps out of each other's way: a toast never covers the chips at the view's
// top, the run preview's panel leaves the player view's middle in sight, and the first camera looks at the map.
#include "tolvo-editor/app/menus.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/view_overlays.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/world/map_load.h"
#include "tolvo-editor/views/world/start_view.h"
#include "tolvo-editor/views/world/view_state.h"
#include "cs2-render/load/map_loader.h"
#include "platform/tests/temp_folder.h"
#include "base/json/parse.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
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
        if (text.size() < 10) {
            EXPECT_EQ(toast->Pos.y, 76);
        } else {
            EXPECT_GT(toast->Pos.y, 76);
        }
    }
}

// Through the player's eyes the bots come out at the crosshair and on the floor before it: the run preview's panel
// keeps to the lowest quarter of the view there, with an arena whose panel has every row (the events, the stand-in's
// zones). In the free camera, or once the author unfolds its rows, it may stand taller.
TEST_F(ViewLayout, ThePreviewPanelKeepsToTheLowestQuarterOfThePlayerView)
{
    // A window of 1280 by 720 with the timeline open under the view.
    ImGui::GetIO().DisplaySize = ImVec2(1280, 720);
    auto app = editor::testing::make_app();
    app.game_files.cs2_notice.reset();
    app.settings.timeline_open = true;
    auto raw = base::json::parse(
        R"({"Id":"a","Map":"de_test","Name":"n","Format":2,
            "Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},
            "Zones":[{"Id":"z1","Name":"Door","Role":"Wake","Shape":"Box","Min":{"X":-32,"Y":-32,"Z":0},"Max":{"X":32,"Y":32,"Z":128}}],
            "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"ZoneEntered","Zone":"z1"}},
                    {"Id":"b2","Pos":{"X":100,"Y":0,"Z":0}}],
            "Events":[{"Id":"e1","When":{"Event":"Timer","S":5},"Do":[{"Say":"now"}]}]})").value();
    editor::app::replace_document(app, base::json::read_json_value(raw.root()).value());
    editor::app::start_preview(app, true, 7);
    ASSERT_TRUE(app.run_preview.preview) << (app.toast ? app.toast->text : "");
    frame(app);
    frame(app);
    const ImGuiWindow* free_panel = drawn("preview_bar");
    ASSERT_NE(free_panel, nullptr);
    const float free_height = free_panel->Size.y;
    editor::app::toggle_player_view(app);
    ASSERT_TRUE(editor::app::in_player_view(app)) << (app.toast ? app.toast->text : "");
    frame(app);
    frame(app);
    const ImGuiWindow* panel = drawn("preview_bar");
    ASSERT_NE(panel, nullptr);
    // The panel's bottom stands 10 over the view's bottom; the view starts under the menu and option bars.
    const float view_top = 34 + 32;
    const float view_bottom = panel->Pos.y + panel->Size.y + 10;
    EXPECT_GE(panel->Pos.y, view_bottom - (view_bottom - view_top) / 4)
        << "view " << view_bottom - view_top << ", panel " << panel->Size.y << ", free camera " << free_height;
    // Its bar is still there to leave the player view, and the rows under the strip come back when asked for.
    const float folded = panel->Size.y;
    EXPECT_GT(folded, 30);
    app.run_preview.preview->player_view_rows = true;
    frame(app);
    frame(app);
    EXPECT_GT(drawn("preview_bar")->Size.y, folded + 40);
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

// A map far from the origin, as the loader hands one over: a floor of 1000 by 1000 at x 2500, y 2000, 400 under
// zero, and a wall across it at x 2700.
std::vector<sim::bvh::Triangle> far_map()
{
    std::vector<sim::bvh::Triangle> triangles;
    editor::testing::add_box(triangles, {2500, 2000, -420}, {3500, 3000, -400});
    editor::testing::add_box(triangles, {2700, 2000, -400}, {2720, 3000, -100});
    return triangles;
}

// Mirage has a start view of its own, every other map the generic one: both turn to what the map holds.
class FirstCamera : public ::testing::TestWithParam<const char*> {
protected:
    platform::testing::TempFolder temp;
    editor::app::App app = editor::testing::make_app(
        {{"TOLVO_EDITOR_CONFIG", (temp.path() / "config").string()}, {"TOLVO_EDITOR_MAP", GetParam()}});

    void open(std::string_view arena)
    {
        auto raw = base::json::parse(arena).value();
        editor::app::replace_document(app, base::json::read_json_value(raw.root()).value());
    }

    // The load of the open map ends with `far_map`; gives the map's hierarchy the view casts against.
    const sim::bvh::Bvh& finish_load()
    {
        editor::app::WorldWire wire(app);
        editor::view::ViewState& view = wire.in().view;
        if (!view.channel)
            view.channel = std::make_shared<render::load::MapLoadChannel>();
        auto map = std::make_unique<render::load::LoadedMap>();
        map->name = app.loaded_map.map_name;
        map->pick_bvh = sim::bvh::Bvh::build(far_map());
        map->collision_bvh = sim::bvh::Bvh::build(far_map());
        view.channel->send(render::load::MapLoadMessage{app.loaded_map.map_generation, std::move(map)});
        editor::view::poll_map_load(wire.in());
        return *view.map.sight;
    }

    // What the ray through the middle of the view meets first.
    std::optional<sim::bvh::Hit> middle_of_view(const sim::bvh::Bvh& map) const
    {
        const render::Ray ray = app.camera.screen_ray(app.camera.width / 2, app.camera.height / 2);
        return map.cast_ray({ray.origin.x, ray.origin.y, ray.origin.z},
                            {ray.direction.x, ray.direction.y, ray.direction.z}, 100000);
    }
};

// The start view is a fixed spot (the generic one over the origin, 2000 up): over a map that lies elsewhere it shows
// only the sky. Once the map has loaded, the camera looks at the middle of its floor.
TEST_P(FirstCamera, WithoutASpawnTheFirstCameraLooksAtTheMiddleOfTheMap)
{
    open(R"({"Id":"a1","Name":"arena 1"})");
    ASSERT_TRUE(editor::view::at_start_view(app.camera, app.loaded_map.map_name));
    const sim::bvh::Bvh& map = finish_load();
    const auto hit = middle_of_view(map);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point[2], -400, 1);
    EXPECT_LT(app.camera.pitch, 0);
    EXPECT_TRUE(app.view_dirty);
}

// With a spawn, the camera looks at the spawn's eyes from behind, in front of the wall that stands behind it.
TEST_P(FirstCamera, TheFirstCameraLooksAtTheSpawnAndNoWallHidesIt)
{
    open(R"({"Id":"a1","Name":"arena 1",
             "Player":{"Spawns":[{"Id":"s","Pos":{"X":3000,"Y":2500,"Z":-400},"Yaw":0}]}})");
    const sim::bvh::Bvh& map = finish_load();
    const render::Vec3 eyes{3000, 2500, -336};
    const auto shown = app.camera.world_to_screen(eyes);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->first, app.camera.width / 2, 1);
    EXPECT_NEAR(shown->second, app.camera.height / 2, 1);
    EXPECT_GT(app.camera.eye.x, 2720);
    EXPECT_TRUE(map.line_clear({app.camera.eye.x, app.camera.eye.y, app.camera.eye.z}, {eyes.x, eyes.y, eyes.z}));
}

// A camera the author moved before the map arrived (or one the start override set) stays where it was.
TEST_P(FirstCamera, ACameraThatWasMovedStaysWhereItIs)
{
    app.camera.eye = {10, 20, 30};
    const render::Camera before = app.camera;
    (void)finish_load();
    EXPECT_EQ(app.camera.eye, before.eye);
    EXPECT_EQ(app.camera.yaw, before.yaw);
    EXPECT_EQ(app.camera.pitch, before.pitch);
}

// "Reset camera" puts the camera at the map's own start pose, even with the map loaded and a spawn that the first
// camera turned to: the author gets back a pose that is the same for every arena of the map.
TEST_P(FirstCamera, ResetCameraGoesToTheMapsStartPoseWithoutTheSpawn)
{
    open(R"({"Id":"a1","Name":"arena 1",
             "Player":{"Spawns":[{"Id":"s","Pos":{"X":3000,"Y":2500,"Z":-400},"Yaw":0}]}})");
    (void)finish_load();
    app.camera.eye = {0, 0, 5000};
    app.camera.pitch = 1.2f;
    app.view_dirty = false;
    editor::menus::reset_camera(app);
    const bool mirage = std::string_view(GetParam()) == "de_mirage";
    const render::Vec3 eye = mirage ? render::Vec3{-300, -1600, 200} : render::Vec3{0, -2400, 2000};
    EXPECT_EQ(app.camera.eye, eye);
    EXPECT_EQ(app.camera.yaw, mirage ? 0.0f : 90.0f);
    EXPECT_FLOAT_EQ(app.camera.pitch, mirage ? -0.4636476f : -0.6947383f);
    EXPECT_TRUE(app.view_dirty);
}

INSTANTIATE_TEST_SUITE_P(Maps, FirstCamera, ::testing::Values("de_dust2", "de_mirage"));

} // namespace
