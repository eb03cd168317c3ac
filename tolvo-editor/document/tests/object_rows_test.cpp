// The rows the validation makes of each collection: ids, labels and the facts the checks read.
#include "tolvo-editor/document/object_rows.h"
#include "tolvo-editor/document/tests/json_text.h"

#include "cs2-render/sim/json/access.h"

#include <gtest/gtest.h>

namespace {

using editor::test::parse_value;
using namespace editor::validate;

// A label's number is the entry's place in the array counted from 1, whether or not the entries
// before it have names: Ann is first, so the unnamed b2 is "Bot 2" and the empty object "Bot 3".
// An empty Name counts as none, and an entry without an Id keeps its row with an empty id.
TEST(ObjectRows, LabelsCountEveryEntryOfTheArray)
{
    const auto arena = parse_value(R"({"Bots":[{"Id":"b1","Name":"Ann"},{"Id":"b2","Name":""},{}],
        "Zones":[{"Id":"z1","Role":"Wake"}],"Points":[{"Name":"Door"},{"Id":"p2"}],
        "Paths":[{"Id":"g1","Points":[1,2,3]},{"Id":"g2","Points":{}}],
        "Zeduvas":[{"Id":"l1","StandPos":{"X":1,"Y":2,"Z":3},"Target":{"X":0,"Y":0,"Z":0}},
                   {"Id":"l2","StandPos":{"X":1,"Y":2},"Target":null,"Note":"  look up "},{"Id":"l3","Note":"   "}],
        "Routes":[{"Id":"r1","Recording":{"Frames":[1]}},{"Id":"r2","Recording":{"Frames":[1,2]}}]})");
    using render::json::array_field;
    EXPECT_EQ(bot_rows(array_field(arena, "Bots")),
              (std::vector<ObjectRow> { { "b1", "Ann" }, { "b2", "Bot 2" }, { "", "Bot 3" } }));
    EXPECT_EQ(zone_rows(array_field(arena, "Zones")), (std::vector<ObjectRow> { { "z1", "Zone 1" } }));
    EXPECT_EQ(point_rows(array_field(arena, "Points")), (std::vector<ObjectRow> { { "", "Door" }, { "p2", "Point 2" } }));
    // Points that are an object instead of a list count as 0.
    EXPECT_EQ(path_rows(array_field(arena, "Paths")),
              (std::vector<PathRow> { { "g1", "Path 1", 3 }, { "g2", "Path 2", 0 } }));
    // A StandPos without its Z gives no position at all, not one with Z 0. A null Target counts as
    // none, and so does a Note of spaces only.
    EXPECT_EQ(zeduva_rows(array_field(arena, "Zeduvas")),
              (std::vector<ZeduvaRow> { { "l1", "Zeduva 1", Float3 { 1, 2, 3 }, true, false },
                                        { "l2", "Zeduva 2", std::nullopt, false, true },
                                        { "l3", "Zeduva 3", std::nullopt, false, false } }));
    // One recorded frame is not enough for the flag; two are.
    EXPECT_EQ(route_rows(array_field(arena, "Routes")),
              (std::vector<RouteRow> { { "r1", "Route 1", false }, { "r2", "Route 2", true } }));
}

TEST(ObjectRows, VariantsWithTheirEndsAndSamples)
{
    const auto arena = parse_value(R"({"Bots":[{"Pos":{"X":10,"Y":20,"Z":30},"Yaw":90,"Variants":[
        {"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":1,"Y":2,"Z":3}}},
        {"Id":"v2","Name":"Step","Recipe":{"Kind":"Sidestep","Side":[-32,-16]}},
        {"Id":"v3","Recipe":{"Kind":"Sidestep","Side":"far"}},
        {"Id":"v4","Timeline":{}},{"Id":"v5","Frames":{}},{"Id":"v6"}]}]})");
    const auto& bot = render::json::array_field(arena, "Bots")[0];
    // The samples come through a callback that gets the bot's and the variant's index, so the 0
    // passed here has to be this bot's place in the arena.
    const auto rows = variant_rows(bot, 0, render::json::variants_of(bot),
                                   [&](std::size_t b, std::size_t v) { return variant_samples(arena, b, v); });
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].recipe_to, (Float3 { 1, 2, 3 }));
    EXPECT_FALSE(rows[0].sidestep_end);
    EXPECT_EQ(rows[1].name, "Step");
    ASSERT_TRUE(rows[1].sidestep_end); // 32 units to the bot's right, facing +Y
    // Side's first number is the one used: -32 gives X 10 + 32 = 42, where -16 would give 26. Y
    // stays at the bot's 20. The tolerance allows for rounding in the turn by the Yaw.
    EXPECT_NEAR((*rows[1].sidestep_end)[0], 42, 0.001);
    EXPECT_NEAR((*rows[1].sidestep_end)[1], 20, 0.001);
    EXPECT_FALSE(rows[2].sidestep_end); // a recipe that doesn't read gives no end
    // Without a Name the row is named after what the variant holds: Keys for a Timeline, Recording
    // for Frames, Variant for neither.
    EXPECT_EQ(rows[3].name, "Keys");
    EXPECT_EQ(rows[4].name, "Recording");
    EXPECT_EQ(rows[5].name, "Variant");
    // With nothing to play, the variant is a single sample of the bot standing at its own Pos and
    // Yaw.
    EXPECT_EQ(rows[5].samples, (std::vector<PoseSample> { { { 10, 20, 30 }, 90, 0 } }));
    // A bot index past the end gives an empty list.
    EXPECT_TRUE(variant_samples(arena, 1, 0).empty());
}

TEST(ObjectRows, BotsNamedByEventActions)
{
    const auto arena = parse_value(R"({"Events":[{"Do":[{"Release":"b1"},{"Release":5,"Rush":"b2"},{"PlayVariant":""},
        {"Enable":"b3"}]},{"When":{}},{"Do":[{"Rush":"b1"}]}]})");
    // Release and Rush name a bot here; Enable doesn't. The order is that of the events, and b1,
    // named twice, is listed twice. The 5 is skipped without losing the Rush of the same action,
    // and the event without a Do adds nothing.
    EXPECT_EQ(event_woken_bots(render::json::array_field(arena, "Events")),
              (std::vector<std::string> { "b1", "b2", "b1" }));
}

} // namespace
