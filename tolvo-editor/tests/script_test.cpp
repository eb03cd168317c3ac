// The script of unattended runs: reading it, and the runner taking one step a frame while the editor is idle.
#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/script.h"
#include "tolvo-editor/tests/fake_host.h"

#include "platform/tests/temp_folder.h"

#include "arena-format/document.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using editor::debug::parse_script;
using editor::testing::FakeHost;
using editor::testing::make_app;

TEST(Script, StepsAreSplitTrimmedAndEmptyPiecesDropped)
{
    // The cut at each `;` gives " a ", " ", "b" and "  ". Once trimmed, the second and fourth are
    // empty and fall out, so stray separators in a script cost no frame. `next` starts at 0, so
    // the first step is due at once.
    auto script = parse_script(" a ; ;b;  ");
    EXPECT_EQ(script.steps, (std::deque<std::string>{"a", "b"}));
    EXPECT_EQ(script.next, 0u);
    EXPECT_TRUE(parse_script(" ; ;").steps.empty());
}

TEST(Script, AStepIsANameAndAnArgument)
{
    // Only the first colon divides a step. What follows it is the argument as it stands, so a path
    // may hold colons of its own: "shot:/tmp/a:b.png" keeps "a:b.png" whole.
    auto step = editor::debug::split_step("shot:/tmp/a:b.png");
    EXPECT_EQ(step.name, "shot");
    EXPECT_EQ(step.argument, "/tmp/a:b.png");
    step = editor::debug::split_step("quit");
    EXPECT_EQ(step.name, "quit");
    EXPECT_EQ(step.argument, "");
}

TEST(Script, NumberListsSkipWhatIsNotANumber)
{
    // A piece that is no number is dropped and the rest move up: here 2.5 is third in the text but
    // second in the list. A step that needs a fixed count must therefore check the list's length,
    // as `cam` does.
    EXPECT_EQ(editor::debug::float_list(" 1, x ,+2.5,-3"), (std::vector<float>{1, 2.5f, -3}));
    EXPECT_TRUE(editor::debug::float_list("").empty());
    // A leading plus is taken, a minus or a fraction is not. The last text is 2^64, one more than
    // 64 bits can hold: it is refused rather than wrapped round to 0.
    EXPECT_EQ(editor::debug::whole_number("+12"), 12u);
    EXPECT_FALSE(editor::debug::whole_number("-1"));
    EXPECT_FALSE(editor::debug::whole_number("1.5"));
    EXPECT_FALSE(editor::debug::whole_number("18446744073709551616"));
}

TEST(Script, ADemoImportChoosesRoundsByTheirNumbersFromOne)
{
    using editor::debug::chosen_rounds;
    using Rounds = std::vector<std::size_t>;
    // Typed numbers count from one, the results are indices from zero. With three rounds, "0,2,99"
    // loses 0 and 99 as outside 1 to 3, and 2 becomes index 1.
    EXPECT_EQ(chosen_rounds("all", 3), (Rounds{0, 1, 2}));
    EXPECT_EQ(chosen_rounds("0,2,99", 3), (Rounds{1}));
    EXPECT_EQ(chosen_rounds("3", 3), (Rounds{2}));
    // The typed order and repeats are kept, so the result is a list and not a set: 2, 2, 1 become
    // 1, 1, 0, and the x between them is skipped.
    EXPECT_EQ(chosen_rounds(" 2 , x, 2,1", 3), (Rounds{1, 1, 0}));
    // An empty choice means no round, not all of them; that takes the word "all".
    EXPECT_TRUE(chosen_rounds("", 3).empty());
    EXPECT_TRUE(chosen_rounds("1", 0).empty());
}

// Runs frames until the script is gone (or a bound is reached); gives what was printed.
std::string run_frames(editor::app::App& app, FakeHost& host, int frames)
{
    std::ostringstream out;
    // The runner resets `script` on a frame after the last step, so a caller must allow one frame
    // more than its steps and waits need.
    for (int i = 0; i < frames && app.scripted.script; ++i)
        editor::debug::run_script(app, host, out);
    return out.str();
}

TEST(ScriptRunner, OneStepAFrameAndWaitCountsFrames)
{
    // The script reaches the app through the environment given to make_app, so it is already in
    // place before the first frame runs.
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "wait:2;info;nonsense:x:y;wait:zz;quit"}});
    FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out); // wait:2
    EXPECT_EQ(out.str(), "script: wait:2\n");
    EXPECT_EQ(host.repaint, std::chrono::milliseconds(0)); // frames keep coming while a script exists
    // The wait ran in the first frame. The second and third frames only count down and print
    // nothing, and `info` comes in the fourth.
    editor::debug::run_script(app, host, out);
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(out.str(), "script: wait:2\n"); // two frames pass
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(out.str(), "script: wait:2\nscript: info\ncapture=None map=de_mirage arenas=0\n");
    out.str("");
    editor::debug::run_script(app, host, out);
    // The step is echoed whole, but the complaint names only the part before the first colon. An
    // unknown step is used up like any other and the script goes on.
    EXPECT_EQ(out.str(), "script: nonsense:x:y\nscript: unknown step nonsense\n");
    out.str("");
    editor::debug::run_script(app, host, out); // wait:zz waits 30 frames
    // "zz" is no number, so the wait falls back to its default length. `next` holds the frames
    // still to pass; it is not an index into `steps`.
    EXPECT_EQ(app.scripted.script->next, 30u);
    EXPECT_FALSE(host.closed);
    // Forty frames are ample: 30 are waited out, the 31st runs `quit` and the 32nd drops the
    // script, which ends the loop early.
    out.str(run_frames(app, host, 40));
    EXPECT_EQ(out.str(), "script: quit\n");
    EXPECT_TRUE(host.closed);
    EXPECT_FALSE(app.scripted.script); // dropped on the first idle frame after the last step
}

TEST(ScriptRunner, NothingRunsWhileTheMapLoads)
{
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "info"}});
    // While this status stands, a frame neither runs a step nor uses one up, so five frames print
    // nothing and `info` is still there afterwards.
    app.loaded_map.map_status = editor::app::MapLoading{"Opening the game files", 0};
    FakeHost host;
    EXPECT_EQ(run_frames(app, host, 5), "");
    // A map without a model counts as idle too. Otherwise a script would wait without end on a map
    // that has nothing to show.
    app.loaded_map.map_status = editor::app::MapNoModel{};
    EXPECT_EQ(run_frames(app, host, 5), "script: info\ncapture=None map=de_mirage arenas=0\n");
}

// An arena file the `arena:` step opens (and `arenafile:`, which opens any JSON value) is told as its readers tell it:
// a number too large for a double where the format reads a number as what it is (the general value holds null
// there); a text the JSON reader refuses, by `arena:`, with the reader's own words, the limit on an arena's values
// named as such.
TEST(ScriptRunner, AnArenaFileIsToldAsItsReadersTellIt)
{
    const std::string head = R"({"Id":"a1","Name":"Read","Map":"de_mirage","Format":2,"Bots":[)";
    const std::string bot = R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0},)";
    // The text of X is pasted in raw, so "1e309" reaches the reader exactly as written instead of
    // passing through a double first. Two sound bots stand before it, which is why the errors
    // speak of Bots[2].
    auto bots_with_x = [&](const std::string& x) {
        return head + bot + bot + R"({"Id":"b3","Pos":{"X":)" + x + R"(,"Y":0,"Z":0},"Yaw":0}]})";
    };
    // One value past the most a document holds: the document, its five members and the elements of Bots.
    std::string past = head;
    // Six values are there already, the loop adds the limit less six, and the closing "0" adds one
    // more. With a limit of 10 that is 6 + 4 + 1 = 11, one too many.
    for (std::size_t i = 0; i + 6 < ::arena::most_document_values; ++i)
        past += "0,";
    past += "0]}";
    struct Case {
        const char* name;
        std::string text;
        std::string wrong; // the first member of a wrong type of the arena opened, or empty
        bool refused;      // not opened: the step says why
    };
    // The largest double is about 1.8e308, so both big numbers overflow. Their message must differ
    // from the one for a written null, though the general value is null in all three. `head` alone
    // breaks off inside its list and is no JSON.
    const Case cases[] = {
        {"too large", bots_with_x("1e309"), "Bots[2].Pos.X: a number that is not finite can't be stored", false},
        {"too large below zero", bots_with_x("-1e400"), "Bots[2].Pos.X: a number that is not finite can't be stored",
         false},
        {"null", bots_with_x("null"), "Bots[2].Pos.X: a number was expected, not null", false},
        {"no JSON", head, "", true},
        {"past the values", past, "", true},
    };
    platform::testing::TempFolder folder;
    const std::filesystem::path file = folder.path() / "arena.json";
    // Runs the app's script until it is done; gives what it printed.
    auto run = [](editor::app::App& app) {
        FakeHost host;
        std::ostringstream out;
        // The bound is in time and not in frames, with a short sleep after each frame, so work
        // that goes on between frames gets time to finish and a script that never ends can't hang
        // the test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (app.scripted.script && std::chrono::steady_clock::now() < end) {
            editor::debug::run_script(app, host, out);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return out.str();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        if (c.refused) {
            // A step starts only when the editor is idle, so the `wait:1` behind the opening step
            // keeps the loop running for further frames after it.
            auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "arena:" + file.string() + ";wait:1"}});
            const std::string out = run(app);
            // The expected words come from the reader itself, so the test holds the step to
            // passing on the first error unchanged, whatever its wording.
            auto read = ::arena::read_document(c.text);
            ASSERT_FALSE(read);
            EXPECT_NE(out.find("script: arena:" + file.string() + " doesn't read: " + read.error().front() + "\n"),
                      std::string::npos)
                << out;
            // A refused file must leave the open document alone. Both refused texts carry the Id
            // "a1", so finding it here would mean part of one got in.
            EXPECT_NE(::arena::json::str_field(app.document.arena, "Id"), "a1");
            continue;
        }
        // The step that opens any JSON value reads its numbers alike.
        for (const char* step : {"arena:", "arenafile:"}) {
            SCOPED_TRACE(step);
            auto app = make_app({{"TOLVO_EDITOR_SCRIPT", std::string(step) + file.string() + ";wait:1"}});
            const std::string out = run(app);
            // A value of a wrong type doesn't stop the arena from opening: it is opened and the
            // fault is listed in `wrong_types`.
            ASSERT_EQ(::arena::json::str_field(app.document.arena, "Id"), "a1") << out;
            ASSERT_FALSE(app.document.wrong_types.empty());
            EXPECT_EQ(app.document.wrong_types.front().text(), c.wrong);
        }
    }
    // The limit that refused the last one is the arena's own.
    EXPECT_NE(::arena::read_document(past).error().front().find(::arena::too_many_values_text()), std::string::npos);
}

TEST(ScriptRunner, ShotAsksForAPictureAndWaitsFiveFrames)
{
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "shot:/tmp/x.png"}});
    FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(host.shot, std::filesystem::path("/tmp/x.png"));
    EXPECT_FALSE(host.shot_closes);
    // The step leaves five frames to pass before the next one may run, counted in the same `next`
    // that `wait` uses.
    EXPECT_EQ(app.scripted.script->next, 5u);
}

TEST(ScriptRunner, CamSetsTheCameraAndNeedsFiveNumbers)
{
    // The first `cam` has four numbers: it is used up without moving the camera. The third asks
    // for a pitch beyond the limit.
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "cam:1,2,3,45;cam:1,2,3,45,-30;cam:0,0,0,0,120"}});
    FakeHost host;
    const auto before = app.camera;
    std::ostringstream out;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(app.camera.eye.x, before.eye.x);
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(app.camera.eye.x, 1);
    EXPECT_EQ(app.camera.yaw, 45);
    // Yaw is kept in degrees as typed, but pitch is turned into radians: -30 × π / 180 =
    // -0.5235988.
    EXPECT_NEAR(app.camera.pitch, -0.5235988f, 1e-6);
    editor::debug::run_script(app, host, out);
    // 120 degrees would be about 2.09 radians. The limit of 1.55 lies just short of straight up, π
    // / 2 or about 1.571.
    EXPECT_FLOAT_EQ(app.camera.pitch, 1.55f); // clamped
}

TEST(ScriptRunner, ToolTakesALowerCaseNameAndFallsBackToSelect)
{
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "tool:bot;tool:Bot;tool:waypoint;tool"}});
    FakeHost host;
    std::ostringstream out;
    // Select follows Bot and Waypoint here, so each fallback has to set the tool; merely leaving
    // the former one in place would fail.
    const editor::Tool expected[] = {editor::BasicTool::Bot, editor::BasicTool::Select, editor::BasicTool::Waypoint,
                                     editor::BasicTool::Select};
    for (const editor::Tool& tool : expected) {
        app.view_dirty = false;
        editor::debug::run_script(app, host, out);
        EXPECT_EQ(app.tool, tool) << out.str();
    }
}

TEST(ScriptRunner, IfFlightsKeepsOnlyTheQuitStepsWhenAZeduvaHasNoFlight)
{
    using base::json::Array;
    using base::json::Object;
    using Members = std::vector<Object::Member>;
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "ifflights;tool:bot;quit;info;quit"}});
    editor::app::replace_document(app,
        Object(Members { { "Zeduvas",
            Array { Object(Members { { "Flight", Array {} } }), Object(Members { { "Flight", nullptr } }) } } }));
    FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(out.str(), "script: ifflights\nifflights: a zeduva has no Flight: the rest is skipped\n");
    // Everything but the `quit` steps is taken out, so an unattended run that skips its work still
    // closes the editor.
    EXPECT_EQ(app.scripted.script->steps, (std::deque<std::string>{"quit", "quit"}));

    // Every zeduva with a flight: the script goes on.
    auto full = make_app({{"TOLVO_EDITOR_SCRIPT", "ifflights;info"}});
    editor::app::replace_document(
        full, Object(Members { { "Zeduvas", Array { Object(Members { { "Flight", Array { 1 } } }) } } }));
    out.str("");
    editor::debug::run_script(full, host, out);
    EXPECT_EQ(out.str(), "script: ifflights\n");
    EXPECT_EQ(full.scripted.script->steps, std::deque<std::string>{"info"});
}

TEST(ScriptRunner, EnterTakesNoArgument)
{
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "enter;enter:A"}});
    app.pointer.path_in_progress = 3;
    FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(app.pointer.path_in_progress, 0u);
    // Set again to a value other than zero, so that a second `enter` acting on the path would
    // show.
    app.pointer.path_in_progress = 2;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(app.pointer.path_in_progress, 2u); // enter:<zone> is the run preview's, which has nothing to act on here
    EXPECT_EQ(out.str(), "script: enter\nscript: enter:A\n");
}

TEST(ScriptRunner, DumpPrintsTheOpenArena)
{
    using base::json::Object;
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "dump"}});
    editor::app::replace_document(
        app, Object(std::vector<Object::Member> { { "Name", "arena 1" }, { "Bots", base::json::Array {} } }));
    FakeHost host;
    std::ostringstream out;
    editor::debug::run_script(app, host, out);
    EXPECT_EQ(out.str(), "script: dump\narena: {\"Name\":\"arena 1\",\"Bots\":[]}\n");
}

TEST(ScriptRunner, StateAndArenaIdPrintTheSaveStatusAndTheRecordOnTheService)
{
    using base::json::Object;
    auto app = make_app({{"TOLVO_EDITOR_SCRIPT", "state;arenaid"}});
    editor::app::replace_document(app, Object(std::vector<Object::Member> { { "Id", "a1b2" }, { "Name", "arena 1" } }));
    FakeHost host;
    const std::string out = run_frames(app, host, 4);
    // The label's wording is left open, so only the fixed parts are looked for. The line break in
    // front makes sure the text begins a line of its own.
    EXPECT_NE(out.find("\nstate: SaveStatus { label: "), std::string::npos) << out;
    EXPECT_NE(out.find(" current=None\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\narena: id=a1b2 current=None\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("unknown step"), std::string::npos) << out;
}

TEST(ScriptRunner, InfoShowsTheCaptureAnswer)
{
    auto app = make_app();
    app.game_link.capture = base::json::Object(std::vector<base::json::Object::Member>{{"status", "done"}, {"kind", "variant"}});
    app.arena_lists.arena_list.resize(2);
    // The line has three shapes for the capture: plain None without an answer, Some with both
    // texts, and Some with None in place of a member the answer lacks, as for "waiting" below.
    EXPECT_EQ(editor::debug::info_line(app), R"(capture=Some((Some("done"), Some("variant"))) map=de_mirage arenas=2)");
    app.game_link.capture = base::json::Object(std::vector<base::json::Object::Member>{{"status", "waiting"}});
    EXPECT_EQ(editor::debug::info_line(app), R"(capture=Some((Some("waiting"), None)) map=de_mirage arenas=2)");
}

} // namespace
