// The selected bot's position keys in the 3D view with the Select and Move tools: while the timeline is open a press
// on a key's marker takes the key before the handle or object under it, and the drag that follows moves the key.
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/world/key_pick.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/overlay_frame.h"

#include "base/json/writer.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// A bot at the origin whose keys go to (200, 0) and then (200, 150); a point lies right under the first key.
constexpr std::string_view arena_text = R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,
    "Variants":[{"Id":"v1","Timeline":{"Fps":30,"Pos":[{"T":1,"V":{"X":200,"Y":0,"Z":0}},
                                                     {"T":2,"V":{"X":200,"Y":150,"Z":0}}]}}]}],
    "Points":[{"Id":"p1","Pos":{"X":200,"Y":0,"Z":0}}]})";

class ViewKeys : public ::testing::Test {
protected:
    ViewKeys()
    {
        testing::look_down(app_.camera);
        app_.open_value(testing::arena_value(arena_text));
        select(app_.document, 0, ObjectKind::Bot);
        app_.settings.timeline_open = true;
        app_.tool = BasicTool::Move;
    }
    // Where the world point (x, y, z) shows in the view.
    std::pair<float, float> screen(float x, float y, float z = 0) const
    {
        return *app_.camera.world_to_screen({x, y, z});
    }
    // A press at the view point (sx, sy), with the ray the camera casts through it.
    void press(float sx, float sy)
    {
        const render::Ray ray = app_.camera.screen_ray(sx, sy);
        view::pick_in_view(app_.in(), {ray.origin.x, ray.origin.y, ray.origin.z},
                           {ray.direction.x, ray.direction.y, ray.direction.z}, sx, sy);
    }
    void drag_over(float x, float y) { view::drag_to(app_.in(), {x, y, 40}, {0, 0, -1}); }
    std::string key_text(std::size_t k) const
    {
        const auto bots = ::arena::json::array_at_path(app_.document.arena, "Bots");
        const auto variants = ::arena::json::array_field(bots[0], "Variants");
        const auto keys = ::arena::json::array_at_path(variants[0], "Timeline.Pos");
        return k < keys.size() ? base::json::to_text(*::arena::json::field(keys[k], "V")).value_or("?") : "none";
    }
    testing::WorldParts app_;
};

TEST_F(ViewKeys, APressOnAKeyTakesItBeforeTheObjectUnderIt)
{
    const auto [sx, sy] = screen(200, 0, 2);
    press(sx + 3, sy);
    view::end_gesture(*app_.view_state);
    EXPECT_EQ(app_.timeline.selected_key, (timeline_ui::KeyRef{0, 0, 0}));
    EXPECT_DOUBLE_EQ(app_.timeline.playhead, 1);
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Bot) << "the point under the key stays unselected";

    // Closed, the timeline's keys are not in the view's way: the same press takes the point.
    app_.settings.timeline_open = false;
    press(sx + 3, sy);
    view::end_gesture(*app_.view_state);
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Point);
}

TEST_F(ViewKeys, TheNearestMarkerWithinTenPixelsIsTaken)
{
    struct Case {
        const char* name;
        float dx, dy; // from the second key's marker
        std::optional<std::size_t> key;
    };
    // The second key's marker is 150 units (here pixels apart too) above the first, so only it is near enough.
    const Case cases[] = {
        {"on the marker", 0, 0, 1},
        {"ten pixels off", 10, 0, 1},
        {"eleven pixels off", 11, 0, std::nullopt},
        {"diagonally within ten", 6, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [sx, sy] = screen(200, 150, 2);
        const auto hit = view::timeline_key_under_pointer(app_.in(), sx + c.dx, sy + c.dy);
        EXPECT_EQ(hit ? std::optional(hit->key) : std::nullopt, c.key);
    }
    // Of two markers near the pointer the nearer one wins, whichever comes first.
    app_.open_value(testing::arena_value(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
        "Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":100,"Y":0,"Z":0}},{"T":2,"V":{"X":107,"Y":0,"Z":0}}]}}]}]})"));
    select(app_.document, 0, ObjectKind::Bot);
    const float per_unit = screen(1, 0).first - screen(0, 0).first;
    const auto [sx, sy] = screen(100, 0, 2);
    // 4 units from the first marker and 3 from the second, in pixels.
    const auto hit = view::timeline_key_under_pointer(app_.in(), sx + 4 * per_unit, sy);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->key, 1u);
    // Without a selected bot there are no keys to take.
    select(app_.document, 0, ObjectKind::None);
    EXPECT_FALSE(view::timeline_key_under_pointer(app_.in(), sx, sy));
}

TEST_F(ViewKeys, ADragMovesTheTakenKeyAsOneUndoStep)
{
    commit_edits(app_.document);
    const auto [sx, sy] = screen(200, 150, 2);
    press(sx, sy);
    for (int i = 1; i <= 4; ++i)
        drag_over(200 + 10.004f * i, 150 - 20.0f * i);
    view::end_gesture(*app_.view_state);
    // (The timeline is written back whole, its numbers in the timeline writer's form.)
    EXPECT_EQ(key_text(1), R"({"X":240.02,"Y":70.0,"Z":0.0})");
    EXPECT_EQ(key_text(0), R"({"X":200.0,"Y":0.0,"Z":0.0})");
    EXPECT_EQ(app_.document.selection.kind, ObjectKind::Bot);
    EXPECT_EQ(::arena::json::xyz_field(::arena::json::array_at_path(app_.document.arena, "Bots")[0], "Pos")->x, 0)
        << "the bot itself stays where it was";
    commit_edits(app_.document);
    editor::undo(app_.document, app_.pointer.busy);
    EXPECT_EQ(key_text(1), R"({"X":200,"Y":150,"Z":0})") << "four moves were one step";

    // Once the press is let go a drag moves nothing but what a press takes anew.
    drag_over(0, 0);
    EXPECT_EQ(key_text(1), R"({"X":200,"Y":150,"Z":0})");
}

TEST_F(ViewKeys, AKeyOfARecipeVariantIsNotMoved)
{
    app_.open_value(testing::arena_value(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},
        "Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":200,"Y":0,"Z":0}}}]}]})"));
    select(app_.document, 0, ObjectKind::Bot);
    const auto [sx, sy] = screen(200, 0, 2);
    EXPECT_FALSE(view::timeline_key_under_pointer(app_.in(), sx, sy)) << "a recipe shows no keys to take";
}

} // namespace
} // namespace editor
