// The undo history: snapshots that share unchanged elements, restoring them, the limits of the history, and undo and
// redo of the open document across a drag.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/history.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/snapshot.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;
namespace history = editor::history;

const char* const arena_text = R"({"Id":"a1","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s1","Pos":{"X":0}}],"Team":"T"},
    "Bots":[{"Id":"b1","Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}]},{"Id":"b2"}],
    "Routes":[{"Id":"r1","Recording":{"Rate":64,"Frames":[1,2,3]},"Name":"r"}],"Rules":{"Win":{"When":"Kills"}}})";

Value& member(Value& value, std::string_view name)
{
    return *value.get_if<Object>()->find(name);
}

TEST(Snapshot, SharesUnchangedElementsAndRestores)
{
    Value doc = parse_value(arena_text);
    auto first = history::snapshot(doc, nullptr);
    EXPECT_TRUE(first.changed);
    EXPECT_GT(first.snapshot.bytes, 0u);
    // A variant's compiled motion is derived from its recipe and is not kept.
    EXPECT_EQ(text_of(history::restore(first.snapshot)), [&] {
        std::string text = text_of(doc);
        std::string_view motion = R"(,"Motion":{"Steps":[]})";
        text.erase(text.find(motion), motion.size());
        return text;
    }());

    auto same = history::snapshot(doc, &first.snapshot);
    EXPECT_FALSE(same.changed);
    EXPECT_EQ(same.snapshot.bytes, 0u);
    EXPECT_EQ(same.snapshot.base, first.snapshot.base);

    // A changed name of the second bot: only that element is new.
    member(member(doc, "Bots").get_if<Array>()->at(1), "Id") = "b2";
    member(doc, "Bots").get_if<Array>()->at(1).get_if<Object>()->insert_or_assign("Name", "x");
    auto changed = history::snapshot(doc, &first.snapshot);
    EXPECT_TRUE(changed.changed);
    const auto& bots_before = first.snapshot.pieces[1].items;
    const auto& bots_after = changed.snapshot.pieces[1].items;
    EXPECT_EQ(changed.snapshot.pieces[1].path, "Bots");
    EXPECT_EQ(bots_after[0], bots_before[0]);
    EXPECT_NE(bots_after[1], bots_before[1]);
    EXPECT_EQ(changed.snapshot.pieces[0].items[0], first.snapshot.pieces[0].items[0]);
    EXPECT_EQ(changed.snapshot.bytes, history::value_size(*bots_after[1]->light));

    // A bot's compiled motion is derived: it alone is no change.
    auto& variant = member(member(doc, "Bots").get_if<Array>()->at(0), "Variants").get_if<Array>()->at(0);
    member(variant, "Motion") = parse_value(R"({"Steps":[1]})");
    EXPECT_FALSE(history::snapshot(doc, &changed.snapshot).changed);

    // A route whose recording is unchanged shares it even when its name changes; the recording comes back at its
    // place.
    auto& route = member(doc, "Routes").get_if<Array>()->at(0);
    member(route, "Name") = "renamed";
    auto renamed = history::snapshot(doc, &changed.snapshot);
    EXPECT_TRUE(renamed.changed);
    EXPECT_EQ(renamed.snapshot.pieces[2].items[0]->recording, changed.snapshot.pieces[2].items[0]->recording);
    EXPECT_EQ(text_of(history::restore_elements(renamed.snapshot.pieces[2].items)[0]),
        R"({"Id":"r1","Recording":{"Rate":64,"Frames":[1,2,3]},"Name":"renamed"})");

    // Moving an element to another place is a change although every element is shared.
    auto& bots = *member(doc, "Bots").get_if<Array>();
    std::swap(bots[0], bots[1]);
    auto moved = history::snapshot(doc, &renamed.snapshot);
    EXPECT_TRUE(moved.changed);
    EXPECT_EQ(moved.snapshot.bytes, 0u);
}

TEST(Snapshot, RestoreEdgeCases)
{
    auto item = [](const char* light, const char* recording, std::size_t index) {
        history::SnapshotItem made;
        made.light = std::make_shared<const Value>(parse_value(light));
        if (recording)
            made.recording = std::make_shared<const Value>(parse_value(recording));
        made.recording_index = index;
        return std::make_shared<const history::SnapshotItem>(made);
    };
    std::vector<std::shared_ptr<const history::SnapshotItem>> items { item(R"({"Id":"r1","A":1})", "[1]", 0),
        item(R"({"Id":"r2"})", "[2]", 5), item("7", "[3]", 0) };
    auto elements = history::restore_elements(items);
    EXPECT_EQ(text_of(elements[0]), R"({"Recording":[1],"Id":"r1","A":1})");
    EXPECT_EQ(text_of(elements[1]), R"({"Id":"r2","Recording":[2]})");
    EXPECT_EQ(text_of(elements[2]), "7");

    history::Snapshot empty;
    empty.base = std::make_shared<const Value>(parse_value(R"({"Id":"a"})"));
    EXPECT_EQ(text_of(history::restore(empty)), R"({"Id":"a"})");
    empty.pieces.push_back({ "Player.Spawns", { item(R"({"Id":"s1"})", nullptr, 0) } });
    EXPECT_EQ(text_of(history::restore(empty)), R"({"Id":"a","Player":{"Spawns":[{"Id":"s1"}]}})");

    EXPECT_EQ(text_of(history::strip_collections(parse_value(arena_text))),
        text_of(parse_value(R"({"Id":"a1","Name":"n","Format":2,"Player":{"Spawns":[],"Team":"T"},"Bots":[],
            "Routes":[],"Rules":{"Win":{"When":"Kills"}}})")));
}

TEST(Snapshot, SizesAndHashStreams)
{
    EXPECT_EQ(history::value_size(parse_value(R"({"A":[1,"xy"]})")), 139u);
    auto stream = [](const Value& value) {
        std::vector<std::uint8_t> out;
        history::value_hash(out, value);
        return out;
    };
    EXPECT_EQ(stream(Value(2)), stream(Value(2.0)));
    EXPECT_EQ(stream(Value(-2)), stream(Value(-2.0)));
    EXPECT_NE(stream(parse_value(R"(["ab","c"])")), stream(parse_value(R"(["a","bc"])")));
    EXPECT_EQ(stream(Value(nullptr)), std::vector<std::uint8_t> { 0 });
}

TEST(History, RecordingAndLimits)
{
    history::History h;
    Value doc = parse_value(R"({"Id":"a","Bots":[]})");
    EXPECT_TRUE(history::record(h, doc));
    EXPECT_FALSE(history::record(h, doc));
    for (int i = 1; i <= 101; ++i) {
        doc.get_if<Object>()->insert_or_assign("Name", std::to_string(i));
        EXPECT_TRUE(history::record(h, doc));
    }
    EXPECT_EQ(h.undo.size(), 100u);
    // The oldest state (no name) is gone: the oldest entry left is name 1.
    EXPECT_EQ(text_of(history::restore(h.undo.front())), R"({"Id":"a","Bots":[],"Name":"1"})");

    // An unchanged recording keeps the redo entries.
    ASSERT_TRUE(history::step_back(h));
    EXPECT_EQ(h.redo.size(), 1u);
    Value restored = history::restore(*h.current);
    EXPECT_FALSE(history::record(h, restored));
    EXPECT_EQ(h.redo.size(), 1u);
}

TEST(History, ByteBudget)
{
    auto sized = [](std::uint64_t bytes) {
        history::Snapshot s;
        s.base = std::make_shared<const Value>(Object {});
        s.bytes = bytes;
        return s;
    };
    history::History h;
    history::push_current(h, sized(100'000'000));
    history::push_current(h, sized(100'000'000));
    EXPECT_EQ(h.undo.size(), 1u);
    history::push_current(h, sized(100'000'000));
    // Two undo entries and the current make 3 * 10^8, above 2^28: the oldest goes.
    EXPECT_EQ(h.undo.size(), 1u);
    EXPECT_EQ(history::total_bytes(h), 200'000'000u);

    // Exactly the limit is allowed; one byte more is not. The current alone may be larger than the limit.
    history::History exact;
    history::push_current(exact, sized(68'435'456));
    history::push_current(exact, sized(200'000'000));
    EXPECT_EQ(exact.undo.size(), 1u);
    history::History over;
    history::push_current(over, sized(68'435'457));
    history::push_current(over, sized(200'000'000));
    EXPECT_TRUE(over.undo.empty());
    history::push_current(over, sized(300'000'000));
    EXPECT_TRUE(over.undo.empty());
    EXPECT_EQ(over.current->bytes, 300'000'000u);
}

// One frame of the editor: an edit of the document, ended with the commit step, then the frame's recording.
void drag_frame(editor::OpenDocument& document, double x)
{
    auto& spawn = editor::arena::array_at_path_mut(document.arena, "Player.Spawns")->at(0);
    editor::arena::set_field(spawn, "Pos", Object({ { "X", x } }));
    editor::mark_changed(document);
}

TEST(UndoRedo, ADragIsOneStep)
{
    editor::OpenDocument document;
    editor::install(document, parse_value(R"({"Id":"a","Player":{"Spawns":[{"Pos":{"X":0}}]}})"));
    EXPECT_EQ(text_of(document.arena), R"({"Id":"a","Player":{"Spawns":[{"Id":"s1","Pos":{"X":0}}]}})");
    EXPECT_TRUE(document.history.undo.empty());
    EXPECT_EQ(document.revision, document.recorded_revision);
    editor::select(document, 0, editor::ObjectKind::Spawn);

    // The drag: the edits of several frames while the mouse is held, the history recorded only after it ends.
    for (double x : { 1.0, 2.0, 3.0 }) {
        drag_frame(document, x);
        EXPECT_EQ(editor::undo(document, true), std::nullopt); // busy: nothing at all
    }
    editor::commit_edits(document);
    EXPECT_EQ(document.history.undo.size(), 1u);
    editor::commit_edits(document);
    EXPECT_EQ(document.history.undo.size(), 1u);

    // An edit in the same frame as the undo is recorded first and is what gets undone.
    drag_frame(document, 9);
    EXPECT_EQ(editor::undo(document, false), std::nullopt);
    EXPECT_EQ(text_of(document.arena), R"({"Id":"a","Player":{"Spawns":[{"Id":"s1","Pos":{"X":3.0}}]}})");
    EXPECT_EQ(editor::undo(document, false), std::nullopt);
    EXPECT_EQ(text_of(document.arena), R"({"Id":"a","Player":{"Spawns":[{"Id":"s1","Pos":{"X":0}}]}})");
    EXPECT_EQ(document.selection.kind, editor::ObjectKind::Spawn);
    EXPECT_EQ(document.revision, document.recorded_revision);
    EXPECT_EQ(editor::undo(document, false), editor::nothing_to_undo);
    EXPECT_EQ(document.history.redo.size(), 2u);

    EXPECT_EQ(editor::redo(document, false), std::nullopt);
    EXPECT_EQ(text_of(document.arena), R"({"Id":"a","Player":{"Spawns":[{"Id":"s1","Pos":{"X":3.0}}]}})");
    drag_frame(document, 5);
    EXPECT_EQ(editor::redo(document, false), editor::nothing_to_redo);
    EXPECT_TRUE(document.history.redo.empty());
}

TEST(UndoRedo, RestoreClearsASelectionThatIsGone)
{
    editor::OpenDocument document;
    editor::install(document, parse_value(R"({"Id":"a","Bots":[]})"));
    editor::arena::array_at_path_mut(document.arena, "Bots")->push_back(parse_value(R"({"Layout":2})"));
    editor::mark_changed(document);
    editor::select(document, 0, editor::ObjectKind::Bot);
    EXPECT_EQ(document.layout, 2);
    EXPECT_EQ(editor::undo(document, false), std::nullopt);
    EXPECT_EQ(document.selection.kind, editor::ObjectKind::None);
}

} // namespace
