// The Problems window and the problem rows on a headless GUI context: what each row names and offers, and what a
// pressed button hands back.
#include "tolvo-editor/app/problem_rows.h"
#include "tolvo-editor/views/ui/step_links.h"
#include "tolvo-editor/views/ui/inspector.h"
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/tests/drawn_glyphs.h"
#include "tolvo-editor/tests/headless_gui.h"

#include "arena-format/json/access.h"
#include "arena-format/json/names.h"
#include "arena-format/validate/findings.h"
#include "base/json/parse.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using editor::testing::make_app;
using editor::validate::problem_entry;
using editor::validate::ProblemSeverity;

// Base of the tests below: HeadlessGui supplies the GUI context and drawn_text, and
// press_in_second_frame presses one item by its id without a mouse. The pressed item has to be
// drawn by `draw` itself, under the same id scopes that `press` pushes.
class ProblemRows : public editor::testing::HeadlessGui {
protected:
    // Draws `draw` in a window over two frames, pressing the item whose id `press` gives in the second.
    template <typename Draw, typename Press>
    void press_in_second_frame(Draw&& draw, Press&& press)
    {
        ImGuiID id = 0;
        // Frame 0 takes the id and frame 1 asks for the activation. ImGui queues an activation and
        // carries it out when the item is met in the next frame, so the press comes through in
        // frame 2 and the loop needs all three.
        for (int frame = 0; frame < 3; ++frame) {
            // ImGui asserts that time moves on between frames, so each needs a step above zero.
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::Begin("rows");
            // Called between Begin and End because GetID hashes a label with the current window's
            // id stack; outside "rows" the same label would give another id.
            if (frame == 0)
                id = press();
            if (frame == 1)
                ImGui::ActivateItem(id);
            draw();
            ImGui::End();
            ImGui::Render();
        }
    }
};

// The text has to be well-formed JSON, as neither result is checked before it is unwrapped.
base::json::Value parse_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// Looks for pieces of text that must be drawn and pieces that must not. The absent ones matter as
// much: the draft note belongs to a list with an error, and "No problems" to an empty one.
TEST_F(ProblemRows, TheWindowSaysWhetherTheArenaIsReadyToPlay)
{
    struct Case {
        const char* name;
        const char* arena;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::string draft = "With errors the arena still saves as a draft, but it isn't ready to play.";
    // The cases go up in severity. A path without points gives only a warning; leaving out Player
    // as well adds the error that brings the draft note.
    const Case cases[] = {
        { "NoProblems", R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})",
          { "No problems: the arena is ready to play." }, { draft } },
        { "OnlyWarnings", R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}],
            "Paths":[{"Id":"g1","Points":[]}]})",
          { "Path 1", "Path 1 has 0 points: a path needs two or more.", "Show" }, { draft, "No problems" } },
        { "AnErrorAmongWarnings", R"({"Paths":[{"Id":"g1","Points":[]}],"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})",
          { "Arena", "The arena has no player spawn.", "Place it", draft }, { "No problems" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app();
        editor::app::replace_document(app, parse_value(c.arena));
        // replace_document is followed by the checks here, since the window draws the list in
        // app.checks and would otherwise have no fresh one.
        editor::validate::run(app);
        const std::string text = drawn_text([&] { editor::app::problems_window(app); });
        for (const std::string& piece : c.present)
            EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(text.find(piece), std::string::npos) << piece << " in " << text;
    }
}

// The rows' area is as tall as its rows (up to where it scrolls): with two errors the last row's "Show" is in the
// window, whole, and a click reaches it.
TEST_F(ProblemRows, TheLastRowsShowLiesInsideTheWindow)
{
    auto app = make_app();
    editor::app::replace_document(app, parse_value(R"({"Bots":[{"Id":"b1"},{"Id":"b2"}]})"));
    // The list is put in by hand and the checks aren't run, as they would replace these two rows
    // with problems of their own.
    app.checks.problems = { problem_entry(ProblemSeverity::Error, "x", "b1", "Bot 1 has no variant to play."),
                            problem_entry(ProblemSeverity::Error, "x", "b2", "Bot 2 has no variant to play.") };
    ImGuiIO& io = ImGui::GetIO();
    const auto draw = [&] {
        io.DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(100, 100), ImGuiCond_FirstUseEver);
        // A height of 0 tells ImGui to fit the window to its content on that axis. FirstUseEver
        // applies position and size once, so later frames keep what the window has settled on.
        ImGui::SetNextWindowSize(ImVec2(400, 0), ImGuiCond_FirstUseEver);
        // ImGui takes the id from "###" on, so the title in front of it may change without making
        // another window. The lookup below passes the same full string.
        ImGui::Begin("Problems###problems_window", nullptr, ImGuiWindowFlags_NoCollapse);
        editor::app::problems_window(app);
        ImGui::End();
        ImGui::Render();
    };
    // Off the window, so that nothing is hovered while the size settles over the next four frames.
    io.MousePos = ImVec2(-100, -100);
    for (int frame = 0; frame < 4; ++frame)
        draw();
    ImGuiWindow* window = ImGui::FindWindowByName("Problems###problems_window");
    ASSERT_TRUE(window);
    ImGuiWindow* rows = nullptr;
    // The rows lie in a child window, whose id is the seed of the ids below; it is found by its
    // parent and its child flag, not by name.
    for (ImGuiWindow* each : ImGui::GetCurrentContext()->Windows)
        if (each->ParentWindow == window && (each->Flags & ImGuiWindowFlags_ChildWindow))
            rows = each;
    ASSERT_TRUE(rows);
    // The rows of points at which the pointer hovers each row's Show, swept over the whole window.
    struct Extent {
        // Starts as an empty extent, with the top above every y and the bottom below, so that the
        // first hit sets both. A button that is never hovered keeps top > bottom, which the
        // assertions after the sweep catch.
        float top = FLT_MAX;
        float bottom = -FLT_MAX;
    };
    std::array<Extent, 2> shows;
    std::array<ImGuiID, 2> ids {};
    for (int row = 0; row < 2; ++row)
        ids[static_cast<std::size_t>(row)] = ImHashStr("Show", 0, ImHashData(&row, sizeof(row), rows->ID));
    // The sweep goes down one unit at a time, so that the heights are exact, and across in steps
    // of 6, which is enough to land on a button wider than that and saves frames.
    for (float y = window->Pos.y; y < window->Pos.y + window->Size.y; y += 1)
        for (float x = window->Pos.x; x < window->Pos.x + window->Size.x; x += 6) {
            io.MousePos = ImVec2(x, y);
            // Each point needs a frame of its own, as ImGui works out what is hovered while it
            // draws.
            draw();
            const ImGuiID hovered = ImGui::GetCurrentContext()->HoveredId;
            const auto found = std::find(ids.begin(), ids.end(), hovered);
            // An id of 0 means that nothing is hovered.
            if (hovered != 0 && found != ids.end()) {
                Extent& extent = shows[static_cast<std::size_t>(found - ids.begin())];
                extent.top = std::min(extent.top, y);
                extent.bottom = std::max(extent.bottom, y);
                // Leaves only the sweep across: one hit settles this height, and the next one goes
                // on from the left edge.
                break;
            }
        }
    ASSERT_LE(shows[0].top, shows[0].bottom) << "the first row's Show is hovered nowhere";
    ASSERT_LE(shows[1].top, shows[1].bottom) << "the last row's Show is hovered nowhere in the window";
    // The first row's button is the measure: if the window cut the last one off, it would be
    // hovered over fewer heights.
    EXPECT_EQ(shows[1].bottom - shows[1].top, shows[0].bottom - shows[0].top)
        << "the last row's Show is cut off at " << shows[1].bottom << ", from " << shows[1].top;
}

// A name wins over a number, and the number is the place in the list counted from 1: b1 at index 0
// is "Bot 1". A problem without an object and one whose object isn't in the arena both fall back
// to "Arena".
TEST_F(ProblemRows, HeadingsNameTheObjectOrTheArena)
{
    const base::json::Value arena = parse_value(R"({"Bots":[{"Id":"b1"},{"Id":"b2","Name":"Ann"}]})");
    EXPECT_EQ(editor::problems::problem_heading(arena, problem_entry(ProblemSeverity::Error, "x", "b2", "m")), "Ann");
    EXPECT_EQ(editor::problems::problem_heading(arena, problem_entry(ProblemSeverity::Error, "x", "b1", "m")), "Bot 1");
    EXPECT_EQ(editor::problems::problem_heading(arena, problem_entry(ProblemSeverity::Error, "x", std::nullopt, "m")),
              "Arena");
    // The object was deleted since the list was made.
    EXPECT_EQ(editor::problems::problem_heading(arena, problem_entry(ProblemSeverity::Error, "x", "b9", "m")), "Arena");
}

// Names longer than a name holds are cut as the arena is opened, and a problem's heading and text show a name cut
// to what their line shows: a bot named with thousands of letters costs its rows no more than a title.
TEST_F(ProblemRows, ANameRunningOnIsCutAtTheOpenAndToALineInItsRows)
{
    const std::string letters(4000, 'x');
    auto app = make_app();
    editor::app::replace_document(app, parse_value(R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},
        "Bots":[{"Id":"b1","Name":")" + letters + R"(","Pos":{"X":0,"Y":0,"Z":0},
                 "Release":{"When":"BotDied","Bot":"b9"}}]})"));
    const auto& bot = ::arena::json::array_field(app.document.arena, "Bots")[0];
    // The cut is made by replace_document, in the document itself, so everything that reads the
    // arena later sees the shorter name.
    EXPECT_EQ(::arena::json::str_field(bot, "Name"), letters.substr(0, arena::most_name_characters));

    editor::validate::run(app);
    // The release names b9, which isn't in the arena, so the bot is sure to have a problem whose
    // text can be read.
    const auto about_bot = std::find_if(app.checks.problems.begin(), app.checks.problems.end(),
                                        [](const auto& problem) { return problem.object_id == "b1"; });
    ASSERT_NE(about_bot, app.checks.problems.end());
    // What a line shows: the first line_characters letters and one ellipsis. The searches below
    // look for one letter more than that, which a longer cut would let through.
    const std::string line = letters.substr(0, editor::labels::line_characters) + "\u2026";
    EXPECT_EQ(editor::problems::problem_heading(app.document.arena, *about_bot), line);
    EXPECT_NE(about_bot->message.find(line), std::string::npos) << about_bot->message;
    EXPECT_EQ(about_bot->message.find(letters.substr(0, editor::labels::line_characters + 1)), std::string::npos);
    const std::string text = drawn_text([&] { editor::app::problems_window(app); });
    EXPECT_EQ(text.find(letters.substr(0, editor::labels::line_characters + 1)), std::string::npos);
}

// Ids that run on for thousands of letters: each problem's text quotes them no further than a line of the checks
// holds, however many problems speak of them.
TEST_F(ProblemRows, AnIdRunningOnIsQuotedShortInEveryProblem)
{
    // Far longer than any quote should be, and used in three places: the bot's id, the id its
    // release names and the variant's id.
    const std::string letters(8000, 'x');
    std::string bots;
    // The number in front keeps the twenty bot ids apart. Each bot waits for one that doesn't
    // exist and has a key at 400 s, past the 300 s of a run, so that problems about bots,
    // references and variants all have long ids to quote.
    for (int k = 0; k < 20; ++k)
        bots += std::string(k ? "," : "") + R"({"Id":")" + std::to_string(k) + letters
            + R"(","Pos":{"X":0,"Y":0,"Z":0},"Release":{"When":"BotDied","Bot":"b9)" + letters
            + R"("},"Variants":[{"Id":")" + letters + R"(","Timeline":{"Pos":[{"T":400,"V":{"X":0,"Y":0,"Z":0}}]}}]})";
    auto app = make_app();
    editor::app::replace_document(app,
        parse_value(R"({"Player":{"Spawns":[{"Pos":{"X":0,"Y":0,"Z":0}}]},"Bots":[)" + bots + "]}"));
    editor::validate::run(app);
    // Without a problem the loop below would pass with nothing checked.
    ASSERT_FALSE(app.checks.problems.empty());
    // The limit is in bytes, and size() counts bytes too, so a character outside ASCII counts for
    // more than one.
    for (const auto& problem : app.checks.problems)
        EXPECT_LE(problem.message.size(), ::arena::validate::most_finding_bytes) << problem.message.substr(0, 200);
}

// The rows drawn are those in sight of the list's scroll area: a hundred problems and tens of thousands cost a frame
// the same rows, at the top of the list and at its end.
TEST_F(ProblemRows, OnlyTheRowsInSightAreDrawn)
{
    const base::json::Value arena = parse_value(R"({"Bots":[{"Id":"b1","Name":"Ann"}]})");
    // All the rows are about the same bot and differ in their number alone, so their heights are
    // alike and the counts can be compared.
    const auto problems_of = [](std::size_t count) {
        std::vector<editor::validate::ProblemEntry> problems;
        for (std::size_t i = 0; i < count; ++i)
            problems.push_back(problem_entry(ProblemSeverity::Error, "x", "b1", "problem " + std::to_string(i)));
        return problems;
    };
    // Drawn without ImGui's text log, which turns the clipping off so that a log holds every row.
    const auto drawn_rows = [&](const std::vector<editor::validate::ProblemEntry>& problems, bool to_end) {
        // Overwritten in each frame, so the count returned is that of the last one and not a sum.
        std::size_t drawn = 0;
        std::optional<editor::problems::PendingAction> pending;
        // The scroll area's first frames size it; the last one is counted.
        for (int frame = 0; frame < 3; ++frame) {
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::Begin("rows");
            // A fixed height of 320 makes the rows in sight depend on the scroll position and not
            // on the length of the list.
            ImGui::BeginChild("problem_rows", ImVec2(400, 320));
            // Left out in frame 0, when the child hasn't measured its content yet and its largest
            // scroll isn't known.
            if (to_end && frame > 0)
                ImGui::SetScrollY(ImGui::GetScrollMaxY());
            drawn = editor::problems::problem_rows(problems, arena, pending);
            ImGui::EndChild();
            ImGui::End();
            ImGui::Render();
        }
        return drawn;
    };
    const auto few = drawn_rows(problems_of(100), false);
    const auto many = problems_of(58000);
    EXPECT_GT(few, 0u);
    // Well under the 100 rows handed in, which shows that rows out of sight were skipped.
    EXPECT_LT(few, 40u);
    EXPECT_EQ(drawn_rows(many, false), few);
    // The end gets some room instead of an exact count, because the rows there needn't line up
    // with the area's edge as they do at the top.
    EXPECT_LT(drawn_rows(many, true), 2 * few);
}

// The pick list appears as a single button ending in an ellipsis, not as its entries. "Show" is
// missing because the problem names no object and its code, "reference", leads to no settings
// page.
TEST_F(ProblemRows, AListFixOpensAMenuAndARowWithoutObjectHasNoShow)
{
    auto problem = problem_entry(ProblemSeverity::Error, "reference", std::nullopt, "Bot 1 comes out on the bot b9.");
    problem.action = editor::validate::ChooseRelease { { { "b2", "Bot 2" } } };
    problem.more_actions.push_back(editor::validate::RemoveRelease {});
    std::optional<editor::problems::RowAction> action;
    const std::string text = drawn_text([&] { editor::problems::row_actions(problem, action, true); });
    EXPECT_NE(text.find("Pick another…"), std::string::npos) << text;
    EXPECT_NE(text.find("Clear it"), std::string::npos) << text;
    EXPECT_EQ(text.find("Show"), std::string::npos) << text;
    // Drawing alone must not fill in an action.
    EXPECT_FALSE(action);
}

// A long list to pick from scrolls inside its 260-point pop-up; what is picked is the entry's id.
TEST_F(ProblemRows, ALongPickListScrollsWithinItsHeightAndThePickIsKept)
{
    auto problem = problem_entry(ProblemSeverity::Error, "reference", std::nullopt, "Bot 1 comes out on the bot b99.");
    editor::validate::Choices choices;
    // Id and label differ ("b3" and "Bot 3"), so the last check can tell that the id is what gets
    // picked.
    for (int i = 1; i <= 40; ++i)
        choices.push_back({"b" + std::to_string(i), "Bot " + std::to_string(i)});
    problem.action = editor::validate::ChooseRelease { choices };
    std::optional<editor::problems::RowAction> action;
    ImGuiID activate = 0;
    ImGuiWindow* menu = nullptr;
    // Ends as soon as something is picked. The limit of 8 frames keeps a press that goes astray
    // from looping for ever; the assertion after the loop then fails.
    for (int frame = 0; frame < 8 && !action; ++frame) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        ImGui::Begin("rows");
        if (frame == 0) {
            // The main action's button sits in scope 0, so its id is taken under the same scope.
            ImGui::PushID(0);
            activate = ImGui::GetID("Pick another\u2026");
            ImGui::PopID();
        }
        // Two presses share one variable. The button's id goes in at frame 1 and the pop-up opens
        // in frame 2; by frame 5 the variable holds the entry's id, and the pick comes in frame 6.
        if (frame == 1 || frame == 5)
            ImGui::ActivateItem(activate);
        editor::problems::row_actions(problem, action, true);
        ImGui::End();
        ImGui::Render();
        // By now the pop-up has had frames to measure its entries, so its size and its scroll
        // range can be read.
        if (frame == 4) {
            ASSERT_TRUE(popup_open());
            menu = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
            EXPECT_LE(menu->Size.y, 260);
            EXPECT_GT(menu->ScrollMax.y, 0) << "the 40 entries are more than the pop-up shows";
            // The third entry, in the list's own id scope.
            const int third = 2;
            // The pop-up's id is the seed, then the entry's index, then its label: "Bot 3" is at
            // index 2, since the choices count from 0.
            activate = ImHashStr("Bot 3", 0, ImHashData(&third, sizeof(third), menu->ID));
        }
    }
    ASSERT_TRUE(action);
    EXPECT_EQ(*action, editor::problems::RowAction(
                           editor::validate::ProblemAction(editor::validate::SetReleaseTarget { "b3" })));
}

// The rows differ only in their object, so the object id shows which one was pressed and that the
// kept problem belongs to the kept action.
TEST_F(ProblemRows, APressedButtonIsKeptWithACopyOfItsProblem)
{
    std::vector<editor::validate::ProblemEntry> problems;
    for (const char* id : { "b1", "b2", "b3" }) {
        problems.push_back(problem_entry(ProblemSeverity::Warning, "offset_in_wall", id, std::string("about ") + id));
        problems.back().action = editor::validate::SetOffset { 12 };
    }
    // The second row's fix button, in the row's own id scope.
    std::optional<editor::problems::PendingAction> kept;
    press_in_second_frame([&] { editor::ui::problem_rows(problems, kept); },
                          [] {
                              // Two scopes: 1 is the row, counted from 0, and 0 is the main action
                              // within that row. "Shrink to fit" occurs in all three rows, so the
                              // label alone wouldn't name one button.
                              ImGui::PushID(1);
                              ImGui::PushID(0);
                              const ImGuiID id = ImGui::GetID("Shrink to fit");
                              ImGui::PopID();
                              ImGui::PopID();
                              return id;
                          });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->problem.object_id, "b2");
    EXPECT_EQ(kept->action, editor::problems::RowAction(editor::validate::ProblemAction(editor::validate::SetOffset { 12 })));

    // A frame without a press keeps nothing.
    std::optional<editor::problems::PendingAction> none;
    // The same rows drawn without a press, to show that the result above came from the press and
    // not from drawing.
    drawn_text([&] { editor::ui::problem_rows(problems, none); });
    EXPECT_FALSE(none);
}

// Goes from the button to the selection in two steps: the rows only record what was pressed, and
// apply_row_action changes the app after the frame is done.
TEST_F(ProblemRows, ShowSelectsTheProblemsObject)
{
    auto app = make_app();
    editor::app::replace_document(app, parse_value(R"({"Bots":[{"Id":"b1"},{"Id":"b2"}]})"));
    std::vector<editor::validate::ProblemEntry> problems { problem_entry(ProblemSeverity::Warning, "x", "b2", "m") };
    std::optional<editor::problems::PendingAction> pending;
    press_in_second_frame([&] { editor::problems::problem_rows(problems, app.document.arena, pending); },
                          [] {
                              // One scope is enough here: "Show" sits directly in its row's scope,
                              // while a fix button has a further scope for the action.
                              ImGui::PushID(0);
                              const ImGuiID id = ImGui::GetID("Show");
                              ImGui::PopID();
                              return id;
                          });
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->action, editor::problems::RowAction(editor::problems::ShowObject {}));
    editor::problems::apply_row_action(app, *pending);
    EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::Bot);
    // b2 is the second bot, so index 1; falling back on the first would give 0.
    EXPECT_EQ(app.document.selection.index, 1u);
}

// A problem about an arena-wide setting names no object: "Show" opens Arena settings on the page that holds the
// setting; one about the arena as a whole only clears the selection.
TEST_F(ProblemRows, ShowOpensTheSettingsPageOfAProblemAboutASetting)
{
    // One spawn without an id, joined in different numbers below: one makes an arena playable, two
    // raise "spawns_unused".
    const std::string spawn = R"({"Pos":{"X":0,"Y":0,"Z":0}})";
    const std::string one_spawn = R"("Player":{"Spawns":[)" + spawn + "]}";
    const std::string bot = R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}])";
    const std::string playable = one_spawn + "," + bot;
    struct Case {
        const char* name;
        std::string arena;
        const char* code;
        // The page expected after "Show". 255 is the value for a problem that belongs to no page,
        // as no_spawn does.
        std::uint8_t section;
    };
    const Case cases[] = {
        { "RankedTargetsWithoutBots", "{" + one_spawn + R"(,"Ranking":{"Ranked":"aim"},"Targets":[{"Id":"t1"}]})",
          "targets_no_elo", 0 },
        { "UnusedSpawns", R"({"Player":{"Spawns":[)" + spawn + "," + spawn + "]}," + bot + "}", "spawns_unused", 1 },
        { "NothingToWin", "{" + one_spawn + "}", "unwinnable", 2 },
        { "FailAtTimeUpWithoutClock", "{" + playable + R"(,"Rules":{"Fail":["Died","TimeUp"]}})", "timeup_no_clock", 2 },
        { "WaitBelowZero", "{" + playable + R"(,"Pacing":{"Wait":[-1,2]}})", "pacing_wait", 3 },
        { "SolutionOutOfTime", "{" + playable + R"(,"Solutions":[{"Id":"s1","Seconds":0}]})", "solution_error", 5 },
        { "LockThatChangesNothing", "{" + playable + R"(,"Locks":["ShowPath"]})", "lock_showpath_nothing", 6 },
        { "NoSpawnIsAboutTheArena", "{" + bot + "}", "no_spawn", 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new app, so a page opened by the case before can't pass for this
        // one's.
        auto app = make_app();
        editor::app::replace_document(app, parse_value(c.arena));
        editor::validate::run(app);
        const auto found = std::find_if(app.checks.problems.begin(), app.checks.problems.end(),
                                        [&](const auto& problem) { return problem.code == c.code; });
        // Checked before found is dereferenced below, since an arena that doesn't raise its code
        // would leave it at the end of the list.
        ASSERT_NE(found, app.checks.problems.end()) << c.code;
        // Something is selected first, so that the None expected below shows that "Show" cleared
        // it.
        select(app.document, 0, editor::ObjectKind::Spawn);
        editor::problems::apply_row_action(app, { *found, editor::problems::ShowObject {} });
        EXPECT_EQ(app.windows.arena_settings_section, c.section);
        EXPECT_EQ(app.document.selection.kind, editor::ObjectKind::None);
    }
}

// The row of a problem about a setting offers "Show" in the Problems window, and pressing it opens that page.
TEST_F(ProblemRows, ARowAboutASettingOffersShow)
{
    auto app = make_app();
    editor::app::replace_document(app, parse_value(R"({"Pacing":{"Wait":[3,1]}})"));
    // The problem names no object, so its code is what leads to the page: "pacing_wait" gives page
    // 3, as in the test before this one.
    std::vector<editor::validate::ProblemEntry> problems {
        problem_entry(ProblemSeverity::Warning, "pacing_wait", std::nullopt, "The wait between bots runs backwards.")
    };
    std::optional<editor::problems::PendingAction> pending;
    press_in_second_frame([&] { editor::problems::problem_rows(problems, app.document.arena, pending); },
                          [] {
                              ImGui::PushID(0);
                              const ImGuiID id = ImGui::GetID("Show");
                              ImGui::PopID();
                              return id;
                          });
    // A row that offered no "Show" would leave the activation without an item, and this would stay
    // empty.
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->action, editor::problems::RowAction(editor::problems::ShowObject {}));
    editor::problems::apply_row_action(app, *pending);
    EXPECT_EQ(app.windows.arena_settings_section, 3);
}

// "Show" also flies the camera to the object, as the fly-to button of its row does.
TEST_F(ProblemRows, ShowFliesTheCameraToTheObject)
{
    auto app = make_app();
    editor::app::replace_document(
        app, parse_value(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}},{"Id":"b2","Pos":{"X":500,"Y":-300,"Z":40},"Yaw":90}]})"));
    // The code and the text are made up: the flight goes by the object id.
    const auto problem = problem_entry(ProblemSeverity::Warning, "x", "b2", "m");
    editor::problems::apply_row_action(app, { problem, editor::problems::ShowObject {} });
    // Yaw 90 points along y, so behind the bot is -300 - 220 = -520 with x still 500, and the
    // height is 40 + 124 = 164. The camera then looks the way the bot does.
    EXPECT_NEAR(app.camera.eye.x, 500, 0.01);
    EXPECT_NEAR(app.camera.eye.y, -520, 0.01);
    EXPECT_NEAR(app.camera.eye.z, 164, 0.01);
    EXPECT_NEAR(app.camera.yaw, 90, 0.01);
}

// The object's name above a row and the note of a step are small grey labels; the buttons of a row and of a step
// are the editor's small ones.
TEST_F(ProblemRows, HeadingsNotesAndButtonsHaveTheirSizesAndColours)
{
    using editor::testing::drawn_among;
    using editor::testing::drawn_vertices;
    // Gives back a function that draws the text in that font, to serve as the pattern looked for
    // in the real drawing. Font and text are captured by value, because the function runs after
    // in_font has returned.
    const auto in_font = [](ImFont* font, const char* text) {
        return [font, text] {
            ImGui::PushFont(font);
            ImGui::TextUnformatted(text);
            ImGui::PopFont();
        };
    };
    // A new window takes its content's size in its first frames and clips what lies beyond.
    for (int i = 0; i < 3; ++i)
        drawn_text([] { ImGui::Dummy(ImVec2(600, 400)); });

    auto app = make_app();
    editor::app::replace_document(app, parse_value(R"({"Bots":[{"Id":"b1","Name":"Ann"}]})"));
    const std::vector<editor::validate::ProblemEntry> problems { problem_entry(ProblemSeverity::Warning, "x", "b1", "m") };
    std::optional<editor::problems::PendingAction> pending;
    std::vector<ImDrawVert> heading, show, rows;
    // The patterns are drawn inside a frame, since fonts can be pushed and text drawn only there.
    // They hold glyphs in the right font; the colour is given separately when they are looked up.
    drawn_text([&] {
        heading = drawn_vertices(in_font(editor::gui::fonts().note, "Ann"));
        show = drawn_vertices(in_font(editor::gui::fonts().button, "Show"));
    });
    // The outer call supplies the frame and the inner one collects the vertices, so rows holds
    // what problem_rows drew and nothing else of the window.
    drawn_text([&] { rows = drawn_vertices([&] { editor::problems::problem_rows(problems, app.document.arena, pending); }); });
    // The heading and the button text are told apart by their greys: 94 for the name, 180 for
    // "Show".
    EXPECT_TRUE(drawn_among(rows, heading, IM_COL32(94, 94, 94, 255)));
    EXPECT_TRUE(drawn_among(rows, show, IM_COL32(180, 180, 180, 255)));

    // The draft note under a list with an error is a hint.
    editor::app::replace_document(app, parse_value(R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0}}]})"));
    // The arena has a bot but no spawn, which is an error, and an error is what brings up the
    // draft note.
    editor::validate::run(app);
    const char* draft = "With errors the arena still saves as a draft, but it isn't ready to play.";
    std::vector<ImDrawVert> note, window;
    drawn_text([&] { note = drawn_vertices(in_font(editor::gui::fonts().note, draft)); });
    drawn_text([&] { window = drawn_vertices([&] { editor::app::problems_window(app); }); });
    EXPECT_TRUE(drawn_among(window, note, IM_COL32(138, 138, 138, 255)));

    // A step's links at size 11, its note at size 11 in grey.
    editor::guide::GuideItem item;
    item.key = "bots";
    item.action = editor::guide::GuideButton { "Add", editor::guide::UseTool { "Bot" } };
    std::optional<std::pair<std::string, editor::guide::HintAction>> chosen;
    std::vector<ImDrawVert> link, step_note, card;
    drawn_text([&] {
        link = drawn_vertices(in_font(editor::gui::fonts().note, "Add"));
        step_note = drawn_vertices(in_font(editor::gui::fonts().note, "look closer"));
    });
    drawn_text([&] {
        card = drawn_vertices([&] { editor::next_steps::step_links({ item, std::string("look closer"), chosen }); });
    });
    // Link and note share one font here, so the colour is what sets them apart: 227 for what can
    // be pressed, 138 for the note.
    EXPECT_TRUE(drawn_among(card, link, IM_COL32(227, 227, 227, 255)));
    EXPECT_TRUE(drawn_among(card, step_note, IM_COL32(138, 138, 138, 255)));
}

} // namespace

namespace {

// Adds nothing to the fixture; it gives the step tests a suite name of their own while they reuse
// the frame and press helpers.
class StepLinks : public ProblemRows {};

// The note stays in all three cases. Being done takes the links away, except that a manual step
// keeps its main one; the further links go either way.
TEST_F(StepLinks, ADoneStepShowsOnlyTheMainLinkOfAManualStep)
{
    using editor::guide::GuideItem;
    struct Case {
        const char* name;
        bool done;
        bool manual;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // "Done" and "DoneByHand" differ only in manual, so that flag alone has to bring "Record in
    // game" back.
    const Case cases[] = {
        { "Open", false, false, { "From a training map", "Record in game", "look closer" }, {} },
        { "Done", true, false, { "look closer" }, { "From a training map", "Record in game" } },
        { "DoneByHand", true, true, { "Record in game" }, { "From a training map" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuideItem item;
        item.key = "zeduva";
        item.done = c.done;
        item.manual = c.manual;
        item.action = editor::guide::GuideButton { "Record in game", editor::guide::OpenRecordPanel {} };
        // A further link beside the main one, so that a done manual step has something to hide.
        item.more_actions.push_back({ "From a training map", editor::guide::NewArena {} });
        std::optional<std::pair<std::string, editor::guide::HintAction>> chosen;
        const std::string text = drawn_text([&] {
            editor::next_steps::step_links({ item, std::string("look closer"), chosen });
        });
        for (const std::string& piece : c.present)
            EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(text.find(piece), std::string::npos) << piece << " in " << text;
        // Drawing without a press leaves the choice empty.
        EXPECT_FALSE(chosen);
    }
}

} // namespace

namespace {

// Drives the link by its id and reads what step_links wrote through the reference it was given.
TEST_F(StepLinks, AClickWritesTheStepAndItsLink)
{
    editor::guide::GuideItem item;
    item.key = "bots";
    item.action = editor::guide::GuideButton { "Add", editor::guide::UseTool { "Bot" } };
    std::optional<std::pair<std::string, editor::guide::HintAction>> chosen;
    press_in_second_frame([&] { editor::next_steps::step_links({ item, std::nullopt, chosen }); },
                          [] {
                              // The main link sits in scope 0, like the main action of a problem's
                              // row.
                              ImGui::PushID(0);
                              const ImGuiID id = ImGui::GetID("Add");
                              ImGui::PopID();
                              return id;
                          });
    ASSERT_TRUE(chosen);
    // The step's key comes with the action, so the caller can tell which step the link belongs to.
    EXPECT_EQ(chosen->first, "bots");
    // std::get throws if the variant holds another action, so this checks the kind of the action
    // as well as its tool name.
    EXPECT_EQ(std::get<editor::guide::UseTool>(chosen->second).name, "Bot");
}

} // namespace
