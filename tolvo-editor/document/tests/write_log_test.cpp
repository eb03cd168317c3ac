// The log of which bots each revision wrote answers only what it can vouch for: a revision that wrote any bot, one
// raised with no note, or one it no longer holds makes the answer "can't tell", never a shorter list.
#include "tolvo-editor/document/write_log.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using editor::WriteLog;
using Bots = std::optional<std::vector<std::size_t>>;

TEST(WriteLog, TellsTheBotsWrittenOnlyWhenEveryRevisionBetweenSaysWhich)
{
    // A set list goes in as a span over its elements and an unset one as nullopt, which notes a
    // write of any bot. An empty list is something else: a revision known to have written no bot.
    const auto note = [](WriteLog& log, std::uint64_t revision, Bots bots) {
        if (bots)
            editor::log_writes(log, revision, std::span<const std::size_t>(*bots));
        else
            editor::log_writes(log, revision, std::nullopt);
    };
    // Each case fills a fresh log through `notes`, then asks for the revisions after `since` up to
    // and including `now`, so 4 to 5 covers revision 5 alone. An expected empty list means "known
    // to be none", nullopt means "can't tell".
    struct Case {
        const char* name;
        std::function<void(WriteLog&)> notes;
        std::uint64_t since;
        std::uint64_t now;
        Bots expected;
    };
    const std::vector<Case> cases = {
        {"one revision", [&](WriteLog& l) { note(l, 5, std::vector<std::size_t> {3}); }, 4, 5,
         std::vector<std::size_t> {3}},
        {"nothing since", [&](WriteLog& l) { note(l, 5, std::vector<std::size_t> {3}); }, 5, 5,
         std::vector<std::size_t> {}},
        {"several, joined in order, each once",
         [&](WriteLog& l) {
             // Bot 2 is noted twice and comes back once, and the answer is sorted: {9, 2} and {2,
             // 4} give {2, 4, 9}. The empty note of revision 6 still counts as a note, so the run
             // from 5 to 7 has no gap.
             note(l, 5, std::vector<std::size_t> {9, 2});
             note(l, 6, std::vector<std::size_t> {});
             note(l, 7, std::vector<std::size_t> {2, 4});
         },
         4, 7, std::vector<std::size_t> {2, 4, 9}},
        {"notes of one revision add up",
         [&](WriteLog& l) {
             note(l, 5, std::vector<std::size_t> {7});
             note(l, 5, std::vector<std::size_t> {1});
         },
         4, 5, std::vector<std::size_t> {1, 7}},
        {"only those after since",
         [&](WriteLog& l) {
             // The write of any bot sits at `since` itself, outside the range asked for, so it
             // must not spoil the answer for revision 6.
             note(l, 5, std::nullopt);
             note(l, 6, std::vector<std::size_t> {8});
         },
         5, 6, std::vector<std::size_t> {8}},
        {"a write of any bot between",
         [&](WriteLog& l) {
             // One such revision in the middle spoils the whole range, although its neighbours
             // both name their bots.
             note(l, 5, std::vector<std::size_t> {1});
             note(l, 6, std::nullopt);
             note(l, 7, std::vector<std::size_t> {2});
         },
         4, 7, std::nullopt},
        {"a revision raised without a note",
         [&](WriteLog& l) {
             // Revision 6 is missing between the two notes; answering {1, 2} would hide whatever
             // it wrote.
             note(l, 5, std::vector<std::size_t> {1});
             note(l, 7, std::vector<std::size_t> {2});
         },
         4, 7, std::nullopt},
        {"the last revisions not noted", [&](WriteLog& l) { note(l, 5, std::vector<std::size_t> {1}); }, 4, 6,
         std::nullopt},
        {"older than the log holds",
         [&](WriteLog& l) {
             // One note more than the log holds pushes out revision 1, which a question from 0
             // needs.
             for (std::uint64_t r = 1; r <= editor::max_logged_revisions + 1; ++r)
                 note(l, r, std::vector<std::size_t> {0});
         },
         0, editor::max_logged_revisions + 1, std::nullopt},
        {"as old as the log holds",
         [&](WriteLog& l) {
             // Each revision notes a bot equal to its own number, so the expected bot shows that
             // the newest revision's note was read and no other.
             for (std::uint64_t r = 1; r <= editor::max_logged_revisions + 1; ++r)
                 note(l, r, std::vector<std::size_t> {r});
         },
         editor::max_logged_revisions, editor::max_logged_revisions + 1,
         std::vector<std::size_t> {editor::max_logged_revisions + 1}},
        {"more bots than a revision holds",
         [&](WriteLog& l) {
             // The bots are all different, so joining duplicates can't bring the list back under
             // the limit.
             std::vector<std::size_t> many(editor::max_logged_bots + 1);
             for (std::size_t i = 0; i < many.size(); ++i)
                 many[i] = i;
             note(l, 5, many);
         },
         4, 5, std::nullopt},
        {"asked from ahead of now", [&](WriteLog& l) { note(l, 5, std::vector<std::size_t> {1}); }, 6, 5,
         std::nullopt},
        // Another document's revisions, lower than those noted: the older notes are no guide to them.
        {"a lower revision noted after higher ones",
         [&](WriteLog& l) {
             // The question is about 8 and 9, which were both noted, yet the later note of 3 makes
             // those notes void.
             note(l, 8, std::vector<std::size_t> {1});
             note(l, 9, std::vector<std::size_t> {1});
             note(l, 3, std::vector<std::size_t> {2});
         },
         7, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLog log;
        c.notes(log);
        EXPECT_EQ(editor::bots_written_between(log, c.since, c.now), c.expected);
    }
}

// Gives an arena whose bots have the ids b0, b1 and so on, in index order; a count of 0 gives an
// empty list. The parse results are used unchecked because the text built here is well formed.
base::json::Value arena_of_bots(int count)
{
    std::string text = R"({"Id":"a1","Name":"n","Bots":[)";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(R"({"Id":"b)") + std::to_string(i) + R"(","Name":"bot"})";
    text += "]}";
    auto parsed = base::json::parse(text);
    return base::json::read_json_value(parsed->root()).value();
}

// The reference points into the given arena, so it holds only while that arena's list of bots
// stays as it is. "Bots" must be an array with more than `i` elements; nothing here checks it.
base::json::Value& bot_in(base::json::Value& arena, std::size_t i)
{
    return (*arena.get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>())[i];
}

// An undo or redo says which bots it made again: the one its step had written, none for a setting, and any when the
// count of bots changed.
TEST(WriteLog, UndoAndRedoSayTheBotsTheyMadeAgain)
{
    // `expected` holds for the undo and the redo alike, since both make the same bots again.
    struct Case {
        const char* name;
        std::function<void(editor::OpenDocument&)> edit;
        Bots expected;
    };
    const std::vector<Case> cases = {
        {"a bot renamed",
         [](editor::OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Rename bot");
             // The index is given twice and must agree: arena_for_bot(2) says which bot the edit
             // writes, which the expected {2} rests on, and bot_in picks that bot out of the arena
             // returned.
             bot_in(edit.arena_for_bot(2), 2).get_if<base::json::Object>()->insert_or_assign(
                 "Name", base::json::Value("renamed"));
         },
         std::vector<std::size_t> {2}},
        {"an arena setting",
         [](editor::OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Rename arena");
             edit.arena_outside_bots().get_if<base::json::Object>()->insert_or_assign("Name",
                                                                                       base::json::Value("other"));
         },
         std::vector<std::size_t> {}},
        {"a bot added",
         [](editor::OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Add bot");
             // The count goes from 5 to 6, so undo and redo each change it and no list of indices
             // can describe the step.
             edit.arena().get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->push_back(
                 arena_of_bots(1).get_if<base::json::Object>()->find("Bots")->get_if<base::json::Array>()->front());
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::OpenDocument document;
        // Five bots, so that index 2 of the rename case exists and has neighbours that must not be
        // reported.
        editor::install(document, arena_of_bots(5));
        c.edit(document);
        editor::commit_edits(document);
        // Undo comes first: it leaves the step that the redo then needs.
        for (const bool back : {true, false}) {
            SCOPED_TRACE(back ? "undo" : "redo");
            // Read anew for each direction, so the range asked about covers only what this undo or
            // redo raised, not the edit before it.
            const std::uint64_t before = document.revision;
            ASSERT_EQ(back ? editor::undo(document, false) : editor::redo(document, false), std::nullopt);
            EXPECT_EQ(editor::bots_written_between(document.writes, before, document.revision), c.expected);
        }
    }
}

} // namespace
