// The checks of a big arena on a thread of their own: the frame hands them the recorded document and goes on, the
// list they bring back is the one the checks on the frame's thread make, and one made for a document that has since
// moved is never shown.
#include "tolvo-editor/app/validation.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/tests/box_probe.h"
#include "tolvo-editor/tests/fake_host.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using editor::app::App;
using editor::testing::make_app;
using Clock = std::chrono::steady_clock;

base::json::Value parse_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// `count` bots on a row, every tenth past the map's floor (which ends at x 4,000) and none with a variant.
std::string bots_text(int count)
{
    std::string text = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Bots":[)";
    for (int b = 0; b < count; ++b)
        text += fmt::format(R"({}{{"Id":"b{}","Pos":{{"X":{},"Y":0,"Z":0}}}})", b ? "," : "", b,
                            b % 10 == 0 ? 6000 : b * 10);
    return text + "]}";
}

void with_map(App& app)
{
    app.loaded_map.map_probe = std::make_shared<editor::test::BoxProbe>(
        std::vector<editor::test::SolidBox>{{{-4000, -4000, -64}, {4000, 4000, 0}}});
    app.loaded_map.map_state = 1;
}

// The list the frame's own thread makes of the same document.
struct Listed {
    std::vector<editor::validate::ProblemEntry> problems;
    editor::validate::ProblemMarks marks;
};
Listed checked_in_frame(const base::json::Value& arena)
{
    App app = make_app();
    editor::app::replace_document(app, base::json::Value(arena));
    with_map(app);
    editor::validate::run(app);
    return {app.checks.problems, app.checks.problem_marks};
}

// Frames until the checks behind them came back; false when they never did.
bool frames_until_back(App& app)
{
    for (int frame = 0; frame < 4000; ++frame) {
        editor::validate::check_in_frame(app, Clock::now());
        if (!editor::validate::checking_behind(app))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(ChecksBehind, ABigArenaIsCheckedBesideTheFramesAndListedAsTheFrameWouldListIt)
{
    App app = make_app();
    std::atomic<int> wakes = 0;
    app.wake = [&] { ++wakes; };
    editor::app::replace_document(app, parse_value(bots_text(400)));
    with_map(app);
    const Listed expected = checked_in_frame(app.document.arena);
    ASSERT_GT(expected.problems.size(), 40u);
    ASSERT_GE(expected.marks.size(), 40u);

    editor::validate::check_in_frame(app, Clock::now());
    ASSERT_TRUE(editor::validate::checking_behind(app));
    EXPECT_TRUE(app.checks.problems.empty()) << "the list waits for the checks to come back";
    ASSERT_TRUE(frames_until_back(app));
    EXPECT_EQ(app.checks.problems, expected.problems);
    EXPECT_EQ(app.checks.problem_marks, expected.marks);
    EXPECT_EQ(app.checks.validated, std::make_pair(app.document.revision, app.loaded_map.map_state));
    EXPECT_GT(wakes.load(), 0);
    EXPECT_GT(app.checks.probe.remembered(), 0u) << "the map's answers are kept for the next checks";
    // Nothing moved: the next frame asks nothing.
    editor::validate::check_in_frame(app, Clock::now());
    EXPECT_FALSE(editor::validate::checking_behind(app));
}

TEST(ChecksBehind, ChecksOfADocumentThatMovedMeanwhileAreNotShown)
{
    App app = make_app();
    editor::app::replace_document(app, parse_value(bots_text(400)));
    with_map(app);
    editor::validate::check_in_frame(app, Clock::now());
    ASSERT_TRUE(editor::validate::checking_behind(app));
    // Bot 0 comes back onto the floor while they run; the edit is recorded, as the frame's end does.
    auto& bots = *app.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
    bots[0] = parse_value(R"({"Id":"b0","Pos":{"X":5,"Y":0,"Z":0}})");
    editor::mark_changed(app.document);
    editor::commit_edits(app.document);
    const Listed expected = checked_in_frame(app.document.arena);
    ASSERT_TRUE(frames_until_back(app));
    EXPECT_EQ(app.checks.validated, std::make_pair(app.document.revision, app.loaded_map.map_state));
    EXPECT_EQ(app.checks.problems, expected.problems);
    EXPECT_EQ(app.checks.problem_marks, expected.marks);
}

// Where the recorded snapshot isn't the document (an edit not yet committed), or the arena is small, the frame checks
// on its own thread at once; and whoever needs the list now gets the current one even with checks behind.
TEST(ChecksBehind, TheFrameChecksItselfWhereNoSnapshotServesAndAnyoneWhoMustKnowNowWaits)
{
    struct Case {
        const char* name;
        int bots;
        bool edited;
    };
    for (const Case& c : {Case{"small", 20, false}, Case{"big, an edit not yet recorded", 400, true}}) {
        SCOPED_TRACE(c.name);
        App app = make_app();
        editor::app::replace_document(app, parse_value(bots_text(c.bots)));
        with_map(app);
        if (c.edited)
            editor::mark_changed(app.document);
        editor::validate::check_in_frame(app, Clock::now());
        EXPECT_FALSE(editor::validate::checking_behind(app));
        EXPECT_EQ(app.checks.problems, checked_in_frame(app.document.arena).problems);
    }

    App app = make_app();
    editor::app::replace_document(app, parse_value(bots_text(400)));
    with_map(app);
    editor::validate::check_in_frame(app, Clock::now());
    ASSERT_TRUE(editor::validate::checking_behind(app));
    editor::validate::run_if_stale(app, Clock::now());
    EXPECT_FALSE(editor::validate::checking_behind(app));
    EXPECT_EQ(app.checks.problems, checked_in_frame(app.document.arena).problems);
}

// The bots' compile problems are read from their compiled entries again only when an entry was made, replaced or
// dropped since: an edit that compiled nothing (a name, an arena setting) checks the arena without reading the
// thousands of entries of a big one again, behind the frames or in them; and the list is the one a first read gives.
TEST(ChecksBehind, CompileProblemsAreReadAgainOnlyAfterAnEntryMoved)
{
    constexpr int count = 400;
    App app = make_app();
    editor::app::replace_document(app, parse_value(bots_text(count)));
    with_map(app);
    app.run_preview.derived_motions = std::make_shared<editor::arena::DerivedMotions>();
    editor::arena::CompiledMotions& cache = editor::botview::compiled_motions(app.bot_view);
    for (int b = 0; b < count; ++b) {
        editor::arena::CompiledVariant entry;
        entry.problems = {{"The keys do not read.", "compile", 2}};
        entry.made = ++cache.generation;
        cache.insert_or_assign({"b" + std::to_string(b), "v1"}, std::move(entry));
    }
    const auto compile_problems = [&] {
        return std::count_if(app.checks.problems.begin(), app.checks.problems.end(),
                             [](const editor::validate::ProblemEntry& p) { return p.code == "compile"; });
    };
    // The list as a first read of the entries gives it, checked on the frame's thread.
    const auto read_afresh = [&] {
        App fresh = make_app();
        editor::app::replace_document(fresh, base::json::Value(app.document.arena));
        with_map(fresh);
        fresh.run_preview.derived_motions = std::make_shared<editor::arena::DerivedMotions>();
        editor::botview::compiled_motions(fresh.bot_view) = cache;
        // Listed anew from the entries, not taken from the copy's last listing.
        editor::botview::compiled_motions(fresh.bot_view).problems_listed.reset();
        editor::validate::run(fresh);
        return fresh.checks.problems;
    };
    const auto rename = [&](std::string_view name) {
        return [&app, name = std::string(name)] {
            auto edit = editor::begin_edit(app.document, "Rename");
            edit.arena().get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value(name));
        };
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::uint64_t read;
        long compile_problems;
    };
    const std::vector<Case> cases = {
        {"the arena renamed", rename("m"), 0, count},
        {"that undone", [&] { (void)editor::undo(app.document, false); }, 0, count},
        // Each with an edit, as the key edit that compiled the entry again is: the checks follow the document.
        {"one entry compiled again with another problem",
         [&] {
             rename("p")();
             auto& entry = cache.find({"b7", "v1"})->second;
             entry.problems = {{"The recipe's end is off the floor.", "compile", 1}};
             entry.made = ++cache.generation;
         },
         count, count},
        {"one entry dropped",
         [&] {
             rename("q")();
             cache.erase({"b8", "v1"});
             ++cache.generation;
         },
         count - 1, count - 1},
        {"the arena renamed again", rename("o"), 0, count - 1},
    };
    editor::validate::check_in_frame(app, Clock::now());
    ASSERT_TRUE(frames_until_back(app));
    ASSERT_EQ(compile_problems(), count);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        editor::commit_edits(app.document);
        const std::uint64_t before = editor::botview::compiled_motions(app.bot_view).problems_put_in_lists;
        editor::validate::check_in_frame(app, Clock::now());
        ASSERT_TRUE(frames_until_back(app));
        EXPECT_EQ(editor::botview::compiled_motions(app.bot_view).problems_put_in_lists - before, c.read);
        EXPECT_EQ(compile_problems(), c.compile_problems);
        EXPECT_EQ(app.checks.problems, read_afresh());
    }
}

// A compile that comes back after the checks were handed out, with no edit of the document since (the opening of a
// big arena whose compiles outrun its first checks, an edit's compile taken a frame after its checks), brings its
// problems into the list: whether it came in before those checks were back or after.
TEST(ChecksBehind, ACompileThatComesInAfterTheChecksBringsItsProblemsIntoTheList)
{
    constexpr int count = 300;
    for (const bool while_checking : {false, true}) {
        SCOPED_TRACE(while_checking ? "while the checks ran" : "after they were back");
        App app = make_app();
        editor::app::replace_document(app, parse_value(bots_text(count)));
        with_map(app);
        app.run_preview.derived_motions = std::make_shared<editor::arena::DerivedMotions>();
        editor::arena::CompiledMotions& cache = editor::botview::compiled_motions(app.bot_view);
        const auto compile_problems = [&] {
            return std::count_if(app.checks.problems.begin(), app.checks.problems.end(),
                                 [](const editor::validate::ProblemEntry& p) { return p.code == "compile"; });
        };
        const auto compiled = [&](int bot) {
            editor::arena::CompiledVariant entry;
            entry.problems = {{"The keys do not read.", "compile", 2}};
            entry.made = ++cache.generation;
            cache.insert_or_assign({"b" + std::to_string(bot), "v1"}, std::move(entry));
        };
        compiled(1);
        editor::validate::check_in_frame(app, Clock::now());
        ASSERT_TRUE(editor::validate::checking_behind(app));
        if (while_checking)
            compiled(2);
        ASSERT_TRUE(frames_until_back(app));
        if (!while_checking)
            compiled(2);
        // The frames go on with nothing edited.
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(frames_until_back(app));
        EXPECT_EQ(compile_problems(), 2);
    }
}

// In an arena of a thousand bots, the checks behind the frames take from the history only the items that differ
// from those they took the last time (all of them the first time), and list what the frame's own thread lists.
TEST(ChecksBehind, TheChecksTakeOnlyTheSnapshotsItemsThatMoved)
{
    constexpr int count = 1000;
    App app = make_app();
    editor::app::replace_document(app, parse_value(bots_text(count)));
    with_map(app);
    auto& bots = *app.document.arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>();
    const auto move_bot = [&](int b, int x) {
        return [&, b, x] {
            bots[static_cast<std::size_t>(b)] =
                parse_value(fmt::format(R"({{"Id":"b{}","Pos":{{"X":{},"Y":0,"Z":0}}}})", b, x));
            editor::mark_changed(app.document);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::uint64_t taken;
    };
    const std::vector<Case> cases = {
        {"the first checks", [] {}, count},
        {"bot 0 moved onto the floor", move_bot(0, 5), 1},
        {"bot 3 moved off it", move_bot(3, 7000), 1},
        {"the arena renamed",
         [&] {
             auto edit = editor::begin_edit(app.document, "Rename");
             edit.arena().get_if<base::json::Object>()->insert_or_assign("Name", base::json::Value("m"));
         },
         0},
        {"that undone", [&] { (void)editor::undo(app.document, false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        editor::commit_edits(app.document);
        const std::uint64_t before = app.checks.behind_items_copied;
        editor::validate::check_in_frame(app, Clock::now());
        ASSERT_TRUE(editor::validate::checking_behind(app));
        ASSERT_TRUE(frames_until_back(app));
        EXPECT_EQ(app.checks.behind_items_copied - before, c.taken);
        const Listed expected = checked_in_frame(app.document.arena);
        EXPECT_EQ(app.checks.problems, expected.problems);
        EXPECT_EQ(app.checks.problem_marks, expected.marks);
    }
}

} // namespace
