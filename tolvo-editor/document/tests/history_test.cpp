// The undo history: snapshots that share unchanged elements, restoring them, the limits of the history, and undo and
// redo of the open document across a drag.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/history.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/snapshot.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
    // Saves are made from the snapshot: it gives back the document as it is, a variant's compiled motion included.
    EXPECT_EQ(text_of(history::restore(first.snapshot)), text_of(doc));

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

// A long recording: its fingerprint samples the frames, so a change of one between the samples is seen only by
// comparing the frames.
Value long_recording()
{
    Array frames;
    for (int i = 0; i < 200; ++i)
        frames.push_back(Value(Array { Value(i * 1.0), Value(0.5) }));
    return Object({ { "Rate", Value(64) }, { "Frames", Value(std::move(frames)) } });
}

// Whatever changed since the snapshot before, the next one restores the document's very text, sharing only what is
// bit for bit the same; what the undo history does not count as a change (a derived member, the order of members, a
// zero's sign) makes no step.
TEST(Snapshot, RestoresTheDocumentExactlyAfterEveryEdit)
{
    struct Case {
        const char* edit;
        std::function<void(Value&)> apply;
        bool changed;
    };
    auto bot = [](Value& doc, std::size_t i) -> Object& {
        return *member(doc, "Bots").get_if<Array>()->at(i).get_if<Object>();
    };
    auto route = [](Value& doc) -> Object& { return *member(doc, "Routes").get_if<Array>()->at(0).get_if<Object>(); };
    auto spawn_pos = [](Value& doc) -> Object& {
        Value& spawn = member(doc, "Player").get_if<Object>()->find("Spawns")->get_if<Array>()->at(0);
        return *member(spawn, "Pos").get_if<Object>();
    };
    const std::vector<Case> cases = {
        { "nothing", [](Value&) {}, false },
        { "a derived motion recompiled",
            [&](Value& d) {
                member(bot(d, 0).find("Variants")->get_if<Array>()->at(0), "Motion") = parse_value(R"({"Steps":[4]})");
            },
            false },
        { "a bot's offset bound computed",
            [&](Value& d) { bot(d, 1).find("Randomness")->get_if<Object>()->insert_or_assign("OffsetMax", Value(2.5)); },
            false },
        { "members of a bot reordered",
            [&](Value& d) {
                Object& members = bot(d, 0);
                Value id = *members.find("Id");
                members.erase("Id");
                members.insert_or_assign("Id", std::move(id));
            },
            false },
        { "a zero's sign in an element", [&](Value& d) { spawn_pos(d).insert_or_assign("X", Value(-0.0)); }, false },
        { "a zero's sign in a setting", [](Value& d) { member(d, "Rules") = Object({ { "Win", Value(-0.0) } }); },
            false },
        { "a recording's frame between the samples",
            [&](Value& d) {
                (*route(d).find("Recording")->get_if<Object>()->find("Frames")->get_if<Array>())[1] =
                    Value(Array { Value(1.0), Value(0.75) });
            },
            true },
        { "a recording beside a timeline",
            [&](Value& d) {
                route(d).insert_or_assign("Timeline", parse_value(R"({"Keys":[]})"));
                route(d).insert_or_assign("Recording", parse_value(R"({"Rate":32})"));
            },
            true },
        { "the recording moved among the members",
            [&](Value& d) {
                Value name = *route(d).find("Name");
                route(d).erase("Name");
                std::vector<Object::Member> members { { "Name", std::move(name) } };
                for (auto& m : route(d))
                    members.push_back(m);
                route(d) = Object(std::move(members));
            },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Value doc = parse_value(arena_text);
        route(doc).insert_or_assign("Recording", long_recording());
        bot(doc, 1).insert_or_assign("Randomness", parse_value(R"({"Offset":3})"));
        spawn_pos(doc).insert_or_assign("X", Value(0.0));
        member(doc, "Rules") = Object({ { "Win", Value(0.0) } });
        const auto before = history::snapshot(doc, nullptr);
        c.apply(doc);
        const auto after = history::snapshot(doc, &before.snapshot);
        EXPECT_EQ(text_of(history::restore(after.snapshot)), text_of(doc));
        EXPECT_EQ(after.changed, c.changed);
        // What stayed the same is shared: at most the edited element and its recording are copied.
        EXPECT_LE(after.copied, 2u);
    }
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
    ASSERT_TRUE(history::step_back_over(h, doc));
    EXPECT_EQ(h.redo.size(), 1u);
    Value restored = history::restore(*h.current);
    EXPECT_FALSE(history::record(h, restored));
    EXPECT_EQ(h.redo.size(), 1u);
}

// A write that is no change of content (a derived member) makes no undo step, yet the current snapshot takes it, so
// that what is made of it is the document as it stands; the redo entries stay.
TEST(History, AWriteOfNoContentIsTakenWithoutAStep)
{
    history::History h = history::start(parse_value(arena_text));
    Value doc = parse_value(arena_text);
    member(doc, "Name") = "m";
    ASSERT_TRUE(history::record(h, doc));
    ASSERT_TRUE(history::step_back_over(h, doc));
    EXPECT_EQ(text_of(doc), text_of(history::restore(*h.current)));
    auto& variant = member(member(doc, "Bots").get_if<Array>()->at(0), "Variants").get_if<Array>()->at(0);
    member(variant, "Motion") = parse_value(R"({"Steps":[7]})");
    const auto* before = &*h.current->base;
    EXPECT_FALSE(history::record(h, doc));
    EXPECT_TRUE(h.undo.empty());
    EXPECT_EQ(h.redo.size(), 1u);
    EXPECT_EQ(text_of(history::restore(*h.current)), text_of(doc));
    EXPECT_EQ(&*h.current->base, before);
}

// Members the history does not look at, written into every bot (as the compiles of an arena just opened write its
// motions), are told from a change without copying any bot to compare it; what differs otherwise still is compared
// by its content, member order aside. Each snapshot restores the document exactly.
TEST(Snapshot, WhatOnlyDerivedMembersChangedIsComparedWithoutCopies)
{
    const auto bots_text = [](const char* variant_tail, const char* bot_tail) {
        std::string text = R"({"Id":"a1","Bots":[)";
        for (int b = 0; b < 40; ++b)
            text += std::string(b ? "," : "") + R"({"Id":"b)" + std::to_string(b) +
                    R"(","Pos":{"X":1,"Y":2,"Z":0},"Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" +
                    std::to_string(b) + R"(,"Y":0,"Z":0}}]})" + variant_tail + R"(}],"Randomness":{"Pos":4)" +
                    bot_tail + "}}";
        return text + "]}";
    };
    struct Case {
        const char* name;
        std::string after;
        bool changed;
        bool copies; // some bot's content copied to be compared
    };
    const Case cases[] = {
        {"motions written", bots_text(R"(,"Motion":{"Steps":[1,2]})", ""), false, false},
        {"offset bounds written", bots_text("", R"(,"OffsetMax":12.5)"), false, false},
        {"both", bots_text(R"(,"Motion":{"Steps":[]})", R"(,"OffsetMax":3)"), false, false},
        {"a weight set", bots_text(R"(,"Weight":2)", ""), true, true},
        {"members reordered", [] {
             std::string text = R"({"Id":"a1","Bots":[)";
             for (int b = 0; b < 40; ++b)
                 text += std::string(b ? "," : "") + R"({"Id":"b)" + std::to_string(b) +
                         R"(","Variants":[{"Id":"v1","Timeline":{"Pos":[{"T":1,"V":{"X":)" + std::to_string(b) +
                         R"(,"Y":0,"Z":0}}]}}],"Pos":{"X":1,"Y":2,"Z":0},"Randomness":{"Pos":4}})";
             return text + "]}";
         }(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value opened = parse_value(bots_text("", ""));
        const auto first = history::snapshot(opened, nullptr);
        const Value after = parse_value(c.after);
        const auto second = history::snapshot(after, &first.snapshot);
        EXPECT_EQ(second.changed, c.changed);
        if (c.copies)
            EXPECT_GT(second.compared_copies, 0u);
        else
            EXPECT_EQ(second.compared_copies, 0u);
        EXPECT_EQ(text_of(history::restore(second.snapshot)), text_of(after));
    }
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

// A save takes the current snapshot only while it is the document as it stands: after the install, after each
// commit and after an undo or redo; not while edits or writes wait for the commit.
TEST(UndoRedo, TheRecordedDocumentIsTheDocumentAsItStands)
{
    editor::OpenDocument document;
    editor::install(document, parse_value(arena_text));
    auto recorded_text = [&]() -> std::string {
        const history::Snapshot* recorded = editor::recorded_document(document);
        return recorded ? text_of(history::restore(*recorded)) : "none";
    };
    EXPECT_EQ(recorded_text(), text_of(document.arena));

    drag_frame(document, 4);
    EXPECT_EQ(recorded_text(), "none");
    editor::commit_edits(document);
    EXPECT_EQ(recorded_text(), text_of(document.arena));

    // A derived member written with no edit.
    auto& variant = member(member(document.arena, "Bots").get_if<Array>()->at(0), "Variants").get_if<Array>()->at(0);
    member(variant, "Motion") = parse_value(R"({"Steps":[2]})");
    document.unrecorded_writes = true;
    EXPECT_EQ(recorded_text(), "none");
    editor::commit_edits(document);
    EXPECT_EQ(recorded_text(), text_of(document.arena));
    EXPECT_EQ(document.history.undo.size(), 1u);

    EXPECT_EQ(editor::undo(document, false), std::nullopt);
    EXPECT_EQ(recorded_text(), text_of(document.arena));
    EXPECT_EQ(editor::redo(document, false), std::nullopt);
    EXPECT_EQ(recorded_text(), text_of(document.arena));
    EXPECT_NE(text_of(document.arena).find(R"("Steps":[2])"), std::string::npos);

    // An edit the next step takes along, as a scripted rename is.
    member(document.arena, "Name") = "renamed";
    ++document.revision;
    document.recorded_revision = document.revision;
    document.unrecorded_edit = true;
    EXPECT_EQ(recorded_text(), "none");
    drag_frame(document, 6);
    editor::commit_edits(document);
    EXPECT_EQ(recorded_text(), text_of(document.arena));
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

namespace in_place {

// Where the bots' variant lists live in memory: an element a restore made anew has lists of its own.
std::vector<const Value*> variant_lists(Value& doc)
{
    std::vector<const Value*> out;
    for (Value& bot : *member(doc, "Bots").get_if<Array>())
        out.push_back(bot.get_if<Object>()->find("Variants")->get_if<Array>()->data());
    return out;
}

// An undo or redo gives back the document the step recorded, and leaves every element the step did not touch where
// it is, unmade and uncopied: a big arena's undo costs what the step changed.
TEST(UndoInPlace, OnlyWhatTheStepChangedIsMadeAgain)
{
    std::string text = R"({"Id":"a1","Name":"n","Bots":[)";
    for (int b = 0; b < 12; ++b)
        text += std::string(b ? "," : "") + R"({"Id":"b)" + std::to_string(b) + R"(","Name":"Bot","Variants":[{"Id":"v1"}]})";
    text += R"(],"Routes":[{"Id":"r1","Recording":{"Rate":64,"Frames":[1,2,3]}}],"Rules":{"Win":{"When":"Kills"}}})";
    const auto bot = [](Value& doc, std::size_t b) -> Object& { return *(*member(doc, "Bots").get_if<Array>())[b].get_if<Object>(); };
    struct Case {
        const char* name;
        std::function<void(Value&)> change;
        std::vector<std::size_t> touched; // the bots made again
    };
    const std::vector<Case> cases = {
        {"one bot renamed", [&](Value& doc) { bot(doc, 4).insert_or_assign("Name", Value("Four")); }, {4}},
        {"two bots renamed", [&](Value& doc) {
             bot(doc, 1).insert_or_assign("Name", Value("One"));
             bot(doc, 9).insert_or_assign("Name", Value("Nine"));
         }, {1, 9}},
        {"an arena setting", [](Value& doc) { member(doc, "Rules") = parse_value(R"({"Win":{"When":"Survive"}})"); }, {}},
        {"a route's recording", [](Value& doc) {
             member(doc, "Routes") = parse_value(R"([{"Id":"r1","Recording":{"Rate":64,"Frames":[1,2]}}])");
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor::OpenDocument document;
        editor::install(document, parse_value(text));
        const std::string before = text_of(document.arena);
        c.change(document.arena);
        editor::mark_changed(document);
        editor::commit_edits(document);
        const std::string after = text_of(document.arena);
        for (const bool undoing : {true, false}) {
            SCOPED_TRACE(undoing ? "undo" : "redo");
            const std::vector<const Value*> lists = variant_lists(document.arena);
            ASSERT_FALSE(undoing ? editor::undo(document, false) : editor::redo(document, false));
            EXPECT_EQ(text_of(document.arena), undoing ? before : after);
            EXPECT_EQ(text_of(history::restore(*document.history.current)), text_of(document.arena));
            const std::vector<const Value*> now = variant_lists(document.arena);
            for (std::size_t b = 0; b < now.size(); ++b) {
                const bool touched = std::find(c.touched.begin(), c.touched.end(), b) != c.touched.end();
                EXPECT_EQ(now[b] == lists[b], !touched) << "bot " << b;
            }
        }
    }
}

} // namespace in_place
