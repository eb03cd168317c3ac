// Clicks into the view during the run preview (a shot from the stand-in's eye, a kill or a hurt of the bot it
// meets), the crouch key in the player view, the dump's plan lines, and compile failures in the Problems list.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/views/world/preview_fire.h"
#include "tolvo-editor/views/world/view_state.h"

#include "sim/run/target_pick.h"

#include "base/json/parse.h"
#include "base/json/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using editor::testing::make_app;
using Kind = sim::run::RunInput::Kind;

base::json::Value json(std::string_view text)
{
    auto raw = base::json::parse(text);
    return base::json::read_json_value(raw.value().root()).value();
}

const char* two_bots =
    R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
    R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]},)"
    R"({"Id":"b2","Pos":{"X":100,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}],)"
    R"("Pacing":{"Order":"Listed","AtOnce":2}})";

editor::app::App previewing(double seconds)
{
    auto app = make_app();
    editor::app::replace_document(app, json(two_bots));
    editor::app::start_preview(app, true, 42);
    EXPECT_TRUE(app.run_preview.preview);
    if (app.run_preview.preview)
        editor::preview::move_playhead(*app.run_preview.preview, seconds);
    return app;
}

const sim::run::BotView* view_of(const sim::run::Run& run, const std::string& id)
{
    const auto found = std::find_if(run.views.begin(), run.views.end(), [&](const auto& v) { return v.name == id; });
    return found == run.views.end() ? nullptr : &*found;
}

// Two bots on one spot and no player spawn: the stand-in has no eye, so no shot is ever prepared and the click ray
// itself picks the bot.
editor::app::App previewing_without_an_eye()
{
    auto app = make_app();
    editor::app::replace_document(app,
        json(
            R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
            R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]},)"
            R"({"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}],"Pacing":{"Order":"Listed","AtOnce":2}})"));
    editor::app::start_preview(app, true, 42);
    EXPECT_TRUE(app.run_preview.preview);
    if (app.run_preview.preview)
        editor::preview::move_playhead(*app.run_preview.preview, 3);
    return app;
}

// A click meets a bot where its body is: within 18 units of its upright axis, from 16 to 68 above its feet.
TEST(PreviewFire, AClickMeetsABotWithinItsBody)
{
    struct Case {
        const char* name;
        editor::view::Ray3 origin;
        editor::view::Ray3 direction;
        bool hit;
    };
    auto app = previewing_without_an_eye();
    ASSERT_TRUE(app.run_preview.preview);
    const auto& run = app.run_preview.preview->run;
    ASSERT_TRUE(view_of(run, "b1"));
    for (const Case& c : {Case{"AcrossTheChest", {0, -100, 36}, {0, 1, 0}, true},
                          Case{"SeventeenAside", {17, -100, 36}, {0, 1, 0}, true},
                          Case{"NineteenAside", {19, -100, 36}, {0, 1, 0}, false},
                          Case{"JustOverTheHead", {0, -100, 80}, {0, 1, 0}, true},
                          Case{"HighOverTheHead", {0, -100, 90}, {0, 1, 0}, false},
                          Case{"FromAbove", {0, 0, 200}, {0, 0, -1}, true},
                          Case{"Behind", {0, 100, 36}, {0, 1, 0}, false}}) {
        SCOPED_TRACE(c.name);
        const auto click = editor::view::click_in_preview(run, false, false, nullptr, c.origin, c.direction);
        EXPECT_FALSE(click.shot);
        EXPECT_EQ(click.hit.has_value(), c.hit);
    }
}

TEST(PreviewFire, AClickFromAboveShootsTheBotUnderIt)
{
    auto app = previewing(3);
    ASSERT_TRUE(app.run_preview.preview);
    const auto& run = app.run_preview.preview->run;
    ASSERT_TRUE(view_of(run, "b1"));
    const editor::view::Ray3 above{0, 0, 500}, down{0, 0, -1};
    // Outside the player view the shot leaves the stand-in's eye towards what the click met.
    for (const bool hurt : {false, true}) {
        const auto click = editor::view::click_in_preview(run, false, hurt, nullptr, above, down);
        ASSERT_TRUE(click.shot);
        EXPECT_EQ(click.shot->origin, (editor::view::Ray3{0, -500, 64}));
        EXPECT_TRUE(std::isinf(click.shot->range)); // no map: nothing stops it
        ASSERT_TRUE(click.hit);
        EXPECT_EQ(click.hit->kind, hurt ? Kind::BotHurt : Kind::BotDied);
        EXPECT_EQ(click.hit->name, "b1");
    }
    // Through the player's eyes the shot follows the click ray, which from the eye meets nobody.
    const auto straight = editor::view::click_in_preview(run, true, false, nullptr, above, down);
    ASSERT_TRUE(straight.shot);
    EXPECT_EQ(straight.shot->direction, down);
    EXPECT_FALSE(straight.hit);

    // The click goes into the run: b1 dies.
    app.pointer.modifiers.shift = false;
    EXPECT_TRUE(editor::view::fire_into_preview(editor::app::WorldWire(app).in(), above, down));
    editor::preview::move_playhead(*app.run_preview.preview, 3.5);
    const auto* b1 = view_of(app.run_preview.preview->run, "b1");
    ASSERT_TRUE(b1);
    EXPECT_EQ(b1->phase, 8);
    // A dead bot is never hit again, even when it is the only one under the click.
    const auto again = editor::view::click_in_preview(app.run_preview.preview->run, false, false, nullptr, above, down);
    EXPECT_FALSE(again.hit);
}

TEST(PreviewFire, AClickOnAStandingTargetAimsTheShotAtIt)
{
    auto app = make_app();
    std::string arena = two_bots;
    arena.pop_back();
    arena += R"(,"Zones":[{"Id":"z","Shape":"Box","Role":"Marker","Min":{"X":300,"Y":300,"Z":0},)"
             R"("Max":{"X":400,"Y":400,"Z":10}}],"Targets":[{"Id":"t","Zone":"z","Height":[40,40]}]})";
    editor::app::replace_document(app, json(arena));
    editor::app::start_preview(app, true, 42);
    ASSERT_TRUE(app.run_preview.preview);
    editor::preview::move_playhead(*app.run_preview.preview, 3);
    const auto& run = app.run_preview.preview->run;
    const auto balls = sim::run::target_balls(run);
    ASSERT_EQ(balls.size(), 1u);
    const auto c = balls[0].centre;
    // A click from above that passes 10 units beside the target (inside its grace) aims at its centre.
    const editor::view::Ray3 above{c[0] + 10, c[1], c[2] + 300}, down{0, 0, -1};
    const auto click = editor::view::click_in_preview(run, false, false, nullptr, above, down);
    ASSERT_TRUE(click.shot);
    const auto& eye = click.shot->origin;
    const float length = std::hypot(c[0] - eye[0], c[1] - eye[1], c[2] - eye[2]);
    EXPECT_NEAR(click.shot->direction[0], (c[0] - eye[0]) / length, 1e-5);
    EXPECT_NEAR(click.shot->direction[1], (c[1] - eye[1]) / length, 1e-5);
    EXPECT_NEAR(click.shot->direction[2], (c[2] - eye[2]) / length, 1e-5);
    EXPECT_FALSE(click.hit);
    // Fired into the run, the target step counts the hit.
    EXPECT_TRUE(editor::view::fire_into_preview(editor::app::WorldWire(app).in(), above, down));
    editor::preview::move_playhead(*app.run_preview.preview, 3.1);
    EXPECT_EQ(app.run_preview.preview->run.state.world.targets_hit, 1u);
}

TEST(PreviewFire, BeforeTheDrillStartsOnlyTheClickRayPicks)
{
    auto app = previewing(0);
    ASSERT_TRUE(app.run_preview.preview);
    const auto click =
        editor::view::click_in_preview(app.run_preview.preview->run, false, false, nullptr, {100, 0, 500}, {0, 0, -1});
    EXPECT_FALSE(click.shot);
    if (view_of(app.run_preview.preview->run, "b2")) {
        ASSERT_TRUE(click.hit);
        EXPECT_EQ(click.hit->name, "b2");
    }
    // Without a preview the click is the editor's.
    auto plain = make_app();
    EXPECT_FALSE(editor::view::fire_into_preview(editor::app::WorldWire(plain).in(), {0, 0, 500}, {0, 0, -1}));
}

TEST(PreviewFire, TheCrouchKeyInThePlayerView)
{
    auto app = previewing(2);
    ASSERT_TRUE(app.run_preview.preview);
    auto& preview = *app.run_preview.preview;
    // Outside the player view nothing reaches the drill, so nothing counts as sent.
    editor::app::crouch_key(app, true);
    EXPECT_FALSE(preview.last_crouch);
    EXPECT_TRUE(preview.run.inputs.empty());
    editor::app::crouch_key(app, false);
    editor::app::toggle_player_view(app);
    ASSERT_TRUE(preview.player_view);
    EXPECT_FLOAT_EQ(app.camera.eye.z, 64);
    preview.playing = true;
    editor::app::crouch_key(app, true);
    ASSERT_EQ(preview.run.inputs.size(), 1u);
    EXPECT_EQ(preview.run.inputs[0].kind, Kind::Crouch);
    EXPECT_TRUE(preview.run.inputs[0].crouch);
    // The key leaves the camera, and so the user's look, alone.
    EXPECT_FLOAT_EQ(app.camera.eye.z, 64);
    // Held on: nothing more is sent.
    editor::app::crouch_key(app, true);
    EXPECT_EQ(preview.run.inputs.size(), 1u);
    // Paused, a change is not sent either; the drill still crouches.
    preview.playing = false;
    editor::app::crouch_key(app, false);
    EXPECT_EQ(preview.run.inputs.size(), 1u);
    EXPECT_TRUE(preview.last_crouch);

    // Each frame the camera goes back to the stand-in's eye, crouched once the run stepped over the input; the look
    // stays where the user turned it.
    editor::preview::move_playhead(preview, 2.5);
    app.camera.eye = {1, 2, 3};
    app.camera.yaw = 33;
    editor::app::follow_player_eye(app);
    EXPECT_FLOAT_EQ(app.camera.eye.x, 0);
    EXPECT_FLOAT_EQ(app.camera.eye.y, -500);
    EXPECT_FLOAT_EQ(app.camera.eye.z, 46);
    EXPECT_FLOAT_EQ(app.camera.yaw, 33);
}

// A map of one wall across the y axis, its face towards the player at y = face.
std::shared_ptr<sim::bvh::Bvh> wall_at(float face)
{
    std::vector<sim::bvh::Triangle> triangles;
    editor::testing::add_box(triangles, {-1000, face, -100}, {1000, face + 10, 500});
    return std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(triangles));
}

TEST(PreviewFire, AWallBeforeTheBotStopsTheShotButTheShotIsStillGiven)
{
    auto app = previewing(3);
    ASSERT_TRUE(app.run_preview.preview);
    const auto& run = app.run_preview.preview->run;
    const auto wall = wall_at(-250);
    // Through the player's eyes, straight at b1 from the spawn: the wall 250 units before the eye meets it first.
    const auto click = editor::view::click_in_preview(run, true, false, wall.get(), {0, -600, 64}, {0, 1, 0});
    ASSERT_TRUE(click.shot);
    EXPECT_EQ(click.shot->origin, (editor::view::Ray3{0, -500, 64}));
    EXPECT_NEAR(click.shot->range, 250, 1e-3);
    EXPECT_FALSE(click.hit);
    // Without the wall the same shot kills b1.
    const auto open = editor::view::click_in_preview(run, true, false, nullptr, {0, -600, 64}, {0, 1, 0});
    ASSERT_TRUE(open.hit);
    EXPECT_EQ(open.hit->name, "b1");
}

TEST(PreviewFire, WithoutAShotTheClickRayMayReachFourUnitsBehindTheMap)
{
    auto app = previewing_without_an_eye();
    ASSERT_TRUE(app.run_preview.preview);
    const auto& run = app.run_preview.preview->run;
    ASSERT_TRUE(view_of(run, "b1") && view_of(run, "b2"));
    // The click meets the bots 100 units along this ray, where it passes their body axis. Standing 3 units behind a
    // wall face they still count, 5 units behind they do not.
    const editor::view::Ray3 origin{0, -100, 36}, along{0, 1, 0};
    for (const auto& [face, counts] : std::vector<std::pair<float, bool>>{{-3, true}, {-5, false}}) {
        SCOPED_TRACE(face);
        const auto wall = wall_at(face);
        for (const bool hurt : {false, true}) {
            const auto click = editor::view::click_in_preview(run, false, hurt, wall.get(), origin, along);
            EXPECT_FALSE(click.shot);
            ASSERT_EQ(click.hit.has_value(), counts);
            if (counts) {
                // The two bots stand on one spot: the earlier in the run's list is the one hit.
                EXPECT_EQ(click.hit->name, run.views[0].name);
                EXPECT_EQ(click.hit->kind, hurt ? Kind::BotHurt : Kind::BotDied);
            }
        }
    }
}

TEST(PreviewFire, TheCrouchedStandInShootsFromItsLowerEye)
{
    auto app = previewing(2);
    ASSERT_TRUE(app.run_preview.preview);
    auto& preview = *app.run_preview.preview;
    editor::app::toggle_player_view(app);
    preview.playing = true;
    editor::app::crouch_key(app, true);
    editor::preview::move_playhead(preview, 2.5);
    const auto click = editor::view::click_in_preview(preview.run, true, false, nullptr, {0, -600, 40}, {0, 1, 0});
    ASSERT_TRUE(click.shot);
    EXPECT_EQ(click.shot->origin, (editor::view::Ray3{0, -500, 46}));
}

// The bots stand and walk on the surfaces players collide with, and look for the player through those that block
// sight: a wall of the sight hierarchy alone hides the player from them.
TEST(PreviewFire, TheBotsLookThroughTheSurfacesThatBlockSight)
{
    for (const bool wall_in_sight : {false, true}) {
        SCOPED_TRACE(wall_in_sight);
        auto app = make_app();
        editor::app::replace_document(app, json(two_bots));
        std::vector<sim::bvh::Triangle> floor;
        editor::testing::add_box(floor, {-1000, -1000, -20}, {1000, 1000, 0});
        std::vector<sim::bvh::Triangle> seen = floor;
        if (wall_in_sight)
            editor::testing::add_box(seen, {-1000, -260, 0}, {1000, -250, 500});
        auto& map = editor::view::state(app.view_state).map;
        map.movement = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(floor));
        map.sight = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(seen));
        editor::app::start_preview(app, true, 42);
        ASSERT_TRUE(app.run_preview.preview);
        editor::preview::move_playhead(*app.run_preview.preview, 4);
        const auto* b1 = view_of(app.run_preview.preview->run, "b1");
        ASSERT_TRUE(b1);
        EXPECT_EQ(b1->sees_player, !wall_in_sight);
    }
}

TEST(PreviewDump, TheViewPlanLine)
{
    sim::timeline::Recording plan;
    plan.rate = 32;
    for (int i = 0; i < 70; ++i)
        plan.frames.push_back({static_cast<float>(i), 0.4f, -1.6f, 0, 0});
    EXPECT_EQ(editor::preview::view_plan_line(2, plan), "preview:  view plan bot 2: 2.16 s: 0,0,-2 32,0,-2 64,0,-2");
    EXPECT_EQ(editor::preview::view_plan_line(0, {}), "preview:  view plan bot 0: 0.00 s: ");
}

TEST(PreviewDump, ThePlanLinesOfThePlaysUnderWay)
{
    auto app = previewing(3);
    ASSERT_TRUE(app.run_preview.preview);
    const auto lines = editor::preview::plan_lines(app.run_preview.preview->run);
    // Both bots are out and playing their variant, which has nothing to move them.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        EXPECT_TRUE(line.starts_with("preview:  plan bot ")) << line;
    const auto dump = editor::preview::dump_lines(*app.run_preview.preview, {"preview:  view plan bot 0: 0.00 s: "});
    const auto view = std::find(dump.begin(), dump.end(), "preview:  view plan bot 0: 0.00 s: ");
    ASSERT_NE(view, dump.end());
    EXPECT_EQ(*(view + 1), lines.front()); // the run's plans follow the bot view's
}

TEST(PreviewDump, APlanLineWithItsEnds)
{
    auto app = previewing(3);
    ASSERT_TRUE(app.run_preview.preview);
    auto run = app.run_preview.preview->run;
    ASSERT_FALSE(run.state.pacing.bots.empty());
    auto result = std::make_shared<sim::run::TrackResult>();
    result->recording.rate = 32;
    for (int i = 0; i <= 64; ++i)
        result->recording.frames.push_back({static_cast<float>(i), 2.5f, 0, 0, 0});
    auto& bot = run.state.pacing.bots[0];
    bot.play = sim::pacing::BotPlay{};
    bot.play->number = 3;
    bot.motion.emplace(result, std::array<float, 3>{}, arena::OnSightMode::Fight);
    const auto lines = editor::preview::plan_lines(run);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "preview:  plan bot 0 #3: 2.00 s, Some(Vec3(0.0, 2.5, 0.0)) -> Some(Vec3(64.0, 2.5, 0.0))"),
              lines.end());
    result->recording.frames.clear();
    const auto empty = editor::preview::plan_lines(run);
    EXPECT_NE(std::find(empty.begin(), empty.end(), "preview:  plan bot 0 #3: 0.00 s, None -> None"), empty.end());
}

TEST(DerivedRebuild, ARepeatCountPastTheCapIsAWarningOfItsBot)
{
    auto app = make_app();
    editor::app::replace_document(app,
        json(R"({"Id":"a","Format":2,"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[)"
             R"({"Id":"v1","Recipe":{"Kind":"Jiggle","To":{"X":100,"Y":0,"Z":0},"Count":[1e9,1e9]}}]}]})"));
    ++app.document.revision;
    editor::app::rebuild_derived(app);
    editor::validate::run(app);
    const auto found = std::find_if(app.checks.problems.begin(), app.checks.problems.end(),
                                    [](const auto& p) { return p.code == "repeat_capped"; });
    ASSERT_NE(found, app.checks.problems.end());
    EXPECT_EQ(found->level, 1);
    EXPECT_EQ(found->object_id, "b1");
}

TEST(DerivedRebuild, ACompileFailureIsAProblemOfItsBot)
{
    auto app = make_app();
    editor::app::replace_document(app,
        json(
            R"({"Id":"a","Format":2,"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"NoSuchKind"}}]}]})"));
    ++app.document.revision;
    editor::app::rebuild_derived(app);
    editor::validate::run(app);
    const auto found = std::find_if(app.checks.problems.begin(), app.checks.problems.end(),
                                    [](const auto& p) { return p.code == "compile"; });
    ASSERT_NE(found, app.checks.problems.end());
    EXPECT_EQ(found->level, 2);
    EXPECT_EQ(found->object_id, "b1");
    EXPECT_EQ(editor::app::scene_identity(app), 0u); // no map loaded
}

} // namespace
