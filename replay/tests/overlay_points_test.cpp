/*
 * Compares the whole text to_json gives for a filled and an empty overlay, so key order, each
 * value's place in its row and number formatting are all fixed here.
 */
#include "replay/matches/overlay_points.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using matches::OverlayPoints;
using replay::GrenadeKind;
using replay::Side;

TEST(OverlayPointsJson, MarksArePositionalWithSecondsOrNull)
{
    OverlayPoints points;
    points.map = "de_inferno";
    // The second id ends in é as UTF-8 bytes, which must come out as they are, not as an escape.
    points.matches = { "m/1", "m\xC3\xA9" };
    points.skipped = 2;
    // Every digit must survive: passing through a double would round this to 18446744073709551616.
    points.left_out = std::numeric_limits<std::uint64_t>::max();
    points.deaths = { { -520, 340, -168, Side::t, 0, 3, 21.4 }, { 1, 2, 3, Side::ct, 1, 99, std::nullopt } };
    points.kills = { { 4, 5, 6, Side::ct, 1, 2, 31.0 } };
    // JSON has no NaN, so the second time is written as null, like the missing one above.
    points.grenades = { { GrenadeKind::smoke, -520, 340, -168, Side::t, 0, 3, 21.4 },
        { GrenadeKind::fire, 0, 0, 0, Side::ct, 1, 4, std::numeric_limits<double>::quiet_NaN() } };
    EXPECT_EQ(matches::to_json(points).value(),
        R"({"map":"de_inferno","matches":["m/1","mé"],"skipped":2,"left_out":18446744073709551615,)"
        R"("deaths":[[-520,340,-168,"t",0,3,21.4],[1,2,3,"ct",1,99,null]],"kills":[[4,5,6,"ct",1,2,31.0]],)"
        R"("grenades":[["smoke",-520,340,-168,"t",0,3,21.4],["fire",0,0,0,"ct",1,4,null]]})");
}

TEST(OverlayPointsJson, EmptyOverlay)
{
    OverlayPoints points;
    points.map = "de_nuke";
    EXPECT_EQ(matches::to_json(points).value(),
        R"({"map":"de_nuke","matches":[],"skipped":0,"left_out":0,"deaths":[],"kills":[],"grenades":[]})");
}

} // namespace
