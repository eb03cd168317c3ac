// A scripted run of the real editor that builds an event row on the synthetic map: a row added, its trigger, a
// filter, a condition and actions, references picked by clicks in the 3D view (one of the wrong kind), then the
// rows with their problems, the Problems list and the document as the run printed them.
#include "platform/process.h"
#include "run_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using editor::testing::lines_with;
using editor::testing::RunResult;

TEST(EventsRun, AnEventRowBuiltAndPickedInTheView)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_synthetic_map(folder);

    const fs::path shot = folder / "events.png";
    // Two bots: the first placed at (200, 150), the second at (-100, 250). The row's Bot filter and its Rush
    // action start on the first bot; clicks on the second one move both there. For the Rush, a click on the spawn
    // comes first: of the wrong kind, it changes nothing and the field keeps picking, so the next click names the
    // bot. The Door action has no door to name.
    const std::string script =
        "wait:2;template:blank;cam:0,-900,700,90,-40;tool:spawn;worldclick:-200,-100,0;tool:bot;"
        "worldclick:200,150,0;worldclick:-100,250,0;events:add;evwhen:0,BotDied;evonly:0,Bot;evif:0;"
        "evdo:0,Rush;dump;evpick:0,When.Bot;worldclick:-100,250,0;evpick:0,1;worldclick:-200,-100,0;"
        "worldclick:-100,250,0;evdo:0,Door;evwhen:4,Start;evrows;problems;dump;wait:2;shot:" +
        shot.string() + ";quit";
    RunResult run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;

    const std::vector<std::string> dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 2u) << run.err;
    // Before the picks: the filter and the action on the first bot, the condition as "+ and …" makes it.
    EXPECT_NE(dumps[0].find(R"("Events":[{"Id":"e1","When":{"Event":"BotDied","Bot":"b1"},)"
                            R"("If":[{"Value":"kills","Op":">=","Than":1}],)"
                            R"("Do":[{"Say":"Here they come"},{"Rush":"b1"}]}])"),
              std::string::npos)
        << dumps[0];
    // After them: both name the second bot; the spawn click left the Rush alone; the Door action is last.
    EXPECT_NE(dumps[1].find(R"("Events":[{"Id":"e1","When":{"Event":"BotDied","Bot":"b2"},)"
                            R"("If":[{"Value":"kills","Op":">=","Than":1}],)"
                            R"("Do":[{"Say":"Here they come"},{"Rush":"b2"},{"Door":"","State":"Open"}]}])"),
              std::string::npos)
        << dumps[1];

    EXPECT_EQ(lines_with(run.err, "event"),
              (std::vector<std::string>{"event: e1: a bot dies → say in chat +2", "event problem: e1: Error door: pick a door"}))
        << run.err;
    EXPECT_EQ(lines_with(run.err, "script: evwhen: no event row"), std::vector<std::string>{"script: evwhen: no event row 4"});
    const auto problems = lines_with(run.err, "problem: Error event_error");
    EXPECT_EQ(problems, std::vector<std::string>{"problem: Error event_error None Main: Event e1: door: pick a door (fix: None)"})
        << run.err;
    EXPECT_TRUE(fs::exists(shot));
}

} // namespace

namespace {

// The row built in the Events window fires in the run preview: "a bot dies" filtered on the second bot, with the
// kill count condition, fires when that bot is killed there and not when the other one is.
TEST(EventsRun, TheRowFiresInTheRunPreviewWhenItsBotDies)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / info->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    editor::testing::use_synthetic_map(folder);
    const std::string script =
        "wait:2;template:blank;cam:0,-900,700,90,-40;tool:spawn;worldclick:-200,-100,0;tool:bot;"
        "worldclick:200,150,0;worldclick:-100,250,0;events:add;evwhen:0,BotDied;evonly:0,Bot;evif:0;"
        "evdo:0,Rush;evpick:0,When.Bot;worldclick:-100,250,0;seed:+42;pvtime:7;kill:b1;pvtime:7.5;pvevents;"
        "kill:b2;pvtime:8;pvevents;quit";
    RunResult run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(lines_with(run.err, "script: unknown step").empty()) << run.err;
    // Nothing after the first bot's death; the row once the second one is down (its death lands on the next tick).
    EXPECT_EQ(lines_with(run.err, "preview: fired"), std::vector<std::string>{"preview: fired 7.52 e1 fires on BotDied b2"})
        << run.err;
}

} // namespace
