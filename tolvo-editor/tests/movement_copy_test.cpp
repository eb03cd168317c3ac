// Copying one bot's movement onto another: points, paths, yaws and frames carried from one bot's place and facing
// to the other's, the target's variant ids kept, the names event rows lose, and the end behaviour.
#include "tolvo-editor/views/bot_panel/variants_section.h"
#include "tolvo-editor/tests/panel_bench.h"
#include "tolvo-editor/document/objects/movement_copy.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

using editor::arena::copy_movement;

// Builds the whole JSON value from literal text; the tests rely on text_of for the way back, so
// both sides are compared as compact text without spaces.
base::json::Value parse(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

std::string text_of(const base::json::Value& value) { return base::json::to_text(value).value(); }

// The target stands at X 100 and faces 90, the source at the origin facing 0, so each carried
// point is turned by 90 degrees and then shifted: (10,0,0) becomes (0,10,0), then (100,10,0).
// Heights stay, as both stand at Z 0.
TEST(MovementCopy, PointsYawsAndFramesAreCarriedToTheTarget)
{
    const auto source = parse(R"({"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,"Engage":{"AtEnd":"Loop"},"Variants":[
        {"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":10,"Y":0,"Z":0}},"Motion":{"Steps":[]}},
        {"Id":"v2","Timeline":{"Yaw":[{"T":0,"V":170}],"OnSight":[{"T":0,"V":"Rush"},{"T":1,"V":"Rush"}],
                               "Throws":[{"Path":[[0.5,10,0,0],[10,0],[1,2,3,4,5]]}]}},
        {"Id":"v3","Frames":{"Frames":[{"x":10,"y":0,"z":5,"w":0}]},"Motion":{"Steps":[{"Look":{"Yaw":"x","At":{"X":10,"Y":0,"Z":0}}}]}}]})");
    const auto target = parse(R"({"Id":"b2","Name":"Two","Pos":{"X":100,"Y":0,"Z":0},"Yaw":90})");
    const auto copy = copy_movement(source, target, std::nullopt, {});
    const std::string text = text_of(copy.bot);
    // Yaw 170 plus 90 is 260, which is wrapped to -100. The first OnSight key becomes "Fight"
    // while the one at T 1 stays "Rush". Only the path entry of four numbers is moved; those of
    // two and five pass through unchanged, as does a Yaw that is text. The first piece closes
    // right after Recipe, so it also proves that the empty Motion is dropped.
    for (const char* piece : {
             R"({"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":100,"Y":10,"Z":0}}})",
             R"("Yaw":[{"T":0,"V":-100}])",
             R"("OnSight":[{"T":0,"V":"Fight"},{"T":1,"V":"Rush"}])",
             R"("Path":[[0.5,100,10,0],[10,0],[1,2,3,4,5]])",
             R"("Frames":[{"x":100,"y":10,"z":5,"w":90}])",
             R"("Look":{"Yaw":"x","At":{"X":100,"Y":10,"Z":0}})",
             R"("Engage":{"AtEnd":"Loop"})",
             R"("Name":"Two")"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // Two of the three variants count, which fits v2 with its timeline and v3 with its frames; the
    // recipe of v1 is carried over but not counted.
    EXPECT_EQ(copy.moved, 2u);
}

TEST(MovementCopy, IdsGoneNamesAndTheEnd)
{
    const auto source = parse(R"({"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v2"}]})");
    // The name v4 occurs in two rows but is expected once in the result, and v9 belongs to b3, so
    // it must not be reported for b2.
    const auto events = parse(R"([{"When":{"Bot":"b2","Variant":"v4"}},{"When":{"Bot":"b2","Variant":"v4"},
        "Do":[{"PlayVariant":"b2","Variant":"x1"}]},{"When":{"Bot":"b3","Variant":"v9"}}])");
    const auto& rows = *events.get_if<base::json::Array>();
    struct Case {
        const char* name;
        std::string_view target;
        std::string ids;
        std::vector<std::string> gone;
    };
    // Equal variant counts keep x1 and x2, so the PlayVariant of x1 still finds its variant. With
    // three slots against two, the source's v1 and v2 replace them and x1 is lost as well. The
    // names are compared in order, v4 before x1.
    const Case cases[] = {
        {"two slots keep their ids", R"({"Id":"b2","Variants":[{"Id":"x1"},{"Id":"x2"}],"Engage":{"AtEnd":"Hold"}})",
         R"([{"Id":"x1"},{"Id":"x2"}])", {"v4"}},
        {"three slots: the source's ids", R"({"Id":"b2","Variants":[{"Id":"x1"},{"Id":"x2"},{"Id":"x3"}]})",
         R"([{"Id":"v1"},{"Id":"v2"}])", {"v4", "x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto copy = copy_movement(source, parse(c.target), std::nullopt, rows);
        const std::string text = text_of(copy.bot);
        EXPECT_NE(text.find(c.ids), std::string::npos) << text;
        EXPECT_EQ(copy.gone_names, c.gone);
        EXPECT_EQ(text.find("Engage"), std::string::npos) << text; // the source has no end of its own
    }
}

TEST(MovementCopy, TheVariantsListCopiesAndTells)
{
    editor::testing::PanelBench bench;
    editor::install(bench.document, parse(R"({"Id":"a1","Bots":[
        {"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]},
        {"Id":"b2","Pos":{"X":5,"Y":0,"Z":0}},{"Id":"b3","Pos":{"X":9,"Y":0,"Z":0},"Variants":[{"Id":"v1","Timeline":{}}]}]})"));
    // Index 0 is the source itself and 7 is past the three bots, so only bot 1 is counted.
    const std::vector<std::size_t> one = {1, 0, 7};
    editor::bot_panel::copy_movement_to(bench.inputs, 0, one);
    // Stops the test here when no toast came, since back() on an empty list is undefined.
    ASSERT_FALSE(bench.actions.toasts.empty());
    EXPECT_EQ(bench.actions.toasts.back(), "Movement copied to 1 bot.");
    EXPECT_NE(text_of(bench.document.arena).find(R"({"Id":"b2","Pos":{"X":5,"Y":0,"Z":0},"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]})"),
              std::string::npos)
        << text_of(bench.document.arena);
    // Copying the keys back: they are moved as they are, which the toast says.
    const std::vector<std::size_t> back = {0, 1};
    editor::bot_panel::copy_movement_to(bench.inputs, 2, back);
    EXPECT_EQ(bench.actions.toasts.back(), "Movement copied to 2 bots. Keys and recordings were moved and turned as they are: "
                               "check them in the view (walls, timing).");
}

} // namespace
