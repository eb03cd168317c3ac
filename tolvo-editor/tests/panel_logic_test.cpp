// The logic halves of small panel pieces: unfolding a layer, recording motion flags, release links, the arena list
// filter, the training filters' labels and the weapon names.
#include "tolvo-editor/views/ui/panel_logic.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/motion_keys.h"

#include "tolvo-editor/document/tests/json_text.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

using editor::test::parse_value;

using editor::ObjectKind;

// Unfolding drops the entries equal to the kind's layer name, repeats included, along with
// "__none", and keeps the others in their order. The match is on the whole name and its case, so
// "Bot" and "bots" survive unfolding "bot", and a list without the name comes back as it was.
TEST(UnfoldLayer, RemovesTheKindsNameAndNone)
{
    struct Case {
        std::vector<std::string> before;
        ObjectKind kind;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {{"zone", "wall"}, ObjectKind::Bot, {"zone", "wall"}},
        {{"bot", "zone", "bot"}, ObjectKind::Bot, {"zone"}},
        {{"Bot", "bots", "__none", "zone"}, ObjectKind::Bot, {"Bot", "bots", "zone"}},
        {{"bomb", "target"}, static_cast<ObjectKind>(200), {"target"}}, // past the targets: the bomb
        {{"spawn"}, ObjectKind::Spawn, {}},
    };
    for (const Case& c : cases) {
        // The call edits the list in place, so it works on a copy of the const row.
        std::vector<std::string> layers = c.before;
        editor::settings::unfold_kind_layer(layers, c.kind);
        EXPECT_EQ(layers, c.after);
    }
}

TEST(MotionFlags, StillAndWalkingFrames)
{
    using editor::keys::Point3;
    // 30 frames a second; x moves by the given steps.
    const std::vector<Point3> points = {{0, 0, 0}, {0, 0, 0}, {0.2f, 0, 9}, {2.2f, 0, 0}, {7.2f, 0, 0}, {12.2f, 0, 0}};
    std::vector<::arena::json::FramePoint> frames(points.size());
    // Frame 2 moves at 33, between the 8 and the 105 that both count as walking below, so it is
    // this flag that keeps it out of the walking frames.
    frames[2].a = true; // jumps straight up
    frames[4].d = true; // crouching
    // Speeds: frame 0 over points 0-1: 0; 1 over 0-2: 3; 2 over 1-3: 33; 3 over 2-4: 105; 4 over 3-5: 150; 5 over 4-5:
    // 150.
    EXPECT_FLOAT_EQ(editor::keys::ground_speed(30, points, 0), 0);
    // Speed is taken between the neighbours on both sides: x goes from 0.2 to 7.2 in two steps of
    // 1/30 s, so 7 * 30 / 2 = 105. Height plays no part, or the 9 in point 2 would show in the
    // speed of frame 1.
    EXPECT_FLOAT_EQ(editor::keys::ground_speed(30, points, 3), 105);
    // The last frame has no point after it, so a single step counts: 5 * 30 = 150.
    EXPECT_FLOAT_EQ(editor::keys::ground_speed(30, points, 5), 150);
    EXPECT_EQ(editor::keys::still_frames(frames, 30, points, 0, 6),
              (std::vector<bool>{true, true, false, false, false, false}));
    // Frame 5 carries no flag and still does not walk, so the upper limit of walking lies between
    // 105 and 150.
    EXPECT_EQ(editor::keys::walk_frames(frames, 30, points, 0, 6),
              (std::vector<bool>{false, false, false, true, false, false}));
    // The end of the range is exclusive, so equal bounds give no flags.
    EXPECT_TRUE(editor::keys::still_frames(frames, 30, points, 3, 3).empty());
    // A single frame: the same point twice over one step.
    EXPECT_FLOAT_EQ(editor::keys::ground_speed(30, std::vector<Point3>{{5, 5, 5}}, 0), 0);
    // Exactly 8 units a second walks and is not still.
    const std::vector<Point3> slow = {{0, 0, 0}, {8.0f / 30, 0, 0}};
    const std::vector<::arena::json::FramePoint> two(2);
    EXPECT_EQ(editor::keys::walk_frames(two, 30, slow, 0, 1), std::vector<bool>{true});
    EXPECT_EQ(editor::keys::still_frames(two, 30, slow, 0, 1), std::vector<bool>{false});
}

TEST(ReleaseLinks, ComesOutAtAndSettingTheLink)
{
    struct Case {
        const char* bot;
        const char* id;
        bool expected;
    };
    const std::vector<Case> cases = {
        {R"({"Release": {"When": "ZoneEntered", "Zone": "z1"}})", "z1", true},
        {R"({"Release": {"When": "PointSeen", "Point": "p1"}})", "p1", true},
        {R"({"Release": {"When": "PointSeen", "Point": "p1"}})", "P1", false},
        {R"({"Release": {"When": "ZoneEntered", "Point": "p1"}})", "p1", false}, // the trigger reads its own member
        {R"({"Release": {"When": "PointSeen", "Zone": "z1"}})", "z1", false},
        {R"({"Release": {"When": "PointSeen", "Zone": "z1", "Point": "p1"}})", "p1", true},
        {R"({"Release": {"When": "BotDied", "Zone": "z1"}})", "z1", false},
        {R"({"Id": "b1"})", "z1", false},
    };
    // Only the member that belongs to the trigger is compared with the id, and a bot without a
    // release comes out nowhere.
    for (const Case& c : cases)
        EXPECT_EQ(editor::bots::comes_out_at(c.id, parse_value(c.bot)), c.expected) << c.bot << " " << c.id;

    base::json::Value bot = parse_value(R"({"Id": "b1", "Pos": {}, "Variants": []})");
    editor::arena::set_release_member(bot, "Zone", "z1");
    // A bot without a release gets one with the trigger BotDied, whichever member is set. The text
    // is compared whole, so the place of the new member, between Pos and Variants, is checked too.
    EXPECT_EQ(*base::json::to_text(bot), R"({"Id":"b1","Pos":{},"Release":{"When":"BotDied","Zone":"z1"},"Variants":[]})");
    bot = parse_value(R"({"Id": "b1", "Release": {"When": "ZoneEntered", "Zone": "z1", "Delay": 2}})");
    editor::arena::set_release_member(bot, "Bot", "b2");
    // An existing release keeps its trigger and its other members; the new link goes in before
    // Delay, not at the end.
    EXPECT_EQ(*base::json::to_text(bot), R"({"Id":"b1","Release":{"When":"ZoneEntered","Zone":"z1","Bot":"b2","Delay":2}})");
}

TEST(SmallWidgets, FilterLabelsAndWeaponNames)
{
    contract::TrainingFilters filters;
    filters.categories = {{"aim", "Aim training"}};
    filters.tags = {{"aim", "Aim tag"}, {"smokes", "Smokes"}};
    // "aim" is both a category and a tag here, so the label shows which list wins.
    EXPECT_EQ(editor::ui::filter_label(filters, "aim"), "Aim training"); // the categories first
    EXPECT_EQ(editor::ui::filter_label(filters, "smokes"), "Smokes");
    // An unknown id gives no label, and neither do absent filters, so callers must handle the
    // empty result.
    EXPECT_EQ(editor::ui::filter_label(filters, "x"), std::nullopt);
    EXPECT_EQ(editor::ui::filter_label(std::nullopt, "aim"), std::nullopt);
    EXPECT_EQ(editor::ui::weapon_label("weapon_usp_silencer"), "usp-s");
    EXPECT_EQ(editor::ui::weapon_label("weapon_m4a1_silencer"), "m4a1-s");
    // The ending becomes "-s" even when there is no "weapon_" in front to strip.
    EXPECT_EQ(editor::ui::weapon_label("knife_silencer"), "knife-s");
    EXPECT_EQ(editor::ui::weapon_label("weapon_ak47"), "ak47");
}

} // namespace
