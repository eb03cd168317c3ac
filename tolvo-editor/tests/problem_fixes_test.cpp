// The problem buttons as the script's "fix" step presses them: each fix gives a document without its problem, and
// the "problems" step prints the list the window shows.
#include "tolvo-editor/app/problem_fixes.h"
#include "tolvo-editor/views/shared/problem_rows.h"
#include "tolvo-editor/document/tests/step_names.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/tests/box_probe.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/box_map.h"
#include "tolvo-editor/app/wire_world.h"
#include "tolvo-editor/views/world/sight_lines.h"
#include "tolvo-editor/views/world/view_state.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using editor::app::App;
using editor::test::BoxProbe;
using editor::test::SolidBox;
using editor::testing::FakeHost;
using editor::testing::make_app;

// Takes well-formed JSON: both steps are unwrapped with value() and no check, so a typing error in
// a test's arena fails here and not in the code under test. The parse result stays in a named
// local so that its root is alive while read_json_value walks it.
base::json::Value parse_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// Walks the arena one step at a time and gives the JSON text of what it reaches. A step is a
// member name in an object and a decimal index in an array, so { "Bots", "0", "Release" } is the
// first bot's release. An absent member, an index past the end and a step into a plain value all
// give "missing", which is how a case says that a fix removed something.
std::string text_at(const App& app, const std::vector<std::string_view>& path)
{
    const base::json::Value* at = &app.document.arena;
    for (std::string_view step : path) {
        if (const auto* object = at->get_if<base::json::Object>())
            at = object->find(step);
        else if (const auto* array = at->get_if<base::json::Array>())
            at = std::stoul(std::string(step)) < array->size() ? &(*array)[std::stoul(std::string(step))] : nullptr;
        else
            at = nullptr;
        // Tested inside the loop, because the next step would go through this pointer.
        if (!at)
            return "missing";
    }
    return base::json::to_text(*at).value();
}

std::shared_ptr<const BoxProbe> flat_floor()
{
    // One solid whose top is at z 0: a bot written at z 12 floats 12 units above it, and a stand
    // at z -20 lies 20 units inside it.
    return std::make_shared<BoxProbe>(std::vector<SolidBox> { { { -4000, -4000, -64 }, { 4000, 4000, 0 } } });
}

// A wall between the spawn and the bot (x 250 to 260, y -100 to 400), so the bot's swing is seen only once it goes
// on past y 800.
std::shared_ptr<const BoxProbe> walled_map()
{
    // The sight line from the spawn at the origin to a swing end at x 500 passes x 250 at half
    // that end's y. It clears the wall's edge at y 400 once the end is past y 800, which is why
    // ExtendAnUnseenSwing expects y 804.
    return std::make_shared<BoxProbe>(std::vector<SolidBox> {
        { { -4000, -4000, -64 }, { 4000, 4000, 0 } },
        { { 250, -100, 0 }, { 260, 400, 200 } },
    });
}

// The order matters: the document first, then the map, then the checks, so that the list a test
// starts from already holds the problems that need a map. A null map leaves loaded_map as make_app
// gave it.
App app_with(std::string_view arena, std::shared_ptr<const BoxProbe> map)
{
    App app = make_app();
    editor::app::replace_document(app, parse_value(arena));
    if (map) {
        app.loaded_map.map_probe = std::move(map);
        app.loaded_map.map_state = 1;
    }
    editor::validate::run_if_stale(app, std::chrono::steady_clock::now());
    return app;
}

// Gives the position of the first problem with this code, which is also the number the "fix" step
// takes. Later problems with the same code are passed over, so an arena should raise its code
// first on the object the test means.
std::optional<std::size_t> index_of(const App& app, std::string_view code)
{
    auto found = std::find_if(app.checks.problems.begin(), app.checks.problems.end(), [&](const auto& p) { return p.code == code; });
    if (found == app.checks.problems.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - app.checks.problems.begin());
}

// Splits the step at its first colon: "fix:0,1" runs "fix" with "0,1", while "problems" has no
// colon and runs with an empty argument. It returns void because ASSERT_TRUE needs that; a failed
// assertion leaves this helper but not the test that called it.
void run_step(App& app, std::string_view step, std::ostream& out)
{
    // Each step gets a host of its own, so only what is kept in app carries over from one step to
    // the next.
    FakeHost host;
    const auto colon = step.find(':');
    const auto* function = editor::debug::find_step(step.substr(0, colon));
    ASSERT_TRUE(function);
    (*function)(app, host, colon == std::string_view::npos ? "" : step.substr(colon + 1), out);
}

// A bare member without outer braces, so that arena_with can join it to others. The player stands
// at the origin; a bot at y 200 with yaw -90 therefore faces it.
constexpr std::string_view spawn = R"("Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}}]})";

std::string arena_with(std::string_view members)
{
    // The comma is written whatever follows, so members has to hold at least one member.
    return "{" + std::string(spawn) + "," + std::string(members) + "}";
}

struct FixCase {
    std::string name;
    std::string arena;
    // Read only when with_map is set; on its own it has no effect.
    bool walled = false;
    bool with_map = false;
    std::string code;         // the problem the fix is pressed on
    std::string second;       // ",o": the entry of a "Pick another" list
    std::vector<std::string_view> path; // where the fix writes
    // Compared as text, so the order of the members and the way numbers are written count.
    std::string written;
    std::string undo; // the step's name, as Undo says it
};

// Each case makes the whole round: check, press, compare, check again. The second check is needed
// because a fix could write the expected text and still leave its problem in the list.
TEST(ProblemFixes, EachFixGivesADocumentWithoutItsProblem)
{
    // Some cases also pin what a fix must leave alone: picking a zone turns z9 into z1 and keeps
    // "Delay":2, and the snaps change Z but keep X and Y. The offset case brings 40 down to its
    // OffsetMax, 12.4.
    const std::vector<FixCase> cases = {
        { "PickAnotherBot",
          arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"BotDied","Bot":"b9"}},
                                {"Id":"b2","Pos":{"X":0,"Y":0,"Z":0}}])"),
          false, false, "reference", ",1", { "Bots", "0", "Release" }, R"({"When":"BotDied","Bot":"b2"})",
          "Set release target" },
        { "PickAnotherZoneKeepsTheOtherMembers",
          arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"ZoneEntered","Zone":"z9","Delay":2}}],
                        "Zones":[{"Id":"z1","Role":"Wake"}])"),
          false, false, "reference", ",0", { "Bots", "0", "Release" }, R"({"When":"ZoneEntered","Zone":"z1","Delay":2})",
          "Set release target" },
        { "ClearTheRelease",
          arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"ZoneEntered"}}])"), false,
          false, "reference", "", { "Bots", "0", "Release" }, "missing", "Clear release" },
        { "ShrinkTheOffset",
          arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Randomness":{"Offset":40,"OffsetMax":12.4}}])"),
          false, false, "offset_in_wall", "", { "Bots", "0", "Randomness" }, R"({"Offset":12.4,"OffsetMax":12.4})",
          "Set randomness" },
        { "SnapAFloatingBotOntoTheFloor",
          arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":200,"Z":12},"Yaw":-90}])"), false, true, "placement", "",
          { "Bots", "0", "Pos" }, R"({"X":0,"Y":200,"Z":0})", "Move bot" },
        { "SnapAZeduvasStand",
          arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":200,"Z":0},"Yaw":-90}],
                        "Zeduvas":[{"Id":"l1","StandPos":{"X":30,"Y":0,"Z":-20},"TargetRecording":{}}])"),
          false, true, "placement", "", { "Zeduvas", "0", "StandPos" }, R"({"X":30,"Y":0,"Z":0})", "Move zeduva" },
        { "SnapASwingsEnd",
          arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":200,"Z":0},"Yaw":-90,
                        "Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":60,"Y":200,"Z":30}}}]}])"),
          false, true, "placement", "", { "Bots", "0", "Variants", "0", "Recipe" },
          R"({"Kind":"Wide","To":{"X":60,"Y":200,"Z":0}})", "Move swing end" },
        { "ExtendAnUnseenSwing",
          arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":500,"Y":0,"Z":0},"Yaw":180,
                        "Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":500,"Y":300,"Z":0}}}]}])"),
          true, true, "never_seen", "", { "Bots", "0", "Variants", "0", "Recipe", "To" }, R"({"X":500,"Y":804,"Z":0})",
          "Move swing end" },
    };
    for (const FixCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks that need a map add nothing without one, so a case on "placement" or
        // "never_seen" has to set with_map.
        App app = app_with(c.arena, c.with_map ? (c.walled ? walled_map() : flat_floor()) : nullptr);
        const auto index = index_of(app, c.code);
        ASSERT_TRUE(index);
        // Copied before the press, because the second check makes a new list and the index would
        // no longer point at this problem.
        const auto object = app.checks.problems[*index].object_id;
        const auto revision = app.document.revision;
        std::ostringstream out;
        // With index 0 and second ",1" this is "fix:0,1": problem 0, and entry 1 of its list,
        // counted from 0.
        run_step(app, "fix:" + std::to_string(*index) + c.second, out);
        EXPECT_EQ(text_at(app, c.path), c.written);
        // The revision has to move, as run_if_stale below goes by it to see that the list is out
        // of date.
        EXPECT_GT(app.document.revision, revision);
        EXPECT_EQ(editor::test::undo_name(app.document), c.undo);
        editor::validate::run_if_stale(app, std::chrono::steady_clock::now());
        // Code and object are matched together, so the same code on another object doesn't fail
        // the case.
        EXPECT_FALSE(std::any_of(app.checks.problems.begin(), app.checks.problems.end(), [&](const auto& p) {
            return p.code == c.code && p.object_id == object;
        }));
    }
}

// The first half goes through the script's step, the second calls apply_fix with actions made by
// hand. The state of app carries on from one block to the next, so their order counts.
TEST(ProblemFixes, FixesThatChangeTheEditorRatherThanTheDocument)
{
    App app = app_with("{}", nullptr);
    std::ostringstream out;
    const auto revision = app.document.revision;
    run_step(app, "fix:" + std::to_string(*index_of(app, "no_spawn")), out);
    EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Spawn));
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Click the floor where the player starts.");
    EXPECT_EQ(app.document.revision, revision);

    // A problem without a fix, a number past the list and a word do nothing.
    for (std::string_view step : { "fix:1", "fix:99", "fix:x" }) {
        SCOPED_TRACE(step);
        // Cleared before each step, so that the toast of "Place it" isn't taken for one this step
        // has shown.
        app.toast.reset();
        run_step(app, step, out);
        EXPECT_FALSE(app.toast);
        EXPECT_EQ(app.document.revision, revision);
    }

    using editor::validate::problem_entry;
    using editor::validate::ProblemSeverity;
    // apply_fix takes the problem and the action apart, so this one issue on b1 serves for several
    // actions below, whatever its code says.
    auto issue = problem_entry(ProblemSeverity::Warning, "timing", "b1", "x");
    // Names the variant the preview has to choose. It is the bot's second, so falling back on the
    // first would be noticed.
    issue.key_id = "v2";
    editor::app::replace_document(app, parse_value(R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v2"}]}]})"));
    // A time before the start is brought up to 0, and the preview opens paused there.
    editor::problems::apply_fix(app, issue, editor::validate::PreviewAt { -3 });
    EXPECT_TRUE(app.run_preview.preview_open);
    EXPECT_FALSE(app.run_preview.preview_playing);
    EXPECT_EQ(app.run_preview.preview_seconds, 0);
    EXPECT_EQ(app.bot_view.chosen_variants["b1"], "v2");
    EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::Bot);

    editor::problems::apply_fix(app, issue, editor::validate::PickWakeBots { "z1" });
    EXPECT_EQ(app.pointer.picking_wake_bots, "z1");

    // A move of a bot to a point a hair below zero writes 0.
    editor::problems::apply_fix(app, issue, editor::validate::MoveTo { 0, -0.0004f, 5, 6, "Snap out" });
    // The bot had no Pos until now, so the whole point is written. As the comparison is of text,
    // it also tells 0 from -0.
    EXPECT_EQ(text_at(app, { "Bots", "0", "Pos" }), R"({"X":0,"Y":5,"Z":6})");

    // A bot without a release gets the new release naming the picked bot.
    editor::problems::apply_fix(app, issue, editor::validate::SetReleaseTarget { "b7" });
    EXPECT_EQ(text_at(app, { "Bots", "0", "Release" }), R"({"When":"BotDied","Bot":"b7"})");

    // An object that is gone ends the fix without a change.
    const auto before = app.document.revision;
    auto gone = problem_entry(ProblemSeverity::Error, "reference", "b404", "x");
    editor::problems::apply_fix(app, gone, editor::validate::RemoveRelease {});
    EXPECT_EQ(app.document.revision, before);
}

// The fixes that show an object bring the camera onto it, as Fly to the selection does: 220 units behind it
// along its yaw, 124 above it.
TEST(ProblemFixes, FixesThatShowAnObjectBringTheCameraOntoIt)
{
    using editor::validate::problem_entry;
    using editor::validate::ProblemSeverity;
    struct Case {
        const char* name;
        editor::validate::ProblemAction fix;
    };
    const Case cases[] = {
        {"show which", editor::validate::SelectFirst {{{"b1", "Bot 1"}}}},
        {"record in game", editor::validate::RecordInGame {}},
        {"show where", editor::validate::PreviewAt {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app = app_with(R"({"Bots":[{"Id":"b1","Pos":{"X":500,"Y":300,"Z":40},"Yaw":0}]})", nullptr);
        // Far from the bot, so that the eye reaches the expected point only if the fix moves it.
        app.camera.eye = {-9000, -9000, 9000};
        auto issue = problem_entry(ProblemSeverity::Warning, "timing", "b1", "x");
        editor::problems::apply_fix(app, issue, c.fix);
        EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::Bot);
        // Yaw 0 points along x, so behind the bot is 500 - 220 = 280 with y still 300, and the
        // height is 40 + 124 = 164.
        EXPECT_FLOAT_EQ(app.camera.eye.x, 280);
        EXPECT_FLOAT_EQ(app.camera.eye.y, 300);
        EXPECT_FLOAT_EQ(app.camera.eye.z, 164);
    }
}

// Compares the whole output, so wording, order and the number of lines all count. The zone's line
// is an Info and comes last, although Zones stands first in the arena.
TEST(ProblemFixes, ProblemsStepPrintsTheListErrorsFirst)
{
    App app = app_with(R"({"Zones":[{"Id":"z1","Role":"Wake"}],"Zeduvas":[{"Id":"l1"}]})", nullptr);
    std::ostringstream out;
    run_step(app, "problems", out);
    EXPECT_TRUE(app.checks.problems_open);
    EXPECT_EQ(out.str(),
              "problem: Error no_spawn None Main: The arena has no player spawn. (fix: Some(\"Place it\"))\n"
              "problem: Error unwinnable None Main: The arena can't be won: it has no bots to kill. (fix: None)\n"
              "problem: Error unrecorded Some(\"l1\") Main: Zeduva 1 isn't recorded yet: record it in game. (fix: "
              "Some(\"Record in game\"))\n"
              "problem: Info wakes_nobody Some(\"z1\") Main: Wake-up zone 1 wakes no bot up yet. (fix: Some(\"Pick "
              "bots\"))\n");
}

// With the selected bot's sight lines worked out over a map, the list ends in the line of when the player first sees
// that bot along its motion: never, for the bot behind the wall.
TEST(ProblemFixes, ProblemsStepEndsInTheSelectedBotsExposure)
{
    struct Case {
        const char* name;
        std::size_t bot;
        const char* line;
    };
    const Case cases[] = {
        {"behind the wall", 0, "exposure: bot 0 · 1 samples · first seen None s\n"},
        {"in the open", 1, "exposure: bot 1 · 1 samples · first seen Some(0.0) s\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wall across x = 100 between the spawn and the first bot; the second stands in the spawn's sight.
        App app = app_with(R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":300,"Y":0,"Z":0}}]},
            "Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"b2","Pos":{"X":300,"Y":300,"Z":0}}]})", nullptr);
        // The box spans y -50 to 50 and reaches up to z 200, so it cuts the line along y 0 from
        // the spawn at x 300 to the first bot at x 0. The second bot shares the spawn's x, and the
        // line to it stays clear of the box.
        std::vector<sim::bvh::Triangle> triangles;
        editor::testing::add_box(triangles, {90, -50, 0}, {110, 50, 200});
        auto bvh = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(std::move(triangles)));
        app.view_state->map = editor::MapHierarchies {bvh, bvh};
        // Selecting comes first, because the sight cache is worked out for the selected bot, and
        // the "problems" step then reads what the cache holds.
        editor::select(app.document, c.bot, editor::ObjectKind::Bot);
        editor::view::update_sight_cache(editor::app::WorldWire(app).in(), std::chrono::steady_clock::now());
        std::ostringstream out;
        run_step(app, "problems", out);
        const std::string text = out.str();
        // Guards the substr below: sizes are unsigned, so with a shorter text the start would wrap
        // round to a huge position and substr would throw.
        ASSERT_GE(text.size(), std::string_view(c.line).size()) << text;
        EXPECT_EQ(text.substr(text.size() - std::string_view(c.line).size()), c.line) << text;
        // The first and the last place found are the same only if the line isn't repeated.
        EXPECT_EQ(text.find("exposure: "), text.rfind("exposure: ")) << "one exposure line";
    }
}

// The in-game check belongs to the problem whatever the server can do; it is taken out of the row
// when the row is shown.
TEST(ProblemFixes, CheckInGameIsShownOnlyWhenTheServerCanCheckThrows)
{
    App app = app_with(R"({"Zeduvas":[{"Id":"l1"}]})", nullptr);
    const auto index = *index_of(app, "unrecorded");
    EXPECT_EQ(app.checks.problems[index].more_actions.size(), 1u);
    // The window shows each row as the server allows: without the in-game check until it can check throws.
    EXPECT_FALSE(editor::problems::throw_checks_offered(app));
    EXPECT_TRUE(editor::problems::without_throw_checks(app.checks.problems[index]).more_actions.empty());
    // The server lists what it can do by name, and "throws" is the name that turns the offer on.
    app.game_link.server_capabilities = std::vector<std::string> { "throws" };
    EXPECT_TRUE(editor::problems::throw_checks_offered(app));
}

// The time is handed to run_if_stale, so the test steps through a drag's quarter of a second
// without waiting.
TEST(Validation, RunsWhenTheRevisionOrMapMovesAndFollowsADragFourTimesASecond)
{
    App app = app_with("{}", nullptr);
    // The time of the check app_with made. Later times count from it: 200 ms is inside the 250 ms
    // a drag waits between checks, 300 ms is past it.
    const auto start = *app.checks.validated_at;
    ASSERT_TRUE(index_of(app, "no_spawn"));
    // A drag's edit: the document written and marked changed, as each frame of the drag does.
    app.pointer.busy = true;
    app.document.arena = parse_value(arena_with(R"("Bots":[{"Pos":{"X":0,"Y":0,"Z":0}}])"));
    editor::mark_changed(app.document);
    editor::validate::run_if_stale(app, start + std::chrono::milliseconds(200));
    EXPECT_TRUE(index_of(app, "no_spawn")); // still the list of before the drag's change
    editor::validate::run_if_stale(app, start + std::chrono::milliseconds(300));
    EXPECT_FALSE(index_of(app, "no_spawn"));

    // Loading a map without changing the arena brings in the checks that need it.
    app.pointer.busy = false;
    editor::app::replace_document(app, parse_value(arena_with(R"("Bots":[{"Pos":{"X":0,"Y":200,"Z":40},"Yaw":-90}])")));
    // Checks at once, without asking whether the list is stale, which gives a list made without a
    // map for the next step to differ from.
    editor::validate::run(app);
    EXPECT_FALSE(index_of(app, "placement"));
    app.loaded_map.map_probe = flat_floor();
    // Only the map moves here while the revision stays, so a new list can come from nothing else.
    // With the pointer no longer busy, the drag's wait doesn't apply.
    app.loaded_map.map_state = 7;
    editor::validate::run_if_stale(app, start + std::chrono::milliseconds(310));
    EXPECT_TRUE(index_of(app, "placement"));
}

// An arena opened with a bot far past any map, a key no run reaches, or more keys than a variant holds lists why.
TEST(Validation, AnArenaPastWhatARunReachesListsWhy)
{
    std::string keys;
    // Makes 4097 keys, one more than a variant holds; the comma goes before every key but the
    // first.
    for (int i = 0; i < 4097; ++i)
        keys += std::string(i ? "," : "") + R"({"T":1})";
    App app = app_with(arena_with(R"("Bots":[{"Id":"b1","Pos":{"X":1e30,"Y":0,"Z":0}},
        {"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Timed":true,"Yaw":[{"T":1e12,"V":10}]}},
            {"Id":"v2","Timeline":{"Fire":[)" + keys + "]}}]}]"),
                       nullptr);
    std::vector<std::string> reach;
    for (const auto& problem : app.checks.problems)
        if (problem.code == "reach")
            reach.push_back(problem.message);
    // Compares whole lists, so a repeated message, a further one or another order fails as well.
    EXPECT_EQ(reach, (std::vector<std::string> {
                         "bot b1: Pos is outside any map (a position stays within ±16384 u).",
                         "bot b2 variant v1: a key lies past the 300 s a run lasts.",
                         "bot b2 variant v2: 4097 keys is more than a variant holds (4096).",
                     }));
}

// Every family is sorted into one list: a solution's error comes before the arena's warnings, errors first.
TEST(Validation, ASolutionsErrorIsListedBeforeEveryWarning)
{
    // A solution of 0 seconds raises the error, and the second spawn raises the warning it is
    // compared with.
    App app = app_with(R"({"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"s2","Pos":{"X":50,"Y":0,"Z":0}}]},
        "Bots":[{"Id":"b1","Pos":{"X":0,"Y":300,"Z":0}}],"Solutions":[{"Id":"x1","Seconds":0,"Spawn":"s1"}]})",
                       nullptr);
    const auto error = index_of(app, "solution_error");
    const auto warning = index_of(app, "spawns_unused");
    ASSERT_TRUE(error);
    ASSERT_TRUE(warning);
    EXPECT_LT(*error, *warning);
    // An error has the highest level, so no entry may stand above the one before it. The two
    // assertions above make sure that there is at least one pair to compare.
    for (std::size_t i = 1; i < app.checks.problems.size(); ++i)
        EXPECT_GE(app.checks.problems[i - 1].level, app.checks.problems[i].level) << app.checks.problems[i].code;
}

} // namespace
