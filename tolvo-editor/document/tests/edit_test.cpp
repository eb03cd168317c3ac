// The edit scope: one mark per edit, the name the recorded undo step keeps, and an edit that wrote nothing.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"

#include "tolvo-editor/document/tests/step_names.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

namespace {

using editor::begin_edit;
using editor::OpenDocument;
using editor::test::parse_value;
using editor::test::text_of;

// Both flags are cleared after the install, so a test that later finds them true knows its own
// edit raised them.
OpenDocument open_arena()
{
    OpenDocument document;
    editor::install(document, parse_value(R"({"Id":"a1","Name":"Mid","Format":2,"Rules":{"Win":{"When":"Kills"}}})"));
    document.redraw = false;
    document.rebuild = false;
    return document;
}

TEST(EditScope, MarksOnceAndNamesTheUndoStepUndoAndRedoSay)
{
    OpenDocument document = open_arena();
    const std::uint64_t before = document.revision;
    {
        // The edit lives to the end of this block, and its marks are made when it goes out of
        // scope. Without the inner braces the checks that follow would still see the old revision.
        auto edit = begin_edit(document, "Rename arena");
        edit.set("", "Name", base::json::Value("Long"));
        edit.set("Rules.Win", "When", base::json::Value("Time"));
        // Nothing is marked while the edit is open.
        EXPECT_EQ(document.revision, before);
    }
    // Two members were set, yet the revision rises by one: the mark belongs to the edit, not to
    // each write.
    EXPECT_EQ(document.revision, before + 1);
    EXPECT_TRUE(document.redraw);
    EXPECT_TRUE(document.rebuild);
    EXPECT_NE(text_of(document.arena).find(R"("Name":"Long")"), std::string::npos) << text_of(document.arena);
    EXPECT_NE(text_of(document.arena).find(R"("Win":{"When":"Time"})"), std::string::npos) << text_of(document.arena);
    // Before the frame records it, undo already says what it takes back.
    EXPECT_EQ(editor::test::undo_name(document), "Rename arena");
    editor::commit_edits(document);
    EXPECT_EQ(editor::test::undo_name(document), "Rename arena");
    EXPECT_EQ(editor::test::redo_name(document), "");

    // An unnamed edit after it is an unnamed step.
    {
        // The step before has a name, so this would catch an unnamed edit that took over the last
        // one's.
        auto edit = begin_edit(document, "");
        edit.set("Rules.Win", "When", base::json::Value("Kills"));
    }
    editor::commit_edits(document);
    EXPECT_EQ(editor::test::undo_name(document), "");

    // Undo returns something false when it worked. The stack held the named step and then the
    // unnamed one, so the first undo leaves "Rename arena" next to undo.
    ASSERT_FALSE(editor::undo(document, false));
    EXPECT_EQ(editor::test::redo_name(document), "");
    EXPECT_EQ(editor::test::undo_name(document), "Rename arena");
    ASSERT_FALSE(editor::undo(document, false));
    EXPECT_EQ(editor::test::redo_name(document), "Rename arena");
    // Here the empty name means that no step is left to undo, whereas the empty redo name above
    // was that of the unnamed step.
    EXPECT_EQ(editor::test::undo_name(document), "");
    EXPECT_NE(text_of(document.arena).find(R"("Name":"Mid")"), std::string::npos) << text_of(document.arena);
    ASSERT_FALSE(editor::redo(document, false));
    EXPECT_EQ(editor::test::undo_name(document), "Rename arena");
}

TEST(EditScope, AGestureOfManyFramesIsOneStepWithItsNameAndAnEmptyEditChangesNothing)
{
    OpenDocument document = open_arena();
    // Three edits open and close before a single commit. Each one is complete by itself, and it is
    // the commit that makes them one undo step.
    for (int frame = 0; frame < 3; ++frame) {
        auto edit = begin_edit(document, "Move zone");
        edit.set("", "Name", base::json::Value("Mid " + std::to_string(frame)));
    }
    editor::commit_edits(document);
    EXPECT_EQ(document.history.undo.size(), 1u);
    EXPECT_EQ(editor::test::undo_name(document), "Move zone");

    // An edit closed without a write must leave the revision alone, and the commit after it must
    // neither add a step nor put the name "Nothing" on the last one.
    const std::uint64_t revision = document.revision;
    { auto edit = begin_edit(document, "Nothing"); }
    EXPECT_EQ(document.revision, revision);
    editor::commit_edits(document);
    EXPECT_EQ(document.history.undo.size(), 1u);
    EXPECT_EQ(editor::test::undo_name(document), "Move zone");
}

} // namespace
