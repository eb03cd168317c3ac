// The safe random start offset of a bot: the rings of its offset on which it still stands on ground, what the
// points are, when it is worked out again and what is written.
#include "tolvo-editor/document/offset_max.h"

#include "json_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using editor::test::parse_value;
using editor::test::text_of;
using base::json::Value;
namespace mv = arena::movement;

// A level floor at height 0 for |x| up to `edge`, nothing beyond it.
struct Ledge {
    double edge = 0;
    mv::World world() const
    {
        return {this, [](const void* data, const mv::HullBox& box, const arena::V3& start, const arena::V3& end) {
                    const auto* ledge = static_cast<const Ledge*>(data);
                    if (std::abs(start.x) > ledge->edge)
                        return mv::TraceHit{1.0, end, {}, false};
                    return mv::flat_floor_trace(0, box, start, end);
                }};
    }
};

TEST(OffsetMax, TheLastRingThatStandsOnGround)
{
    struct Case {
        const char* name;
        double edge;
        double offset;
        double expected;
    };
    for (const Case& c : {Case{"OpenFloor", 1e9, 33.333, 33.33}, Case{"HalfWay", 60, 100, 50},
                          Case{"NotEvenAQuarter", 10, 100, 0}, Case{"ThreeQuarters", 80, 100, 75}}) {
        SCOPED_TRACE(c.name);
        const Ledge ledge{c.edge};
        EXPECT_DOUBLE_EQ(editor::arena::offset_max(ledge.world(), {{0, 0, 0}}, c.offset), c.expected);
    }
    const Ledge open{1e9};
    EXPECT_EQ(editor::arena::offset_max(open.world(), {}, 50), 0);
    // Every point must stand: one near the edge fails the ring that the others pass.
    const Ledge ledge{60};
    EXPECT_EQ(editor::arena::offset_max(ledge.world(), {{0, 0, 0}, {30, 0, 0}}, 100), 25);
}

TEST(OffsetMax, ThePointsABotPasses)
{
    const Value bot = parse_value(
        R"({"Pos":{"X":1,"Y":2,"Z":3},"Variants":[{"Motion":{"Path":[[4,5,6],[7,8],"x",[9,10,11]],)"
        R"("Steps":[{"Frames":{"Frames":[{"x":20,"y":0,"z":0}]}}]},)"
        R"("Frames":{"Frames":[{"x":12,"y":0,"z":0},{"x":99,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},)"
        R"({"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":13,"y":0,"z":0,"a":true},)"
        R"({"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},)"
        R"({"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":14,"y":0,"z":0}]}}]})");
    const std::vector<std::array<double, 3>> expected{{1, 2, 3}, {4, 5, 6}, {9, 10, 11}, {12, 0, 0}, {14, 0, 0}, {20, 0, 0}};
    EXPECT_EQ(editor::arena::offset_points(bot), expected);

    // The path reader on its own appends to what the list holds: short arrays and non-numbers are skipped, a
    // fourth item is ignored, whole and negative numbers become floating point.
    std::vector<std::array<double, 3>> points{{7, 7, 7}};
    const Value path = parse_value(R"([[1,2],["a",2,3],[1,2.5,-3,4],{"X":1},[-4,0,18446744073709551615]])");
    editor::arena::collect_path_points(*path.get_if<base::json::Array>(), points);
    EXPECT_EQ(points, (std::vector<std::array<double, 3>>{{7, 7, 7}, {1, 2.5, -3}, {-4, 0, 18446744073709551615.0}}));
}

TEST(OffsetMax, TheRebuildWritesOnlyWhatItMustAndKeepsItsCache)
{
    const Ledge ledge{60};
    Value arena = parse_value(
        R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Randomness":{"Offset":100}},)"
        R"({"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Randomness":{"Offset":0,"OffsetMax":7}},)"
        R"({"Id":"b3","Randomness":{"Offset":40}},{"Id":"b4","Pos":{"X":0,"Y":0,"Z":0}}]})");
    editor::arena::OffsetMaxCache cache;
    EXPECT_EQ(editor::arena::rebuild_offsets(cache, arena, ledge.world(), 5), 2u);
    EXPECT_EQ(text_of(arena),
              R"({"Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Randomness":{"Offset":100,"OffsetMax":50}},)"
              R"({"Id":"b2","Pos":{"X":0,"Y":0,"Z":0},"Randomness":{"Offset":0,"OffsetMax":7}},)"
              R"({"Id":"b3","Randomness":{"Offset":40,"OffsetMax":0}},{"Id":"b4","Pos":{"X":0,"Y":0,"Z":0}}]})");
    EXPECT_EQ(cache.size(), 2u);
    // Nothing changed: nothing written. The cached value stands even on another world with the same identity.
    const Ledge open{1e9};
    EXPECT_EQ(editor::arena::rebuild_offsets(cache, arena, open.world(), 5), 0u);
    // Another scene identity works it out again.
    EXPECT_EQ(editor::arena::rebuild_offsets(cache, arena, open.world(), 6), 1u);
    EXPECT_NE(text_of(arena).find(R"("Offset":100,"OffsetMax":100)"), std::string::npos) << text_of(arena);
}

TEST(OffsetMax, TheFingerprintReadsTheOffsetTheSceneAndThePoints)
{
    const std::vector<std::array<double, 3>> points{{1, 2, 3}};
    const std::uint64_t base = editor::arena::offset_fingerprint(10, 1, points);
    EXPECT_EQ(base, editor::arena::offset_fingerprint(10, 1, points));
    EXPECT_NE(base, editor::arena::offset_fingerprint(11, 1, points));
    EXPECT_NE(base, editor::arena::offset_fingerprint(10, 2, points));
    EXPECT_NE(base, editor::arena::offset_fingerprint(10, 1, {{1, 2, 4}}));
}

} // namespace
