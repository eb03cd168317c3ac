// The script's steps that act on the open arena, its selection and the tool: each line's echo and what it changes.
#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/choosers.h"
#include "tolvo-editor/app/hint_actions.h"
#include "tolvo-editor/app/modal.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/script.h"
#include "tolvo-editor/services/play/game.h"
#include "tolvo-editor/document/tools.h"

#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using editor::ObjectKind;
using editor::app::App;
using editor::testing::FakeHost;
using editor::testing::make_app;

base::json::Value parse_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

std::string text_of(const base::json::Value& value) { return base::json::to_text(value).value(); }

// An arena of the peek-duels template with two bots (layouts 0 and 2, the first with two variants), a zone, a
// point, a path, a wall and two zeduvas.
constexpr std::string_view arena_text = R"({"Id":"a1","Name":"arena 1","Template":"peek-duels",
    "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
    "Bots":[{"Id":"b1","Pos":{"X":1,"Y":2,"Z":3},"Yaw":0,"Variants":[{"Id":"v1"},{"Id":"v2"}]},
            {"Id":"b2","Pos":{"X":4,"Y":5,"Z":6},"Yaw":0,"Layout":2}],
    "Zeduvas":[{"Id":"z1","Grenade":"smoke","Flight":[1,2],"Target":{"X":0,"Y":0,"Z":0}},{"Id":"z2","Flight":null}],
    "Zones":[{"Id":"zo1","Shape":"Box"}],"Walls":[{"Id":"w1"}],"Points":[{"Id":"p1"}],"Paths":[{"Id":"pa1"}]})";

struct Selected {
    ObjectKind kind = ObjectKind::None;
    std::size_t index = 0;
};

struct Case {
    std::string name;
    std::string step;
    Selected before; // the selection the step starts from
    std::string echo; // what the step prints
    std::function<void(const App& app, std::uint64_t revision_before)> check;
};

// Only the members that a step changes are looked at; a step that must change nothing else says so itself.
const base::json::Value& member(const App& app, std::string_view path)
{
    static const base::json::Value missing;
    const base::json::Value* at = &app.document.arena;
    while (!path.empty()) {
        const auto dot = path.find('.');
        const std::string_view step = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (const auto* object = at->get_if<base::json::Object>()) {
            at = object->find(step);
        } else if (const auto* array = at->get_if<base::json::Array>()) {
            const std::size_t index = std::stoul(std::string(step));
            at = index < array->size() ? &(*array)[index] : nullptr;
        } else {
            at = nullptr;
        }
        if (!at)
            return missing;
    }
    return *at;
}

void selected(const App& app, ObjectKind kind, std::size_t index)
{
    EXPECT_EQ(app.document.selection.kind, kind);
    if (kind != ObjectKind::None) {
        EXPECT_EQ(app.document.selection.index, index);
    }
}

void unchanged(const App& app, std::uint64_t revision_before)
{
    EXPECT_EQ(app.document.revision, revision_before);
    EXPECT_EQ(text_of(app.document.arena), text_of(parse_value(arena_text)));
}

const Case cases[] = {
    {"SelPicksAKindFromTheScriptsTable", "sel:1,1", {}, "script: sel:1,1\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Bot, 1); }},
    {"SelTwoIsAZone", "sel:2,0", {}, "script: sel:2,0\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Zone, 0); }},
    {"SelThreeIsAPoint", "sel:3,0", {}, "script: sel:3,0\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Point, 0); }},
    {"SelFourIsAPath", "sel:4,0", {}, "script: sel:4,0\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Path, 0); }},
    {"SelFiveIsAWall", "sel:5,0", {}, "script: sel:5,0\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Wall, 0); }},
    {"SelZeroIsThePlayerSpawn", "sel:0,0", {ObjectKind::Bot, 1}, "script: sel:0,0\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Spawn, 0); }},
    {"SelSkipsPiecesThatAreNoCounts", "sel: x ,1, 1.5,0", {}, "script: sel: x ,1, 1.5,0\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Bot, 0); }},
    {"SelWithOneNumberNamesNothing", "sel:1", {ObjectKind::Bot, 1}, "script: sel:1\nscript: sel:1 names nothing\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Bot, 1); }},
    {"SelPastTheLastObjectNamesNothing", "sel:1,2", {}, "script: sel:1,2\nscript: sel:1,2 names nothing\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::None, 0); }},
    {"SelKindSixNamesNothing", "sel:6,0", {}, "script: sel:6,0\nscript: sel:6,0 names nothing\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::None, 0); }},
    {"KeyEscSelectsNothing", "key:esc", {ObjectKind::Bot, 0}, "script: key:esc\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::None, 0); }},
    {"KeyInUpperCaseIsNoKey", "key:ESC", {ObjectKind::Bot, 0}, "script: key:ESC\nscript: unknown step key\n",
     [](const App& app, std::uint64_t) { selected(app, ObjectKind::Bot, 0); }},
    {"ExtChoosesATemplateToolWithoutOpeningTheFurtherTools", "ext:Zone", {}, "script: ext:Zone\n",
     [](const App& app, std::uint64_t) {
         EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Zone));
         EXPECT_FALSE(app.windows.more_tools_open);
     }},
    {"ExtOpensTheFurtherToolsForAToolTheTemplateLacks", "ext:Smoke", {}, "script: ext:Smoke\n",
     [](const App& app, std::uint64_t) {
         EXPECT_EQ(app.tool, editor::Tool(editor::PlaceTool{"Smoke"}));
         EXPECT_TRUE(app.windows.more_tools_open);
     }},
    {"ExtCheckpointIsTheZoneTool", "ext:Checkpoint", {}, "script: ext:Checkpoint\n",
     [](const App& app, std::uint64_t) { EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Zone)); }},
    {"ExtNamesAreCaseSensitive", "ext:smoke", {}, "script: ext:smoke\n",
     [](const App& app, std::uint64_t) {
         EXPECT_EQ(app.tool, editor::Tool(editor::BasicTool::Select));
         EXPECT_FALSE(app.windows.more_tools_open);
     }},
    {"NameRenamesWithoutCommitting", "name:Mid: duels", {}, "script: name:Mid: duels\n",
     [](const App& app, std::uint64_t revision) {
         EXPECT_EQ(text_of(member(app, "Name")), R"("Mid: duels")");
         // No undo step, but a change all the same: the save, which reads the arena once a revision, sees it.
         EXPECT_EQ(app.document.revision, revision + 1);
         EXPECT_EQ(app.document.recorded_revision, app.document.revision);
     }},
    {"BotsetSetsAMemberAndCommits", "botset:1,Name,Rusher", {}, "script: botset:1,Name,Rusher\n",
     [](const App& app, std::uint64_t revision) {
         // A new member takes its place in a bot's member order: after the Id, before the position.
         EXPECT_EQ(text_of(member(app, "Bots.1")),
                   R"({"Id":"b2","Name":"Rusher","Pos":{"X":4,"Y":5,"Z":6},"Yaw":0,"Layout":2})");
         EXPECT_EQ(app.document.revision, revision + 1);
     }},
    {"BotsetKeepsCommasOfTheText", "botset:0,Note,a, b", {}, "script: botset:0,Note,a, b\n",
     [](const App& app, std::uint64_t) { EXPECT_EQ(text_of(member(app, "Bots.0.Note")), R"("a, b")"); }},
    {"BotsetWithTwoPiecesChangesAndCommitsNothing", "botset:0,Name", {}, "script: botset:0,Name\n", unchanged},
    {"BotsetNeedsAWholeNumber", "botset:x,Name,a", {}, "script: botset:x,Name,a\n", unchanged},
    {"BotsetOfAMissingBotChangesNothing", "botset:5,Name,a", {}, "script: botset:5,Name,a\n",
     [](const App& app, std::uint64_t) { EXPECT_EQ(text_of(app.document.arena), text_of(parse_value(arena_text))); }},
    {"NoflightsRemovesEveryFlightAndCommits", "noflights", {}, "script: noflights\n",
     [](const App& app, std::uint64_t revision) {
         EXPECT_EQ(text_of(member(app, "Zeduvas")),
                   R"([{"Id":"z1","Grenade":"smoke","Target":{"X":0,"Y":0,"Z":0}},{"Id":"z2"}])");
         EXPECT_EQ(app.document.revision, revision + 1);
     }},
    {"LayoutKeepsABotOfThatLayout", "layout:2", {ObjectKind::Bot, 1}, "script: layout:2\n",
     [](const App& app, std::uint64_t) {
         EXPECT_EQ(app.document.layout, 2);
         selected(app, ObjectKind::Bot, 1);
     }},
    {"LayoutLetsGoOfABotOfAnother", "layout:1", {ObjectKind::Bot, 1}, "script: layout:1\n",
     [](const App& app, std::uint64_t) {
         EXPECT_EQ(app.document.layout, 1);
         selected(app, ObjectKind::None, 0);
     }},
    {"LayoutTakesNegativeNumbers", "layout:-3", {ObjectKind::Zone, 0}, "script: layout:-3\n",
     [](const App& app, std::uint64_t) {
         EXPECT_EQ(app.document.layout, -3);
         selected(app, ObjectKind::Zone, 0); // only a bot is let go
     }},
    {"LayoutOfNoNumberIsZero", "layout:two", {ObjectKind::Bot, 0}, "script: layout:two\n",
     [](const App& app, std::uint64_t) {
         EXPECT_EQ(app.document.layout, 0);
         selected(app, ObjectKind::Bot, 0); // a bot without a layout is in layout 0
     }},
    // An Alt+click's point ends at its first infinite or undefined number: what came before it is all there is.
    {"AltclickEndsItsPointAtAnUndefinedNumber", "altclick:nan,0.5", {ObjectKind::Bot, 0},
     "script: altclick:nan,0.5\nscript: altclick needs x,y (fractions of the viewport)\n", unchanged},
    {"AltclickEndsItsPointAtAnInfiniteNumber", "altclick:0.5,-inf,0.5", {ObjectKind::Bot, 0},
     "script: altclick:0.5,-inf,0.5\nscript: altclick needs x,y (fractions of the viewport)\n", unchanged},
    {"VariantShowsAVariantOfTheSelectedBot", "variant:1", {ObjectKind::Bot, 0}, "script: variant:1\n",
     [](const App& app, std::uint64_t) {
         EXPECT_EQ(app.bot_view.chosen_variants, (std::map<std::string, std::string>{{"b1", "v2"}}));
     }},
    {"VariantWantsABotSelected", "variant:1", {ObjectKind::Zone, 0}, "script: variant:1\n",
     [](const App& app, std::uint64_t) { EXPECT_TRUE(app.bot_view.chosen_variants.empty()); }},
    {"VariantWantsAWholeNumber", "variant:one", {ObjectKind::Bot, 0}, "script: variant:one\n",
     [](const App& app, std::uint64_t) { EXPECT_TRUE(app.bot_view.chosen_variants.empty()); }},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ScriptSteps : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptSteps, EchoAndEffect)
{
    const Case& c = GetParam();
    App app = make_app({{"TOLVO_EDITOR_SCRIPT", c.step}});
    editor::app::replace_document(app, parse_value(arena_text));
    editor::select(app.document, c.before.index, c.before.kind);
    const std::uint64_t revision = app.document.revision;
    FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(out.str(), c.echo);
    c.check(app, revision);
}

INSTANTIATE_TEST_SUITE_P(Arena, ScriptSteps, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Runs every step of the app's script, one a frame.
std::string run_all(App& app)
{
    FakeHost host;
    std::ostringstream out;
    for (int frame = 0; frame < 100 && app.scripted.script; ++frame)
        editor::debug::run_script(app, host, out);
    return out.str();
}

TEST(ScriptSteps, TemplateOpensANewArenaOnTheMap)
{
    App app = make_app({{"TOLVO_EDITOR_SCRIPT", "template:peek-duels;template:no-such-template"},
                        {"TOLVO_EDITOR_MAP", "de_nuke"}});
    editor::select(app.document, 0, ObjectKind::Spawn);
    FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(text_of(member(app, "Name")), R"("Peek duels test")");
    EXPECT_EQ(text_of(member(app, "Template")), R"("peek-duels")");
    EXPECT_EQ(text_of(member(app, "Map")), R"("de_nuke")");
    EXPECT_EQ(app.document.selection.kind, ObjectKind::None);
    ASSERT_EQ(app.outline.new_arena_ids.size(), 1u);
    EXPECT_EQ(text_of(member(app, "Id")), "\"" + app.outline.new_arena_ids[0] + "\"");

    // A name that is no template makes a blank arena; its id is another.
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(out.str(), "script: template:peek-duels\nscript: template:no-such-template\n");
    EXPECT_EQ(text_of(member(app, "Name")), R"("Blank test")");
    EXPECT_EQ(text_of(member(app, "Template")), R"("blank")");
    ASSERT_EQ(app.outline.new_arena_ids.size(), 2u);
    EXPECT_NE(app.outline.new_arena_ids[0], app.outline.new_arena_ids[1]);
    EXPECT_EQ(text_of(member(app, "Id")), "\"" + app.outline.new_arena_ids[1] + "\"");

    // The new arena starts its own history: there is nothing to undo.
    editor::app::undo(app);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Nothing to undo.");
}

TEST(ScriptSteps, UndoAndRedoStepThroughCommittedEdits)
{
    App app = make_app({{"TOLVO_EDITOR_SCRIPT", "botset:0,Name,One;botset:0,Name,Two;undo;undo;redo;redo;redo"}});
    editor::app::replace_document(app, parse_value(arena_text));
    FakeHost host;
    std::ostringstream out;
    std::vector<std::string> names;
    for (int step = 0; step < 7; ++step) {
        editor::debug::run_script(app, host, out);
        // The per-frame update records what a step committed once the frame is over.
        editor::commit_edits(app.document);
        names.push_back(text_of(member(app, "Bots.0.Name")));
    }
    EXPECT_EQ(names, (std::vector<std::string>{R"("One")", R"("Two")", R"("One")", "null", R"("One")", R"("Two")",
                                               R"("Two")"}));
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Nothing to redo.");
    EXPECT_EQ(run_all(app), "");
    EXPECT_NE(out.str().find("script: undo\nscript: undo\nscript: redo\n"), std::string::npos);
}

} // namespace

namespace {

// step:<title> runs the button of the guide's step of that title; a title the guide does not have does nothing and
// prints nothing, as every step that needs an object does without one. The guide is the arena's template's, named by
// its Template or, without one, by its tags.
TEST(ScriptSteps, StepRunsTheGuidesButton)
{
    for (const char* arena : {R"({"Id":"a1","Template":"peek-duels","Player":{"Spawns":[]}})",
                              R"({"Id":"a1","Tags":["aim","peek"],"Player":{"Spawns":[]}})"}) {
        SCOPED_TRACE(arena);
        App app = make_app({{"TOLVO_EDITOR_SCRIPT", "step:Place the player spawn;step:Fly to the moon"}});
        editor::app::replace_document(app, parse_value(arena));
        const std::string out = run_all(app);
        EXPECT_EQ(app.tool, *editor::tools::parse_tool("Spawn"));
        EXPECT_EQ(out, "script: step:Place the player spawn\nscript: step:Fly to the moon\n");
    }
}

// The guide's buttons that open something: the Record panel, the demo chooser (typed where the desktop has none),
// the run preview (which ticks its step for this arena only) and the New arena dialog.
TEST(ScriptSteps, StepButtonsOpenWhatTheyName)
{
    using editor::DockTab;
    const auto shown_tab = [](const App& app, DockTab tab) {
        for (const editor::Group& group : app.settings.dock.groups)
            if (!group.tabs.empty() && group.tabs[group.active] == tab)
                return true;
        return false;
    };
    {
        App app = make_app({{"TOLVO_EDITOR_SCRIPT", "step:Record a zeduva"}});
        editor::app::replace_document(app, parse_value(R"({"Id":"a1","Template":"zeduvas","Player":{"Spawns":[]}})"));
        ASSERT_FALSE(shown_tab(app, DockTab::Record));
        run_all(app);
        EXPECT_TRUE(shown_tab(app, DockTab::Record));
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, "Record it in game: the Record panel.");
    }
    {
        App app = make_app({{"TOLVO_EDITOR_SCRIPT", "step:Import a demo round"}});
        app.choosers.chooser_missing = "no chooser here";
        editor::app::replace_document(app, parse_value(R"({"Id":"a1","Template":"execute-vs-you"})"));
        run_all(app);
        ASSERT_TRUE(app.modal);
        const auto* typed = std::get_if<editor::app::TypedPathModal>(&*app.modal);
        ASSERT_TRUE(typed);
        EXPECT_EQ(typed->purpose, editor::app::ChoiceFor::demo);
    }
    {
        App app = make_app({{"TOLVO_EDITOR_SCRIPT", "step:Watch it from the player's eyes"}});
        editor::app::replace_document(app, parse_value(R"({"Id":"a1","Template":"peek-duels","Player":{"Spawns":[]}})"));
        app.run_preview.preview_seconds = 7;
        run_all(app);
        EXPECT_TRUE(app.run_preview.preview_open);
        EXPECT_TRUE(app.run_preview.preview_playing);
        EXPECT_EQ(app.run_preview.preview_seconds, 0);
        EXPECT_TRUE(editor::guide::is_ticked(app.checks.guide_ticks, "a1", "preview"));
        EXPECT_FALSE(editor::guide::is_ticked(app.checks.guide_ticks, "a2", "preview"));
    }
    {
        App app = make_app();
        editor::app::replace_document(app, parse_value(R"({"Id":"a1","Template":"zeduvas"})"));
        editor::guide::run_hint_action(app, "zeduva", editor::guide::NewArena {});
        ASSERT_TRUE(app.modal);
        EXPECT_TRUE(std::holds_alternative<editor::app::NewArenaModal>(*app.modal));
    }
}

// frames:<n> holds the script for the frame before it and n frames after, then prints their times; a count past the
// limit times as many frames as the limit allows.
TEST(ScriptSteps, FramesTimesTheFrameBeforeAndTheCountAfterItThenGoesOn)
{
    const struct {
        std::string argument;
        std::uint32_t timed;
    } cases[] = {{"3", 3}, {"", 30}, {"0", 1}, {"99999999999", editor::debug::most_timed_frames}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        App app = make_app({{"TOLVO_EDITOR_SCRIPT", "wait:0;frames:" + c.argument + ";info"}});
        FakeHost host;
        std::ostringstream out;
        editor::debug::run_script(app, host, out); // wait
        editor::debug::run_script(app, host, out); // frames
        ASSERT_TRUE(app.scripted.script->timing);
        // The frame before is timed as the step is taken; the frames after are left.
        // The frame before is timed as the step is taken; the frames after are left.
        EXPECT_EQ(app.scripted.script->timing->left, c.timed);
        for (std::uint32_t frame = 1; frame < c.timed; ++frame)
            editor::debug::run_script(app, host, out);
        EXPECT_EQ(out.str().find("frames: "), std::string::npos);
        editor::debug::run_script(app, host, out);
        const std::string printed = out.str();
        EXPECT_NE(printed.find("frames: " + std::to_string(c.timed) + " first="), std::string::npos) << printed;
        // Without a GPU a frame waits for nothing: its own work is all its time.
        const auto line = printed.find("frames: ");
        int frames = 0;
        int held = 0;
        double first = 0, median = 0, most = 0, held_most = 0, work_first = 0, work_median = 0, work_most = 0,
               held_work = 0;
        ASSERT_EQ(std::sscanf(printed.c_str() + line,
                              "frames: %d first=%lf median=%lf max=%lf held=%d held_max=%lf work_first=%lf "
                              "work_median=%lf work_max=%lf held_work_max=%lf",
                              &frames, &first, &median, &most, &held, &held_most, &work_first, &work_median,
                              &work_most, &held_work),
                  10)
            << printed;
        EXPECT_EQ(work_first, first);
        EXPECT_EQ(work_median, median);
        EXPECT_EQ(work_most, most);
        EXPECT_FALSE(app.scripted.script->timing);
        editor::debug::run_script(app, host, out);
        EXPECT_NE(out.str().find("script: info"), std::string::npos);
    }
}

// The first figure is the one frame before the step, not that frame and the one that took the step: a slow frame
// before and a slower one taking the step show as the first and the most.
TEST(ScriptSteps, FramesTimesTheFrameBeforeApartFromTheOneThatTookTheStep)
{
    using namespace std::chrono_literals;
    App app = make_app({{"TOLVO_EDITOR_SCRIPT", "wait:0;frames:2;info"}});
    FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out); // wait
    std::this_thread::sleep_for(60ms);
    editor::debug::run_script(app, host, out); // frames
    std::this_thread::sleep_for(150ms);
    for (int frame = 0; frame < 4 && out.str().find("frames: ") == std::string::npos; ++frame)
        editor::debug::run_script(app, host, out);
    const std::string printed = out.str();
    const auto line = printed.find("frames: ");
    ASSERT_NE(line, std::string::npos) << printed;
    int frames = 0;
    double first = 0, median = 0, most = 0;
    ASSERT_EQ(std::sscanf(printed.c_str() + line, "frames: %d first=%lf median=%lf max=%lf", &frames, &first, &median,
                          &most),
              4)
        << printed;
    EXPECT_GE(first, 60);
    EXPECT_LT(first, 150) << "the first figure holds the frame that took the step";
    EXPECT_GE(most, 150);
}

// What the frames step waited for (a map loading here, an arena's compiles in the benchmarks) is timed whole: from
// the frame that took the step before to the one that takes it, however many frames that held. A step taken without
// waiting says 0.
TEST(ScriptSteps, FramesTimesTheWholeWaitBeforeIt)
{
    using namespace std::chrono_literals;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by a map loading" : "taken at once");
        App app = make_app({{"TOLVO_EDITOR_SCRIPT", "info;frames:1"}});
        FakeHost host;
        std::ostringstream out;
        editor::debug::run_script(app, host, out); // info
        if (held) {
            app.loaded_map.map_status = editor::services::MapLoading{"Opening the game files", 0};
            for (int frame = 0; frame < 3; ++frame) {
                std::this_thread::sleep_for(40ms);
                editor::debug::run_script(app, host, out);
            }
            app.loaded_map.map_status = editor::services::MapNoModel{};
        }
        editor::debug::run_script(app, host, out); // frames
        for (int frame = 0; frame < 4 && out.str().find("frames: ") == std::string::npos; ++frame)
            editor::debug::run_script(app, host, out);
        const std::string printed = out.str();
        const auto line = printed.find("frames: ");
        ASSERT_NE(line, std::string::npos) << printed;
        const auto at = printed.find(" held_ms=", line);
        ASSERT_NE(at, std::string::npos) << printed;
        const double waited = std::strtod(printed.c_str() + at + 9, nullptr);
        // Without a GPU the frames waited for nothing on it: the wait less the GPU's is the whole wait.
        const auto work_at = printed.find(" held_work_ms=", line);
        ASSERT_NE(work_at, std::string::npos) << printed;
        EXPECT_EQ(std::strtod(printed.c_str() + work_at + 14, nullptr), waited) << printed;
        int frames = 0, held_frames = 0;
        ASSERT_EQ(std::sscanf(printed.c_str() + line, "frames: %d first=%*f median=%*f max=%*f held=%d", &frames,
                              &held_frames),
                  2)
            << printed;
        if (held) {
            EXPECT_EQ(held_frames, 3);
            EXPECT_GE(waited, 120) << "the three held frames";
        } else {
            EXPECT_EQ(held_frames, 0);
            EXPECT_EQ(waited, 0);
        }
    }
}

} // namespace

namespace {

// While the script waits for a map to load, "quit" waits with it and "quit:now" closes the window at once, as the
// window's close button may at any moment.
TEST(ScriptSteps, QuitNowClosesWhileTheScriptWaitsAndQuitWaits)
{
    const struct {
        const char* step;
        bool closed;
    } cases[] = {{"quit", false}, {"quit:now", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        App app = make_app({{"TOLVO_EDITOR_SCRIPT", c.step}});
        app.loaded_map.map_status = editor::services::MapLoading{"Opening the game files", 0};
        FakeHost host;
        std::ostringstream out;
        editor::debug::run_script(app, host, out);
        EXPECT_EQ(host.closed, c.closed);
        EXPECT_EQ(out.str().find("script: "), c.closed ? 0 : std::string::npos) << out.str();
    }
}

} // namespace

namespace {

// "localinfo" prints the game server's state in debug form: the job's text and the check's status as optional
// values, and the last run's summary with the run itself.
TEST(ScriptSteps, LocalinfoPrintsTheStateInDebugForm)
{
    App app = make_app();
    app.toast.reset();
    const auto* step = editor::debug::find_step("localinfo");
    ASSERT_TRUE(step);
    FakeHost host;
    const auto printed = [&] {
        std::ostringstream out;
        (*step)(app, host, "", out);
        return out.str();
    };
    EXPECT_EQ(printed(), "local: status=None busy=None check=None\n");

    editor::play::GameState& state = editor::play::game(app);
    state.busy_text = "Sending \u201cMid\u201d\u2026";
    state.check_progress = editor::local_server::CheckStatus{"t1", "running", 2, 5, "input", "Door"};
    state.last_run = std::pair(std::string("Duel"), editor::local_server::RunResult{1, "Win", std::nullopt, 12.5, 2, 0, 2});
    EXPECT_EQ(printed(),
              "local: status=None busy=Some(\"Sending \u201cMid\u201d\u2026\") check=Some(CheckStatus { id: \"t1\", "
              "state: \"running\", done: 2, total: 5, driver: \"input\", current: Some(\"Door\") })\n"
              "local: last run: \u201cDuel\u201d cleared in 12.5 s \u00b7 2 kills \u00b7 0 deaths (RunResult { n: 1, "
              "result: Some(\"Win\"), reason: None, seconds: 12.5, kills: 2, deaths: 0, bots: 2 })\n");

    state.check_progress = editor::local_server::CheckStatus{"t\"2", "done", 5, 5, "", std::nullopt};
    state.last_run = std::pair(std::string("Duel"), editor::local_server::RunResult{3, std::nullopt, std::nullopt, 4, 1, 1, 2});
    const std::string text = printed();
    EXPECT_NE(text.find("check=Some(CheckStatus { id: \"t\\\"2\", state: \"done\", done: 5, total: 5, driver: \"\", "
                        "current: None })\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("(RunResult { n: 3, result: None, reason: None, seconds: 4.0, kills: 1, deaths: 1, bots: 2 })\n"),
              std::string::npos)
        << text;
}

} // namespace
