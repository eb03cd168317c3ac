// The bot view's keys at the playhead and its cache, and the timeline's arithmetic (ruler, zoom, transport,
// playback, shares, waits), on an open arena of the test's own.
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/tests/timeline_bench.h"
#include "tolvo-editor/views/timeline_ui/key_inspector.h"
#include "tolvo-editor/views/timeline_ui/timeline_area.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "tolvo-editor/views/timeline_ui/transport.h"
#include "tolvo-editor/views/world/playhead_overlay.h"
#include "tolvo-editor/document/weapons.h"
#include "tolvo-editor/tests/headless_gui.h"
#include "sim/recipes/random.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

using editor::testing::TimelineBench;
namespace botview = editor::botview;
namespace tl = editor::timeline_ui;

// Parses a literal into a value of its own. Both steps are unwrapped with value(), so it suits
// only text known to be well-formed, not a test of bad input.
base::json::Value parse_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// The first bot as the writer prints it. Tests look for pieces of this text, so an expected piece
// must match its form exactly: no spaces, and times as 1.0 rather than 1. Comparing the whole text
// before and after shows that an edit changed nothing in the bot.
std::string bot_text(TimelineBench& bench) { return base::json::to_text(bench.bot()).value(); }

// A bot without "Variants", for the cases where the first key or waypoint has to make a variant,
// or where a refusal must not leave one behind.
constexpr std::string_view plain_bot = R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":45})";

// Without a variant the pose is the bot's own spot and yaw and the path is that one point. The
// first key then has to make a variant, show it and store the key in it, all in one call.
TEST(TimelineKeys, ABotWithoutVariantsHoldsItsSpotUntilAKeyMakesOne)
{
    TimelineBench bench;
    bench.open_bots(plain_bot);
    EXPECT_FALSE(botview::shown_variant(bench.motions(), 0));
    const auto pose = botview::pose_at_playhead(bench.motions(), 0, bench.timeline.playhead);
    ASSERT_TRUE(pose);
    EXPECT_EQ(*pose, (botview::Pose{0, 0, 0, 45}));
    const auto path = botview::path_points(bench.motions(), 0, std::nullopt);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].yaw, 45);

    // Track 3 is Walk. 1.02 s is frame 30.6 at 30 fps, so the key lands on frame 31. The result is
    // the key's index in its track, wrapped in an optional: 0 here means the first key, which
    // differs from the empty result of a refusal.
    const auto key = botview::key_at_playhead(bench.edit(), 0, 3, 1.02, bench.timeline.playhead);
    EXPECT_EQ(key, 0u);
    ASSERT_EQ(botview::shown_variant(bench.motions(), 0), 0u);
    const auto timeline = botview::editable_timeline(bench.motions(), 0);
    ASSERT_TRUE(timeline);
    ASSERT_EQ(timeline->walk.size(), 1u);
    EXPECT_DOUBLE_EQ(timeline->walk[0].t, 31.0 / 30.0); // snapped to the 30 fps grid
    // Walking is off until a key says otherwise, so the first Walk key switches it on.
    EXPECT_TRUE(timeline->walk[0].v);
    EXPECT_NE(bot_text(bench).find(R"("Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{)"), std::string::npos)
        << bot_text(bench);
}

TEST(TimelineKeys, KeysAtThePlayheadSwitchCycleAndTakeTheBotsValues)
{
    struct Case {
        const char* name;
        // The track's number as the key functions take it. In these tests 0 is Pos, 1 Yaw, 3 Walk,
        // 5 OnSight, 7 Alive, 8 Health and 9 Weapon.
        std::uint8_t track;
        std::vector<double> times; // added one after the other
        std::string expected;      // a piece of the bot's JSON
    };
    // A switching track puts in the opposite of what holds at that time. In the first case 1.016 s
    // is frame 30.48 and snaps to frame 30, which is 1.0 s; the second press at 1.0 s meets that
    // key and flips it to false instead of adding another. Tracks with a value, such as Yaw and
    // Weapon, start from what the bot itself has.
    const Case cases[] = {
        {"walk on then off at the same time", 3, {1.016, 1.0}, R"("Walk":[{"T":1.0,"V":false}])"},
        {"alive goes off first", 7, {0.5}, R"("Alive":[{"T":0.5,"V":false}])"},
        // Shoot, then Ignore; switched again at the same time: Rush; later, from Rush: Fight.
        {"on sight cycles from the bot's own mode", 5, {1, 1, 2},
         R"("OnSight":[{"T":1.0,"V":"Rush"},{"T":2.0,"V":"Fight"}])"},
        {"yaw may stand at the start and takes the bot's yaw", 1, {0}, R"("Yaw":[{"T":0.0,"V":45.0}])"},
        {"health starts at 100", 8, {1}, R"("Health":[{"T":1.0,"V":100.0}])"},
        {"weapon from the bot", 9, {1}, R"("Weapon":[{"T":1.0,"V":"weapon_awp"}])"},
    };
    // Each case opens its own bench, so no key of one case can be the starting value of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineBench bench;
        bench.open_bots(
            R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":45,"Weapon":"weapon_awp","Engage":{"OnSight":"Shoot"},"Variants":[{"Id":"v1","Timeline":{"Fps":30}}]})");
        // The times go in one by one because each press depends on the keys the earlier ones left.
        for (double t : c.times)
            botview::key_at_playhead(bench.edit(), 0, c.track, t, bench.timeline.playhead);
        EXPECT_NE(bot_text(bench).find(c.expected), std::string::npos) << bot_text(bench);
    }
}

// A refused key gives an empty result, leaves the bot's text as it was and tells the user why in a
// toast. In the last case 0.01 s is frame 0.3 and snaps to the first frame, where a Pos key is
// refused although a Yaw key may stand there; that bot has no variant, and the refusal must not
// make one.
TEST(TimelineKeys, RefusalsLeaveTheDocumentAsItWas)
{
    struct Case {
        const char* name;
        std::string_view bot;
        std::uint8_t track;
        double time;
        std::string toast;
    };
    const Case cases[] = {
        {"recipe", R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]})", 3, 1,
         "This variant is made by a recipe: Edit anyway (timeline) turns it into keys first."},
        {"recording", R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Frames":{"Frames":[]}}]})", 3, 1,
         "This variant is a recording: Make editable (timeline) turns it into keys first."},
        {"first frame", plain_bot, 0, 0.01,
         "The first frame is the bot's own spot and yaw: move the playhead on to add a key."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineBench bench;
        bench.open_bots(c.bot);
        // Read after opening, so that only what the key call does can make a difference.
        const std::string before = bot_text(bench);
        EXPECT_FALSE(botview::key_at_playhead(bench.edit(), 0, c.track, c.time, bench.timeline.playhead));
        EXPECT_EQ(bot_text(bench), before);
        // Stops the test here if no toast came, since back() on an empty vector is undefined.
        ASSERT_FALSE(bench.actions.toasts.empty());
        EXPECT_EQ(bench.actions.toasts.back(), c.toast);
    }
}

// Covers where a new Pos key lies, what a press on an existing Pos key does, and what becomes of a
// variant whose last key goes.
TEST(TimelineKeys, APositionKeyLiesOnThePathAndRemovingTheLastKeyRemovesTheVariant)
{
    TimelineBench bench;
    bench.open_bots(
        R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":2,"V":{"X":400,"Y":0,"Z":0}}]}},{"Id":"v2","Timeline":{"Walk":[{"T":1,"V":true}]}}]})");
    const auto before = botview::editable_timeline(bench.motions(), 0);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->pos.size(), 1u);
    // Halfway in time: the new key stands between the spot and the first key, before it in the list.
    const double half = before->pos[0].t / 2;
    // Index 0, because keys are kept in order of time: the new key comes before the one that was
    // there. The X checks below give only bounds, 0 and 400, since a bot that starts and stops
    // need not be halfway along at half the time.
    EXPECT_EQ(botview::key_at_playhead(bench.edit(), 0, 0, half, bench.timeline.playhead), 0u);
    auto after = botview::editable_timeline(bench.motions(), 0);
    ASSERT_TRUE(after);
    ASSERT_EQ(after->pos.size(), 2u);
    EXPECT_GT(after->pos[0].v.x, 0);
    EXPECT_LT(after->pos[0].v.x, 400);
    EXPECT_EQ(after->pos[1].v.x, 400);
    // A key where one stands changes nothing and gives that key.
    const std::string kept = bot_text(bench);
    // Asks at the stored time of the new key, not at `half`, because storing may move a key's
    // time. Pos differs here from Walk, where a second press at the same time flips the value.
    EXPECT_EQ(botview::key_at_playhead(bench.edit(), 0, 0, after->pos[0].t, bench.timeline.playhead), 0u);
    EXPECT_EQ(bot_text(bench), kept);

    // The second variant has to be shown first: reading and committing both work on the variant
    // shown.
    botview::show_variant(bench.document, bench.bot_view, bench.timeline, 0, 1);
    // A copy, so clearing the track reaches the document only through commit_timeline. That Walk
    // key was the variant's only one, so the commit finds no keys left and drops the variant from
    // the bot.
    auto walk = *botview::editable_timeline(bench.motions(), 0);
    walk.walk.clear();
    botview::commit_timeline(bench.edit(), 0, std::move(walk));
    EXPECT_EQ(bot_text(bench).find(R"("Id":"v2")"), std::string::npos) << bot_text(bench);
}

// A waypoint adds a Pos key at the time the bot gets there and a Walk key where the gait changes.
// The last argument is the gait: 1 walks, 0 runs.
TEST(TimelineKeys, WaypointsGoOnTheTimelineAtTheirGait)
{
    TimelineBench bench;
    bench.open_bots(plain_bot);
    const auto added = botview::add_waypoint(bench.edit(), 0, {200, 0, 0}, 1); // Walk
    ASSERT_TRUE(added);
    auto keys = botview::editable_timeline(bench.motions(), 0);
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->pos.size(), 1u);
    ASSERT_EQ(keys->walk.size(), 1u);
    EXPECT_TRUE(keys->walk[0].v);
    EXPECT_GT(keys->pos[0].t, 0); // the time the walk there takes
    // The playhead goes to the new key, which is selected.
    EXPECT_DOUBLE_EQ(added->time, keys->pos[0].t);
    EXPECT_EQ(added->key, std::optional<std::size_t>(0));
    // Run from the first waypoint on.
    const auto second = botview::add_waypoint(bench.edit(), 0, {200, 300.004f, 0}, 0);
    // Read again, because the timeline fetched earlier is a copy from before this waypoint.
    keys = botview::editable_timeline(bench.motions(), 0);
    ASSERT_EQ(keys->pos.size(), 2u);
    EXPECT_DOUBLE_EQ(keys->pos[1].v.y, 300);
    ASSERT_EQ(keys->walk.size(), 2u);
    EXPECT_FALSE(keys->walk[1].v);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->key, std::optional<std::size_t>(1));

    // A variant made by a recipe refuses waypoints as it refuses keys: empty result, a toast, and
    // the variant stays a recipe that can't be edited as keys.
    TimelineBench recipe;
    recipe.open_bots(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]})");
    EXPECT_FALSE(botview::add_waypoint(recipe.edit(), 0, {1, 2, 3}, 0));
    ASSERT_FALSE(recipe.actions.toasts.empty());
    EXPECT_FALSE(botview::editable_timeline(recipe.motions(), 0));
}

// The key says 600 units in one second, which none of these weapons allows. As the timeline isn't
// marked "Timed", committing gives the key the time the bot really needs.
TEST(TimelineKeys, StoredTimesArriveAtThePaceOfTheBotsWeapon)
{
    // The same key 600 units away, stored for bots that hold different weapons: each arrives at its own pace.
    const auto stored_time = [](std::string_view weapon) {
        TimelineBench bench;
        bench.open_bots(std::string(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Weapon":")") + std::string(weapon) +
                        R"(","Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":600,"Y":0,"Z":0}}]}}]})");
        // Nothing is edited in between: the commit alone sets the new time.
        auto keys = *botview::editable_timeline(bench.motions(), 0);
        botview::commit_timeline(bench.edit(), 0, std::move(keys));
        const auto stored = botview::editable_timeline(bench.motions(), 0);
        // -1 stands for a timeline that couldn't be read back or has the wrong number of keys. No
        // real time is negative, so the knife check below would fail on it.
        return stored && stored->pos.size() == 1 ? stored->pos[0].t : -1.0;
    };
    const double knife = stored_time("weapon_knife"), rifle = stored_time("weapon_ak47"),
                 sniper = stored_time("weapon_awp");
    // 250, 215 and 200 units a second at full speed: starting and stopping take the same time with each.
    EXPECT_GT(knife, 600.0 / 250);
    // Taking the difference cancels the time for starting and stopping, which the test doesn't
    // know. 600/215 is about 2.79 s and 600/250 is 2.4 s, so the rifle should arrive about 0.39 s
    // after the knife; the sniper follows about 0.21 s later.
    EXPECT_NEAR(rifle - knife, 600.0 / 215 - 600.0 / 250, 0.05);
    EXPECT_NEAR(sniper - rifle, 600.0 / 200 - 600.0 / 215, 0.05);
}

// The fingerprint must change with whatever shapes the motion and with nothing else. The compiled
// "Motion" is a result and not a source: if it counted, writing it into the variant would make the
// motion look changed again.
TEST(TimelineKeys, TheFingerprintFollowsWhatTheMotionIsMadeOf)
{
    const auto bot = parse_value(R"({"Id":"b1","Name":"A","Pos":{"X":1,"Y":2,"Z":3},"Yaw":0,"Variants":[]})");
    const auto variant = parse_value(R"({"Id":"v1","Timeline":{"Fps":30},"Motion":{"Steps":[]}})");
    // The reference every case is compared with: this bot and variant in world 0.
    const std::uint64_t base = botview::motion_fingerprint(bot, &variant, 0);
    struct Case {
        const char* name;
        std::string_view bot;
        std::string_view variant;
        std::uint64_t world;
        bool changes;
    };
    const Case cases[] = {
        {"a name", R"({"Id":"b1","Name":"B","Pos":{"X":1,"Y":2,"Z":3},"Yaw":0,"Variants":[]})",
         R"({"Id":"v1","Timeline":{"Fps":30},"Motion":{"Steps":[]}})", 0, false},
        {"the compiled motion", R"({"Id":"b1","Name":"A","Pos":{"X":1,"Y":2,"Z":3},"Yaw":0,"Variants":[]})",
         R"({"Id":"v1","Timeline":{"Fps":30},"Motion":{"Steps":[1]}})", 0, false},
        // The document's rebuild writes the first compiled motion into a variant that had none.
        {"a compiled motion written in", R"({"Id":"b1","Name":"A","Pos":{"X":1,"Y":2,"Z":3},"Yaw":0,"Variants":[]})",
         R"({"Id":"v1","Timeline":{"Fps":30}})", 0, false},
        {"the spot", R"({"Id":"b1","Name":"A","Pos":{"X":1,"Y":2,"Z":4},"Yaw":0,"Variants":[]})",
         R"({"Id":"v1","Timeline":{"Fps":30},"Motion":{"Steps":[]}})", 0, true},
        {"the keys", R"({"Id":"b1","Name":"A","Pos":{"X":1,"Y":2,"Z":3},"Yaw":0,"Variants":[]})",
         R"({"Id":"v1","Timeline":{"Fps":60},"Motion":{"Steps":[]}})", 0, true},
        {"another map", R"({"Id":"b1","Name":"A","Pos":{"X":1,"Y":2,"Z":3},"Yaw":0,"Variants":[]})",
         R"({"Id":"v1","Timeline":{"Fps":30},"Motion":{"Steps":[]}})", 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bot and variant are parsed afresh for each case, so equal content at other addresses has
        // to give an equal fingerprint.
        const auto b = parse_value(c.bot);
        const auto v = parse_value(c.variant);
        EXPECT_EQ(botview::motion_fingerprint(b, &v, c.world) != base, c.changes);
    }
}

// "Timed" keeps a key's time as written, so the 100 units take one second, and two after the edit,
// rather than the bot's own pace.
TEST(TimelineKeys, ACachedTrackIsRebuiltWhenTheKeysChange)
{
    TimelineBench bench;
    bench.open_bots(
        R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Timed":true,"Pos":[{"T":1,"V":{"X":100,"Y":0,"Z":0}}]}}]})");
    const auto first = botview::shown_track(bench.motions(), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(botview::shown_track(bench.motions(), 0), first); // the same shared track while nothing changed
    EXPECT_NEAR(botview::track_seconds(first.get()), 1.0, 1.0 / 32);
    // At the end of the motion the pose has to be at the key, 100 units along X.
    bench.timeline.playhead = 1;
    const auto pose = botview::pose_at_playhead(bench.motions(), 0, bench.timeline.playhead);
    ASSERT_TRUE(pose);
    EXPECT_NEAR(pose->x, 100, 1);
    auto keys = *botview::editable_timeline(bench.motions(), 0);
    keys.pos[0].t = 2;
    botview::commit_timeline(bench.edit(), 0, std::move(keys));
    const auto second = botview::shown_track(bench.motions(), 0);
    ASSERT_TRUE(second);
    // `first` still holds the old track, so the new one can't take its address, and different
    // pointers do mean a rebuilt track.
    EXPECT_NE(second, first);
    EXPECT_NEAR(botview::longest_motion(bench.motions()), 2.0, 1.0 / 32);
}

// tick_step takes the width of one frame in points: at 100 points a second and 30 fps a frame is
// 3.3 points wide and ticks stand 5 frames apart. label_step takes points a second and gives
// seconds between labels. ruler_label writes whole seconds, then the remaining frames in two
// digits: 2.5 s at 30 fps is 2 s and 15 frames, "2:15".
TEST(TimelineArithmetic, RulerSteps)
{
    EXPECT_EQ(tl::tick_step(100.0 / 30), 5);
    EXPECT_EQ(tl::tick_step(1000.0 / 30), 1);
    EXPECT_EQ(tl::tick_step(0.01), 240);
    EXPECT_EQ(tl::label_step(100), 1);
    EXPECT_EQ(tl::label_step(1000), 0.1);
    EXPECT_EQ(tl::label_step(1), 30);
    EXPECT_EQ(tl::ruler_label(2.5, 30), "2:15");
    EXPECT_EQ(tl::ruler_label(7, 1), "7:00");
    EXPECT_EQ(tl::ruler_label(0.1, 30), "0:03");
}

// Zoom is in points a second, and time starts 8 points right of `left`. The anchor is thus 200
// points in, which at zoom 100 and start 1 is 3 s. At zoom 200 those points cover only one second,
// so the start has to move to 2 to keep 3 s under the anchor.
TEST(TimelineArithmetic, ZoomAndPanStayInBounds)
{
    tl::TimelineView view;
    view.zoom = 100;
    view.view_start = 1;
    // The time under the anchor stays there.
    const float left = 10;
    const float anchor = 218;
    const double before = (anchor - left - 8) / view.zoom + view.view_start;
    tl::zoom_about(view, 2, anchor, left);
    EXPECT_FLOAT_EQ(view.zoom, 200);
    EXPECT_NEAR((anchor - left - 8) / view.zoom + view.view_start, before, 1e-9);
    // More zooming in than the limit allows: the zoom stops at 2000, and the loop below stops at 2
    // the other way.
    for (int i = 0; i < 20; ++i)
        tl::zoom_about(view, 10, anchor, left);
    EXPECT_FLOAT_EQ(view.zoom, 2000);
    for (int i = 0; i < 20; ++i)
        tl::zoom_about(view, 0.1f, left, left);
    EXPECT_FLOAT_EQ(view.zoom, 2);
    EXPECT_GE(view.view_start, 0);
    // A positive pan goes towards earlier times, and the start of the view stops at zero.
    tl::pan_by(view, 1e6);
    EXPECT_EQ(view.view_start, 0);
}

// The fit leaves 200 points of the window's width free: (1400 - 200) / 10 s is 120 points a
// second. For 1000 s that would be 1.2, so the lower zoom limit of 2 applies.
TEST(TimelineArithmetic, OpeningAnArenaFitsTheAxis)
{
    tl::TimelineView view;
    view.view_start = 3;
    tl::fit_to_motion(view, 0, 1400);
    EXPECT_EQ(view.view_start, 3); // no motion: left as it was
    tl::fit_to_motion(view, 10, 1400);
    EXPECT_FLOAT_EQ(view.zoom, 120);
    EXPECT_EQ(view.view_start, 0);
    tl::fit_to_motion(view, 100, 300); // a narrow window still gets 400 points
    EXPECT_FLOAT_EQ(view.zoom, 4);
    tl::fit_to_motion(view, 1000, 1400);
    EXPECT_FLOAT_EQ(view.zoom, 2);
}

TEST(TimelineArithmetic, TransportAndPlayback)
{
    const std::vector<double> keys = {0.5, 1.0, 2.0};
    // Both searches leave out a key at the playhead itself, or repeated presses would stay stuck
    // on it. With nothing earlier the answer is 0; with nothing later it is the time passed in.
    EXPECT_EQ(tl::previous_key(keys, 1.0), 0.5);
    EXPECT_EQ(tl::previous_key(keys, 0.5), 0);
    EXPECT_EQ(tl::previous_key({}, 3), 0);
    EXPECT_EQ(tl::next_key(keys, 1.0), 2.0);
    EXPECT_EQ(tl::next_key(keys, 2.0), 2.0);
    EXPECT_EQ(tl::next_key({}, 1.5), 1.5);

    tl::TimelineView view;
    view.playhead = 3;
    // The playhead is already at the end of the three seconds, so playing starts over from 0.
    tl::toggle_play(view, 3);
    EXPECT_TRUE(view.playing);
    EXPECT_EQ(view.playhead, 0);
    view.speed = 2;
    tl::advance_playback(view, 1.0, 3); // at most a quarter second a frame
    EXPECT_DOUBLE_EQ(view.playhead, 0.5);
    view.playhead = 2.9;
    view.looping = true;
    // 0.1 s at double speed moves 2.9 to 3.1. Looping carries the 0.1 past the end over to the
    // start; without looping, below, the playhead is held at 3 and playback stops.
    tl::advance_playback(view, 0.1, 3);
    EXPECT_NEAR(view.playhead, 0.1, 1e-9);
    EXPECT_TRUE(view.playing);
    view.looping = false;
    view.playhead = 2.9;
    tl::advance_playback(view, 0.1, 3);
    EXPECT_EQ(view.playhead, 3);
    EXPECT_FALSE(view.playing);
    view.playing = true;
    view.looping = true;
    tl::advance_playback(view, 0.1, 0); // nothing moves anywhere: stops at once
    EXPECT_EQ(view.playhead, 0);
    EXPECT_FALSE(view.playing);

    view.playhead = 0.5;
    // Steps count on the frame grid: 0.5 s is frame 15, so one step gives 16/30. From 0.1 s, frame
    // 3, ten steps back would be frame -7 and stop at 0.
    tl::step_frames(view, 1, 30);
    EXPECT_DOUBLE_EQ(view.playhead, 16.0 / 30);
    view.playhead = 0.1;
    tl::step_frames(view, -10, 30);
    EXPECT_EQ(view.playhead, 0);
}

// Shares are percentages of the total weight, with negative weights counted as 0: 1, 1, 2 and -3
// add up to 4 and give 25, 25, 50 and 0.
TEST(TimelineArithmetic, SharesAndWaits)
{
    const auto variants = parse_value(R"([{"Weight":1},{"Weight":1},{"Weight":2},{"Weight":-3}])");
    const auto shares = tl::variant_shares(*variants.get_if<base::json::Array>());
    EXPECT_EQ(shares, (std::vector<double>{25, 25, 50, 0}));
    // A total of zero gives a share of 0 rather than a division by zero.
    const auto nothing = parse_value(R"([{"Weight":0}])");
    EXPECT_EQ(tl::variant_shares(*nothing.get_if<base::json::Array>()), (std::vector<double>{0}));
    const auto unweighed = parse_value(R"([{"Weight":"heavy"},{},{"Weight":null},{"Weight":-3}])");
    EXPECT_EQ(tl::variant_shares(*unweighed.get_if<base::json::Array>()),
              (std::vector<double>{100.0 / 3, 100.0 / 3, 100.0 / 3, 0}))
        << "a weight that is not a number counts 1, as a missing one does; a negative one nothing";
    // Waits go to the nearest multiple of the step: 0.3 s is 19.2 steps of 1/64, so 19/64 =
    // 0.296875. Negative waits become 0.
    EXPECT_DOUBLE_EQ(tl::snap_wait(0.3, 1.0 / 64), 0.296875);
    EXPECT_EQ(tl::snap_wait(-1, 1.0 / 64), 0);
}

// The values sit on the edges: 50 health already has the middle colour, and a tracer still shows
// at 0.07 s but is gone just after.
TEST(PlayheadOverlay, HealthTracerAndGrenadeMoments)
{
    using editor::overlay::health_colour;
    EXPECT_EQ(health_colour(51), IM_COL32(92, 214, 122, 255));
    EXPECT_EQ(health_colour(50), IM_COL32(255, 200, 61, 255));
    EXPECT_EQ(health_colour(20), IM_COL32(255, 77, 77, 255));
    EXPECT_FLOAT_EQ(editor::overlay::tracer_fade(0.035), 0.5f);
    EXPECT_FLOAT_EQ(editor::overlay::tracer_fade(0.07), 0.2f);
    EXPECT_EQ(editor::overlay::tracer_fade(0.071), 0);

    arena::ThrowKey key;
    key.t = 1;
    EXPECT_EQ(editor::overlay::pop_time(key), 1); // no path, no Det: pops where it is thrown
    // Each path point is a time followed by X, Y and Z. The pop is taken from `det` if set,
    // otherwise from the path's last time, otherwise from the throw.
    key.path = std::vector<std::array<double, 4>>{{1, 0, 0, 64}, {2, 100, 0, 64}};
    EXPECT_EQ(editor::overlay::pop_time(key), 2);
    key.det = 1.5;
    EXPECT_EQ(editor::overlay::pop_time(key), 1.5);
    // Between points the position is interpolated, so 1.5 s is halfway to X 100. After the last
    // time the grenade stays at the last point, and an empty path has no position.
    const auto half = editor::overlay::throw_position(*key.path, 1.5);
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ((*half)[0], 50);
    EXPECT_EQ(editor::overlay::throw_position(*key.path, 9), (std::array<double, 3>{100, 0, 64}));
    EXPECT_FALSE(editor::overlay::throw_position({}, 1));
}

class KeyInspector : public editor::testing::HeadlessGui {
protected:
    // One frame of the key inspector for the weapon key inside the window "t".
    void frame(TimelineBench& bench, editor::botview::Timeline& copy, tl::InspectorRequests& requests)
    {
        // ImGui needs a positive time step for each frame after the first.
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 200));
        ImGui::Begin("t");
        // Bot 0, track 9 (Weapon), key 0, on a 30 fps grid. A choice goes into `copy` and is
        // reported through `requests`, so both must live on from frame to frame.
        tl::key_inspector(bench.inputs, 0, 9, 0, copy, 30, requests);
        ImGui::End();
        ImGui::Render();
    }
};

// A weapon key may switch to any weapon of the catalogue, the second table's too (P2000 is its first row).
TEST_F(KeyInspector, AWeaponKeyOffersTheWholeCatalogue)
{
    TimelineBench bench;
    bench.open_bots(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Fps":30,
        "Weapon":[{"T":0,"V":"weapon_ak47"}]}}]})");
    const auto shown = botview::variant_timeline(bench.motions(), 0);
    ASSERT_TRUE(shown);
    editor::botview::Timeline copy = *shown;
    ASSERT_EQ(copy.weapon.size(), 1u);
    // The index depends on the catalogue's order. The name is checked next, so a reordered table
    // fails here and not as a puzzling miss in the popup.
    const editor::weapons::WeaponEntry& p2000 = editor::weapons::catalogue()[22];
    ASSERT_EQ(p2000.name, "P2000");
    tl::InspectorRequests requests;
    frame(bench, copy, requests);
    // Open the combo, then pick the row in its popup.
    ImGui::ActivateItem(ImHashStr("##tl_weapon", 0, ImHashStr("t")));
    frame(bench, copy, requests);
    frame(bench, copy, requests);
    // The list is longer than the popup: scroll its row into view first.
    ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(popup);
    ImGui::SetScrollY(popup, 21 * ImGui::GetTextLineHeightWithSpacing());
    // The new scroll position is applied when the popup is next begun, so a frame has to pass
    // before the row is activated.
    frame(bench, copy, requests);
    ImGui::ActivateItem(ImHashStr("P2000", 0, ImHashStr("##Combo_00")));
    frame(bench, copy, requests);
    frame(bench, copy, requests);
    EXPECT_EQ(copy.weapon[0].v, p2000.id);
    EXPECT_TRUE(requests.changed);
}

} // namespace

namespace {

// The list's share of each variant is how often the run draws it: over many runs each variant comes out about as
// often as its share says, and one the list shows at 0 % never does.
TEST(TimelineArithmetic, TheSharesAreTheRunsDraws)
{
    // "heavy", the missing weight, null and the list count 1 each, -3 counts 0 and 2 counts 2. The
    // total is 6: shares of about 16.7 four times, 0 once and 33.3 once.
    const auto bot = parse_value(
        R"({"Id":"b1","Variants":[{"Weight":"heavy"},{},{"Weight":null},{"Weight":-3},{"Weight":2},{"Weight":[1]}]})");
    const auto& variants = *bot.get_if<base::json::Object>()->find("Variants")->get_if<base::json::Array>();
    const std::vector<double> shares = tl::variant_shares(variants);
    std::vector<int> drawn(variants.size());
    // With this many draws a share of a third strays by about 0.33 points (one standard
    // deviation), so the tolerance of 1.5 leaves ample room. The seeds are fixed, so the outcome
    // is the same on each run.
    constexpr int runs = 20000;
    for (std::uint64_t seed = 0; seed < runs; ++seed) {
        // A fresh generator per run, seeded from the run's number and the bot's Id, so each pass
        // is the first roll of a separate run.
        sim::recipes::BotRandom random{sim::recipes::seed_for_bot(seed, "b1")};
        const auto roll = sim::recipes::roll_bot(random, bot, {0.6, 2.0}, [](bool, std::size_t) {
            return std::optional<arena::NumRange>();
        });
        // Checked before the variant is used as an index into the counts.
        ASSERT_TRUE(roll.variant_drawn);
        ++drawn[roll.variant];
    }
    for (std::size_t i = 0; i < variants.size(); ++i) {
        SCOPED_TRACE(i);
        // A share of 0 is checked exactly, because the tolerance would let a variant through that
        // is drawn now and then.
        if (shares[i] == 0)
            EXPECT_EQ(drawn[i], 0);
        else
            EXPECT_NEAR(100.0 * drawn[i] / runs, shares[i], 1.5);
    }
}

} // namespace
