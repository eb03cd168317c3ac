// The open arena's saved text is kept between frames and made again after an edit of the bots that edit wrote alone:
// whatever the edits, undos and redos, it must be the text a whole write gives, byte for byte, and an edit of one bot
// must write that bot's text and no other.
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/open_text.h"
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

using Doc = editor::OpenDocument;

constexpr int bots_in_arena = 12;

Object object_of(std::vector<Object::Member> members) { return Object(std::move(members)); }

// A bot with the members the editor derives (its offset bound, a compiled motion) beside a recorded variant.
Value bot(int i)
{
    const Value recipe_variant = object_of({{"Id", Value("v" + std::to_string(i))},
                                            {"Recipe", object_of({{"Kind", Value("Hold")}})},
                                            {"Motion", object_of({{"Path", Value(Array{Value(i * 1.5)})}})}});
    const Value recorded_variant =
        object_of({{"Id", Value("r" + std::to_string(i))},
                   {"Frames", Value(Array{Value(Array{Value(1.0), Value(2.5)})})},
                   {"Motion", object_of({{"Steps", Value(Array{})}})}});
    return object_of({{"Id", Value("b" + std::to_string(i))},
                      {"Name", Value("bot \"" + std::to_string(i) + "\"")},
                      {"Pos", object_of({{"X", Value(i * 16.0)}, {"Y", Value(-0.0)}, {"Z", Value(2.0)}})},
                      {"Randomness", object_of({{"Spread", Value(0.1)}, {"OffsetMax", Value(std::uint64_t{12})}})},
                      {"Variants", Value(Array{recipe_variant, recorded_variant})}});
}

// The service's own members on both sides of the bots, and numbers whose text a careless join would change.
Value arena_of(int bots)
{
    Array list;
    for (int i = 0; i < bots; ++i)
        list.push_back(bot(i));
    return object_of({{"Revision", Value(std::uint64_t{7})},
                      {"Id", Value("a1")},
                      {"Format", Value(std::uint64_t{2})},
                      {"Name", Value("tab\t, é 漢")},
                      {"Bots", Value(std::move(list))},
                      {"Numbers", Value(Array{Value(std::numeric_limits<std::uint64_t>::max()), Value(-0.0),
                                              Value(1e300)})},
                      {"Owner", Value("someone")}});
}

Value& bot_in(Value& arena, std::size_t i)
{
    return (*arena.get_if<Object>()->find("Bots")->get_if<Array>())[i];
}

void rename(editor::OpenDocument& document, std::size_t i, const std::string& name)
{
    auto edit = editor::begin_edit(document, "Rename bot");
    bot_in(edit.arena_for_bot(i), i).get_if<Object>()->insert_or_assign("Name", Value(name));
}

void rename_through_whole_arena(editor::OpenDocument& document, std::size_t i, const std::string& name)
{
    auto edit = editor::begin_edit(document, "Rename bot");
    bot_in(edit.arena(), i).get_if<Object>()->insert_or_assign("Name", Value(name));
}

void set_setting(editor::OpenDocument& document, const std::string& name)
{
    auto edit = editor::begin_edit(document, "Rename arena");
    edit.arena_outside_bots().get_if<Object>()->insert_or_assign("Name", Value(name));
}

TEST(OpenText, IsTheWholeTextAfterEveryEditWritingOnlyTheBotsWritten)
{
    const std::size_t all = bots_in_arena;
    struct Case {
        const char* name;
        std::function<void(editor::OpenDocument&)> step;
        std::size_t bots_written; // the bots' texts the next ask writes
    };
    const std::vector<Case> cases = {
        {"rename of one bot", [](Doc& d) { rename(d, 3, "Renamed"); }, 1},
        {"recorded", [](Doc& d) { editor::commit_edits(d); }, 0},
        {"its undo", [](Doc& d) { (void)editor::undo(d, false); }, 1},
        {"its redo", [](Doc& d) { (void)editor::redo(d, false); }, 1},
        {"an arena setting", [](Doc& d) { set_setting(d, "Setting"); }, 0},
        {"the setting's undo", [](Doc& d) { (void)editor::undo(d, false); }, 0},
        {"two bots in one edit",
         [](Doc& d) {
             auto edit = editor::begin_edit(d, "Rename bots");
             bot_in(edit.arena_for_bot(0), 0).get_if<Object>()->insert_or_assign("Name", Value("first"));
             bot_in(edit.arena_for_bot(11), 11).get_if<Object>()->insert_or_assign("Name", Value("last"));
         },
         2},
        {"two edits between asks",
         [](Doc& d) {
             rename(d, 5, "five");
             editor::commit_edits(d);
             rename(d, 7, "seven");
         },
         2},
        // A derived member is no part of the text, and a write of it raises no revision.
        {"a compiled motion written",
         [](Doc& d) {
             Object& variant = *(*bot_in(d.arena, 4).get_if<Object>()->find("Variants")->get_if<Array>())[0]
                                    .get_if<Object>();
             variant.insert_or_assign("Motion", Value(Array{Value(9.0)}));
         },
         0},
        {"a write of any bot", [](Doc& d) { rename_through_whole_arena(d, 2, "any"); }, all},
        {"a bot added",
         [](Doc& d) {
             auto edit = editor::begin_edit(d, "Add bot");
             edit.arena().get_if<Object>()->find("Bots")->get_if<Array>()->push_back(bot(40));
         },
         all + 1},
        {"the add undone", [](Doc& d) { (void)editor::undo(d, false); }, all},
        {"a revision raised with no word of what it wrote",
         [](Doc& d) {
             bot_in(d.arena, 6).get_if<Object>()->insert_or_assign("Name", Value("unsaid"));
             ++d.revision;
         },
         all},
        // Equal under == but not as text: 2.0 written as 2.
        {"the same number, another text",
         [](Doc& d) {
             auto edit = editor::begin_edit(d, "Move bot");
             Value& pos = *bot_in(edit.arena_for_bot(1), 1).get_if<Object>()->find("Pos");
             pos.get_if<Object>()->insert_or_assign("Z", Value(std::int64_t{2}));
         },
         1},
        // No text then; the next is written whole.
        {"a bot's text that can't be written", [](Doc& d) { rename(d, 8, std::string("bad \xff")); }, 1},
        {"mended", [](Doc& d) { rename(d, 8, "good"); }, all},
    };
    editor::OpenDocument document;
    editor::install(document, arena_of(bots_in_arena));
    editor::backend::OpenText memo;
    const auto ask = [&] {
        return editor::backend::update_open_text(memo, document.arena, {{document.revision, &document.writes}});
    };
    EXPECT_EQ(ask(), editor::backend::saved_text(document.arena));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step(document);
        const std::uint64_t before = memo.bots_written;
        EXPECT_EQ(ask(), editor::backend::saved_text(document.arena));
        EXPECT_EQ(memo.bots_written - before, c.bots_written);
        // Asked again at the same revision, nothing is written.
        EXPECT_EQ(ask(), editor::backend::saved_text(document.arena));
        EXPECT_EQ(memo.bots_written - before, c.bots_written);
    }
}

// Without the document's log, each revision is written whole, as is a text asked for without a revision.
TEST(OpenText, WithoutTheLogEveryBotIsWrittenAgain)
{
    editor::OpenDocument document;
    editor::install(document, arena_of(bots_in_arena));
    editor::backend::OpenText memo;
    (void)editor::backend::update_open_text(memo, document.arena, {document.revision});
    rename(document, 3, "Renamed");
    const std::uint64_t before = memo.bots_written;
    EXPECT_EQ(editor::backend::update_open_text(memo, document.arena, {document.revision}),
              editor::backend::saved_text(document.arena));
    EXPECT_EQ(memo.bots_written - before, std::size_t{bots_in_arena});
    EXPECT_EQ(editor::backend::update_open_text(memo, document.arena, std::nullopt),
              editor::backend::saved_text(document.arena));
    EXPECT_EQ(memo.bots_written - before, std::size_t{2 * bots_in_arena});
}

} // namespace
