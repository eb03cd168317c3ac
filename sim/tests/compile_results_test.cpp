#include "sim/compile/results.h"

#include "arena-format/tests/box_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sim::compile;

TEST(CompileRounding, ValuesToHundredthsTiesToEvenWithoutNegativeZero)
{
    struct Case {
        double in;
        double out;
    } cases[] = { { -0.001, 0 }, { 1.005, 1.0 }, { 0.125, 0.12 }, { 0.135, 0.14 }, { -12.3456, -12.35 },
        { 100, 100 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        double r = round_value(c.in);
        EXPECT_DOUBLE_EQ(r, c.out);
        EXPECT_FALSE(std::signbit(r) && r == 0);
    }
}

TEST(CompileRounding, WaitsToTenThousandthsHalvesAwayFromZero)
{
    EXPECT_DOUBLE_EQ(round_wait(0.00005), 0.0001);
    EXPECT_DOUBLE_EQ(round_wait(1.23456), 1.2346);
    auto step = wait_step(0.00005);
    const auto& wait = std::get<arena::WaitStep>(step.body);
    EXPECT_EQ(wait.s, (arena::NumRange { 0.0001, 0.0001 }));
}

TEST(CompileRounding, PathsAndFixedDecimals)
{
    EXPECT_FALSE(round_path(std::nullopt));
    auto path = round_path(std::vector<std::array<double, 3>> { { 1.234, -0.001, 5 } });
    ASSERT_TRUE(path);
    EXPECT_EQ((*path)[0], (std::array<double, 3> { 1.23, 0, 5 }));
    EXPECT_EQ(fixed(12.46, 0), "12");
    EXPECT_EQ(fixed(-0.01, 1), "0.0");
    // A document's times can be far out: every digit is kept, not only the first few dozen.
    const std::string far = fixed(1e100, 2);
    EXPECT_EQ(far.size(), 104u) << far;
    EXPECT_TRUE(far.starts_with("10000000000000000159")) << far;
    EXPECT_TRUE(far.ends_with(".00")) << far;
    EXPECT_EQ(fixed(-1e300, 1).size(), 304u);
}

TEST(GroundProbe, FindsStandableGroundWithinReach)
{
    EXPECT_FALSE(ground_below(nullptr, { 0, 0, 50 }));
    arena::testing::BoxWorld floor { 0.0, {} };
    auto world = floor.world();
    // 50 units up: the sweep reaches 64 units down and finds the floor.
    auto ground = ground_below(&world, { 0, 0, 50 });
    ASSERT_TRUE(ground);
    EXPECT_NEAR(*ground, 0, 0.1);
    // 70 units up the floor is out of reach.
    EXPECT_FALSE(ground_below(&world, { 0, 0, 70 }));
}

TEST(GroundProbe, FromInsideAWallTriesThirtySixUnitsHigher)
{
    // A block 30 units high: a point 10 units inside it finds its top from 36 units above the point.
    arena::testing::BoxWorld block { 0.0, { { { -100, -100, 0 }, { 100, 100, 30 } } } };
    auto world = block.world();
    auto ground = ground_below(&world, { 0, 0, 20 });
    ASSERT_TRUE(ground);
    EXPECT_NEAR(*ground, 30, 0.1);
    // Buried deeper than that: nothing.
    arena::testing::BoxWorld tall { 0.0, { { { -100, -100, 0 }, { 100, 100, 200 } } } };
    world = tall.world();
    EXPECT_FALSE(ground_below(&world, { 0, 0, 20 }));
}

} // namespace
