// The bulk edits of several selected bots: the shared value of each row and what a pick writes into every bot.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/wire_ui.h"
#include "tolvo-editor/views/bulk/bulk_edits.h"
#include "tolvo-editor/views/ui/bot_selection.h"
#include "tolvo-editor/tests/fake_host.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

namespace bulk = editor::bulk;
using editor::ObjectKind;

// Checks what the bulk rows show for several bots and what a pick writes back. Each edit test
// opens a list of bots from JSON text, picks some by Id, runs the edits and compares the resulting
// "Bots" array as text, so a leftover field or a touched neighbour shows up. Edits that need only
// the document run on a bare one, while moves run on a whole App. The reading functions are
// checked directly on parsed values, with no selection.
base::json::Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

// The edits over a document of its own.
class BulkEdits : public ::testing::Test {
protected:
    editor::OpenDocument document;

    // Takes the bots as comma-separated objects without the outer brackets, which are added here.
    // The picked Ids are written after select, so they are what the edits see whatever select
    // leaves in that list.
    void open(std::string_view bots, std::vector<std::string> picked)
    {
        editor::install(document, parse(std::string(R"({"Id":"a1","Bots":[)") + std::string(bots) + "]}"));
        editor::select(document, 0, ObjectKind::Bot);
        document.selection.bots = std::move(picked);
    }
    std::string bots_text()
    {
        // The lookup is dereferenced unchecked, so open must have run first: it always writes a
        // "Bots" array, even an empty one.
        return base::json::to_text(*document.arena.get_if<base::json::Object>()->find("Bots")).value();
    }
};

// A move runs the variant operations, which the shell carries out on the App's bot view and timeline.
class BulkMoves : public ::testing::Test {
protected:
    editor::app::App app = editor::testing::make_app();

    void open(std::string_view bots, std::vector<std::string> picked)
    {
        // Going through replace_document rather than install also makes the App's bot view forget
        // the variants shown for the previous document.
        editor::app::replace_document(app, parse(std::string(R"({"Id":"a1","Bots":[)") + std::string(bots) + "]}"));
        editor::select(app.document, 0, ObjectKind::Bot);
        app.document.selection.bots = std::move(picked);
    }
    std::string bots_text()
    {
        return base::json::to_text(*app.document.arena.get_if<base::json::Object>()->find("Bots")).value();
    }
};

TEST_F(BulkEdits, MoveKindsAndSharedValues)
{
    struct Case {
        const char* name;
        std::string_view bot;
        std::string move;
    };
    // A bot without variants holds, and two Sidesteps still read as one move. The mix is
    // recognised only in its exact order. Keys without a recipe match no move and give an empty
    // text, as does a mix in another order.
    const Case cases[] = {
        {"no variants", R"({})", "Holds"},
        {"one wide", R"({"Variants":[{"Recipe":{"Kind":"Wide"}}]})", "Wide"},
        {"the mix", R"({"Variants":[{"Recipe":{"Kind":"Wide"}},{"Recipe":{"Kind":"Jiggle"}},{"Recipe":{"Kind":"JumpPeek"}}]})", "Mix"},
        {"the mix in another order", R"({"Variants":[{"Recipe":{"Kind":"Jiggle"}},{"Recipe":{"Kind":"Wide"}},{"Recipe":{"Kind":"JumpPeek"}}]})", ""},
        {"a sidestep pair", R"({"Variants":[{"Recipe":{"Kind":"Sidestep"}},{"Recipe":{"Kind":"Sidestep"}}]})", "Sidestep"},
        {"keys", R"({"Variants":[{"Timeline":{}}]})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bulk::move_kind_of(parse(c.bot)), c.move);
    }
    const auto arena = parse(R"({"Bots":[{"Id":"b1","Layout":2},{"Id":"b2","Layout":2,"Release":{"When":"Start"}},{"Id":"b3"}]})");
    // Index 7 is past the three bots and is skipped, so the two real ones still share layout "2".
    const std::vector<std::size_t> first_two = {0, 1, 7};
    EXPECT_EQ(bulk::common_value(first_two, arena, bulk::layout_text_of), "2");
    // The first bot has no Release and reads as InTurn, the second says Start, so there is no
    // shared value.
    EXPECT_EQ(bulk::common_value(first_two, arena, bulk::release_when_of), std::nullopt);
    EXPECT_EQ(bulk::common_value(std::vector<std::size_t>{2}, arena, bulk::release_when_of), "InTurn");
    // When no index names a bot there is nothing to share, which gives nullopt rather than a
    // default.
    EXPECT_EQ(bulk::common_value(std::vector<std::size_t>{9}, arena, bulk::weapon_of), std::nullopt);

    using Layouts = std::vector<std::int64_t>;
    // The list holds 0, the layouts in use and one new layout after the highest: 2 is in use, so 3
    // is offered. Values come sorted and without duplicates, so two bots on 30 give one 30 and
    // then 31.
    EXPECT_EQ(editor::ui::layouts_in_use(arena), (Layouts{0, 2, 3}));
    EXPECT_EQ(editor::ui::layouts_in_use(parse(R"({"Bots":[{"Layout":-4},{"Layout":30},{"Layout":30}]})")),
              (Layouts{-4, 0, 30, 31}));
    // The largest 64-bit value has no successor, so no further layout is offered and nothing
    // overflows.
    EXPECT_EQ(editor::ui::layouts_in_use(parse(R"({"Bots":[{"Layout":9223372036854775807}]})")),
              (Layouts{0, 9223372036854775807}));
    EXPECT_EQ(editor::ui::layouts_in_use(parse(R"({})")), (Layouts{0, 1}));
}

TEST_F(BulkMoves, AMoveReplacesTheVariantsOfBotsWithASwingAndCountsTheOthers)
{
    open(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v4","Recipe":{"Kind":"Wide","To":{"X":9,"Y":0,"Z":0}}}]},)"
         R"({"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Jiggle","To":{"X":0,"Y":9,"Z":0}}}]},)"
         R"({"Id":"b3","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{}}]})",
         {"b1", "b2", "b3"});
    // The first two bots have a recipe with a "To", which the new move can reuse. The third has
    // only keys, so it has no swing to take over.
    bulk::apply_move(editor::app::BulkWiring(app).panel(), "Jiggle");
    const std::string text = bots_text();
    // The swing's end at X 9 is kept from the old Wide recipe, while the variant itself is made
    // anew: its Id goes from v4 to v1, and it gains a name and a weight.
    EXPECT_NE(text.find(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Name":"Jiggle","Weight":1,"Recipe":{"Kind":"Jiggle","To":{"X":9,"Y":0,"Z":0}}}]})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("Variants":[{"Id":"v1","Timeline":{}}])"), std::string::npos) << text;
    ASSERT_TRUE(app.toast);
    // The second bot was a Jiggle already and still counts as changed.
    EXPECT_EQ(app.toast->text,
              "Jiggle: 2 bots changed, 1 left as they were (no swing yet: drag from the bot with the Bot tool).");
    // Holding needs no swing, so this time the third bot loses its variants too, keys included.
    bulk::apply_move(editor::app::BulkWiring(app).panel(), "Holds");
    EXPECT_EQ(bots_text().find("Variants"), std::string::npos) << bots_text();
}

TEST_F(BulkEdits, WhenWeaponLayoutAndDelete)
{
    // The picks are deliberately not in document order, and b1 and b4 stay outside them to show
    // that unpicked bots keep their fields.
    open(R"({"Id":"b1","Release":{"When":"Event","Delay":2}},{"Id":"b2"},{"Id":"b3","Weapon":"weapon_ak47"},{"Id":"b4"},{"Id":"b5"})",
         {"b2", "b5", "b3"});
    bulk::apply_when(document, "Start");
    bulk::apply_weapon(document, "weapon_awp");
    // This takes a bot's index, not the selection, so only b2 gets the layout. The document's
    // current layout moves to 3 along with it.
    editor::ui::set_bot_layout(document, 1, 3);
    EXPECT_EQ(document.layout, 3);
    EXPECT_EQ(bots_text(), R"([{"Id":"b1","Release":{"When":"Event","Delay":2}},{"Id":"b2","Layout":3,"Release":{"When":"Start"},"Weapon":"weapon_awp"},)"
                           R"({"Id":"b3","Release":{"When":"Start"},"Weapon":"weapon_awp"},{"Id":"b4"},{"Id":"b5","Release":{"When":"Start"},"Weapon":"weapon_awp"}])");
    // Defaults are stored by leaving the field out: InTurn removes Release, an empty weapon
    // removes Weapon and layout 0 removes Layout. The picked bots therefore end up with exactly
    // the text they had before any edit, except b3, whose original weapon is gone.
    bulk::apply_when(document, "InTurn");
    bulk::apply_weapon(document, "");
    editor::ui::set_bot_layout(document, 1, 0);
    EXPECT_EQ(bots_text(), R"([{"Id":"b1","Release":{"When":"Event","Delay":2}},{"Id":"b2"},{"Id":"b3"},{"Id":"b4"},{"Id":"b5"}])");
    // The picked bots sit at places 1, 2 and 4, so places shift as bots go, yet b4 between them
    // must survive. The selection is emptied as well, so it can't point at a bot that no longer
    // exists.
    bulk::delete_selected_bots(document);
    EXPECT_EQ(bots_text(), R"([{"Id":"b1","Release":{"When":"Event","Delay":2}},{"Id":"b4"}])");
    EXPECT_TRUE(document.selection.bots.empty());
    EXPECT_EQ(document.selection.kind, ObjectKind::None);
}

} // namespace
