// Recording an edit of a big arena: the undo step compares the bots the edit wrote, not all of them, and comes out
// as the step a comparison of every bot makes.
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/history.h"
#include "tolvo-editor/document/settings_writers.h"
#include "tolvo-editor/document/snapshot.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using editor::OpenDocument;
using editor::test::parse_value;
using editor::test::text_of;
namespace history = editor::history;

constexpr std::size_t bot_count = 60;

// Bots of two variants each, one of them with compiled motion, beside an arena setting.
Value arena_of_bots()
{
    std::string text = R"({"Id":"a1","Rules":{"Win":{"When":"AllBotsDead"}},"Bots":[)";
    for (std::size_t b = 0; b < bot_count; ++b)
        text += (b ? "," : "") + std::string(R"({"Id":"b)") + std::to_string(b) + R"(","Name":"Bot )" +
                std::to_string(b) + R"(","Pos":{"X":)" + std::to_string(b * 64) +
                R"(,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}},)"
                R"({"Id":"v2","Recipe":{"Kind":"Hold"}}]})";
    return parse_value(text + "]}");
}

Object& object(Value& value) { return *value.get_if<Object>(); }
Array& bots(Value& arena) { return *object(arena).find("Bots")->get_if<Array>(); }

void rename(editor::Edit& edit, std::size_t bot, const char* name)
{
    object(*editor::writers::bot(edit, bot)).insert_or_assign("Name", Value(name));
}

struct Case {
    const char* name;
    std::function<void(OpenDocument&)> change;
    std::size_t compared; // bots compared by recording it
};

// Each change leaves its undo step to be recorded by the frame's commit.
const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"one bot renamed",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Rename bot");
             rename(edit, 7, "Seven");
         },
         1},
        {"one variant's recipe changed",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Edit variant");
             object(*editor::writers::variant(edit, 5, 1))
                 .insert_or_assign("Recipe", parse_value(R"({"Kind":"Hold","Crouch":true})"));
         },
         1},
        {"two edits of two bots before one recording",
         [](OpenDocument& d) {
             rename(*std::make_unique<editor::Edit>(d, "Rename bot"), 40, "Forty");
             rename(*std::make_unique<editor::Edit>(d, "Rename bot"), 3, "Three");
         },
         2},
        {"a bot written to with nothing changed",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Rename bot");
             rename(edit, 9, "Bot 9");
         },
         1},
        {"an arena setting",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Set win rule");
             editor::writers::set_win_rule(edit.arena_outside_bots(), "Kills", 3);
         },
         0},
        {"a member set outside the bots",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Name arena");
             edit.set("", "Name", Value("Yard"));
         },
         0},
        {"every bot turned",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Turn bots");
             for (std::size_t b = 0; b < bot_count; ++b)
                 object(*editor::writers::bot(edit, b)).insert_or_assign("Yaw", Value(45));
         },
         bot_count},
        // The count moved: every bot after it is at another place.
        {"one bot removed",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Delete bot");
             bots(edit.arena()).erase(bots(edit.arena()).begin() + 39);
         },
         bot_count - 1},
        {"a bot written through the whole arena",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Turn bot");
             object(bots(edit.arena())[12]).insert_or_assign("Yaw", Value(10));
         },
         bot_count},
        {"a derived member written with its bot said",
         [](OpenDocument& d) {
             object(bots(d.arena)[21]).insert_or_assign("Note", Value("derived"));
             const std::size_t written[] = {21};
             editor::note_unrecorded_writes(d, written);
         },
         1},
        {"a derived member written with no bot said",
         [](OpenDocument& d) {
             object(bots(d.arena)[22]).insert_or_assign("Note", Value("derived"));
             editor::note_unrecorded_writes(d, std::nullopt);
         },
         bot_count},
        // Written by other means than the edit's doors, as Edit::written says.
        {"a bot written beside the edit, counted written by hand",
         [](OpenDocument& d) {
             auto edit = editor::begin_edit(d, "Turn bot");
             object(bots(d.arena)[14]).insert_or_assign("Yaw", Value(20));
             edit.written();
         },
         bot_count},
        // Set by hand, the flag says nothing of which bots were written.
        {"a derived member written with the flag set by hand",
         [](OpenDocument& d) {
             object(bots(d.arena)[23]).insert_or_assign("Note", Value("derived"));
             d.unrecorded_writes = true;
         },
         bot_count},
        // The first write raised the revision without saying what it wrote: the second's bot is not all there is.
        {"a write that raised the revision alone, then an edit of one bot",
         [](OpenDocument& d) {
             object(bots(d.arena)[2]).insert_or_assign("Yaw", Value(30));
             ++d.revision;
             auto edit = editor::begin_edit(d, "Rename bot");
             rename(edit, 50, "Fifty");
         },
         bot_count},
    };
    return all;
}

// Whether the items of `made` are those of `before` exactly where the items of `whole` are.
void expect_same_sharing(const history::Snapshot& made, const history::Snapshot& whole,
                         const history::Snapshot& before)
{
    ASSERT_EQ(made.pieces.size(), whole.pieces.size());
    for (std::size_t p = 0; p < made.pieces.size(); ++p) {
        const auto& items = made.pieces[p].items;
        const auto& want = whole.pieces[p].items;
        ASSERT_EQ(items.size(), want.size()) << made.pieces[p].path;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& old = before.pieces[p].items;
            const bool kept = i < old.size() && items[i] == old[i];
            const bool whole_kept = i < old.size() && want[i] == old[i];
            EXPECT_EQ(kept, whole_kept) << made.pieces[p].path << " " << i;
        }
    }
    EXPECT_EQ(made.base == before.base, whole.base == before.base);
}

TEST(RecordingAnEdit, ComparesOnlyTheBotsItWroteAndRecordsWhatComparingAllDoes)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        OpenDocument document;
        editor::install(document, arena_of_bots());
        // A first edit recorded, so that the step compared is one of an arena already edited.
        {
            auto edit = editor::begin_edit(document, "Rename bot");
            rename(edit, 1, "One");
        }
        editor::commit_edits(document);
        const history::Snapshot before = *document.history.current;
        const std::size_t undo_before = document.history.undo.size();

        c.change(document);
        const history::SnapshotResult whole = history::snapshot(document.arena, &before);
        const std::uint64_t compared_before = document.history.compared;
        editor::commit_edits(document);

        EXPECT_EQ(document.history.compared - compared_before, c.compared);
        const history::Snapshot& made = *document.history.current;
        EXPECT_EQ(text_of(history::restore(made)), text_of(document.arena));
        EXPECT_EQ(document.history.undo.size() - undo_before, whole.changed ? 1u : 0u);
        expect_same_sharing(made, whole.snapshot, before);

        // Undone, the arena is the one before the change, and recording the undo compares no bot.
        if (whole.changed) {
            const std::uint64_t compared_undo = document.history.compared;
            ASSERT_FALSE(editor::undo(document, false));
            EXPECT_EQ(text_of(document.arena), text_of(history::restore(before)));
            EXPECT_EQ(document.history.compared, compared_undo);
        }
    }
}

} // namespace
