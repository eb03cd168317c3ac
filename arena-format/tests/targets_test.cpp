/*
 * Pins down where a target grid puts its cells and which counter names are recognised, by
 * comparing results with fixed expected values.
 */
#include "arena-format/targets/target_set.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using arena::targets::TargetCounter;
using arena::targets::TargetGrid;

void expect_near(const arena::V3& actual, const arena::V3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

TEST(TargetGrid, LaysCellsOutRowByRowFromTheBottom)
{
    TargetGrid grid;
    grid.rows = 2;
    grid.cols = 3;
    grid.spacing = 32;
    EXPECT_EQ(grid.cells(), 6u);
    // Columns run along Y, centred on the origin, and rows go up Z: with 3 columns, cell 4 is row
    // 1, column 1, so (0, 0, 32).
    expect_near(grid.cell_position(0), { 0, -32, 0 });
    expect_near(grid.cell_position(2), { 0, 32, 0 });
    expect_near(grid.cell_position(4), { 0, 0, 32 });
    expect_near(grid.cell_position(7), { 0, 0, 64 }); // beyond the count: further rows up
    // Turning by 90 degrees takes cell 0's offset from (0, -32) to (32, 0).
    grid.yaw = 90;
    expect_near(grid.cell_position(0), { 32, 0, 0 });

    grid.cols = 1;
    expect_near(grid.cell_position(3), { 0, 0, 96 });
    grid.rows = 0;
    EXPECT_EQ(grid.cells(), 0u);
    grid.rows = 5;
    // A negative count means no cells; the bare product would be 5 * -2 = -10.
    grid.cols = -2;
    EXPECT_EQ(grid.cells(), 0u);
}

TEST(TargetCounter, Names)
{
    using Kind = TargetCounter::Kind;
    EXPECT_EQ(arena::targets::counter_name("targetsHit"), (TargetCounter { Kind::all_hit, {} }));
    EXPECT_EQ(arena::targets::counter_name("targetsMissed.t1"), (TargetCounter { Kind::set_missed, "t1" }));
    // The id starts after the first dot, so it may hold dots itself.
    EXPECT_EQ(arena::targets::counter_name("targetsHit.a.b"), (TargetCounter { Kind::set_hit, "a.b" }));
    for (const char* text : { "targetsHit.", "targetshit", "targetsHitx", "kills", "" })
        EXPECT_FALSE(arena::targets::counter_name(text)) << text;
}

} // namespace
