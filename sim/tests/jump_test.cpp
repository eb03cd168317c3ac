#include "sim/jump/jump.h"

#include "arena-format/tests/box_world.h"
#include "arena-format/tests/movement_fixtures.h"
#include "arena-format/v3_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using arena::V3;
using arena::movement::PlayerState;
using arena::testing::BoxWorld;
using arena::testing::SolidBox;
using namespace sim::jump;

// Ground from far behind the start up to x = `edge` and again from x = `far_side` on, nothing below.
BoxWorld gap(double edge, double far_side)
{
    return BoxWorld { std::nullopt,
        { SolidBox { { -500, -500, -64 }, { edge, 500, 0 } }, SolidBox { { far_side, -500, -64 }, { 900, 500, 0 } } } };
}

// The flat floor with a box across the line from x = `near` to `far`, `height` tall.
BoxWorld wall(double near, double far, double height)
{
    return BoxWorld { 0, { SolidBox { { near, -500, 0 }, { far, 500, height } } } };
}

const BoxWorld flat { 0, {} };

struct Case {
    const char* name;
    BoxWorld world;
    PlayerState start;
    V3 landing;
    bool crouch = false;
    bool walk = false;
    // Run with the path follower looking at this yaw.
    std::optional<double> peek_yaw;
    // The error's text; empty when the jump is made.
    std::string error;
    // The highest point of a jump that is made, from the start's height.
    double apex = 0;
};

PlayerState at_rest()
{
    return arena::testing::on_ground();
}

std::vector<Case> cases()
{
    // The documented game values: a standing jump lifts the feet 55.8 u, a crouch-jump 64.8 u.
    return {
        { "TooHighAboveTheApex", flat, at_rest(), { 100, 0, 60 }, false, false, {},
            "too high: 60 u up, a jump lifts the feet 56 u" },
        { "GapWiderThanTheCarry", gap(100, 350), at_rest(), { 400, 0, 0 }, false, false, {},
            "too far: 272 u, the jump carries 161 u" },
        { "TooCloseAtFullSpeed", flat, arena::testing::on_ground({ 215, 0, 0 }), { 20, 0, 0 }, false, false, {},
            "too close: the jump lands 141 u past it" },
        { "StraightAboveUsesPlusX", flat, at_rest(), { 0, 0, 20 }, false, false, {},
            "too close: the jump lands 22 u past it" },
        { "WallBeforeTheTakeOff", wall(150, 170, 200), at_rest(), { 300, 0, 0 }, false, false, {},
            "the jump hits the map at 134 0 0" },
        { "LedgeEndsBeforeTheTakeOff", BoxWorld { -100, { SolidBox { { -500, -500, -64 }, { 50, 500, 0 } } } },
            at_rest(), { 400, 0, -100 }, false, false, {}, "no floor to take off from near 67 0 0" },
        { "PlainJump", flat, at_rest(), { 250, 0, 0 }, false, false, {}, "", 55.8 },
        { "CrouchJumpLiftsTheFeet", flat, at_rest(), { 250, 0, 0 }, true, false, {}, "", 64.8 },
        { "LedgeTooHighStanding", wall(200, 600, 60), at_rest(), { 205, 0, 60 }, false, false, {},
            "too high: 60 u up, a jump lifts the feet 56 u" },
        { "LedgeWithinTheCrouchLift", wall(200, 600, 60), at_rest(), { 205, 0, 60 }, true, false, {}, "", 64.8 },
        { "WalkedRunUp", flat, at_rest(), { 150, 0, 0 }, false, true, {}, "", 55.8 },
        { "OverAGap", gap(200, 300), at_rest(), { 340, 0, 0 }, false, false, {}, "", 55.8 },
        { "OverALowWall", wall(200, 210, 30), at_rest(), { 300, 0, 0 }, false, false, {}, "", 55.8 },
        // Driven by the path follower with the view held: the run-up the bot's motion plays.
        { "PeekLookingAlong", flat, at_rest(), { 250, 0, 0 }, false, false, 0.0, "", 55.8 },
        { "PeekLookingAside", flat, at_rest(), { 250, 0, 0 }, false, false, 20.0, "", 55.8 },
        { "PeekLookingBack", flat, at_rest(), { 0, 250, 0 }, false, false, -90.0, "", 55.8 },
        { "PeekCrouched", flat, at_rest(), { 250, 0, 0 }, true, false, 60.0, "", 64.8 },
        { "PeekWalked", flat, at_rest(), { 150, 0, 0 }, false, true, 0.0, "", 55.8 },
        { "PeekOverAGap", gap(200, 300), at_rest(), { 340, 0, 0 }, false, false, 0.0, "", 55.8 },
        { "PeekOntoALedge", wall(200, 600, 40), at_rest(), { 230, 0, 40 }, false, false, 0.0, "", 55.8 },
        { "PeekTooHigh", wall(200, 600, 60), at_rest(), { 205, 0, 60 }, false, false, 0.0,
            "too high: 60 u up, a jump lifts the feet 56 u" },
        { "PeekGapWiderThanTheCarry", gap(100, 350), at_rest(), { 400, 0, 0 }, false, false, 0.0,
            "too far: 272 u, the jump carries 161 u" },
        { "PeekIntoAWall", wall(150, 170, 200), at_rest(), { 300, 0, 0 }, false, false, 0.0,
            "the jump hits the map at 134 0 0" },
        { "PeekLedgeEndsBeforeTheTakeOff", BoxWorld { -100, { SolidBox { { -500, -500, -64 }, { 50, 500, 0 } } } },
            at_rest(), { 400, 0, -100 }, false, false, 0.0, "no floor to take off from near 68 0 0" },
        { "PeekTooCloseAtFullSpeed", flat, arena::testing::on_ground({ 215, 0, 0 }), { 20, 0, 0 }, false, false, 0.0,
            "too close: the jump lands 122 u past it" },
        { "PeekBeyondAnyRunUp", flat, at_rest(), { 1e12, 0, 0 }, false, false, 0.0,
            "too far: 1000000000000 u, the jump carries 161 u" },
        // No try runs that far before its time is up: answered at once, without a probe of the floor every 4 u.
        { "BeyondAnyRunUp", flat, at_rest(), { 1e12, 0, 0 }, false, false, {},
            "too far: 1000000000000 u, the jump carries 161 u" },
        { "BeyondAnyRunUpFast", flat, arena::testing::on_ground({ 0, 3000, 0 }), { 0, 1e9, 0 }, false, false, {},
            "too far: 1000000000 u, the jump carries 161 u" },
        { "LandingAtInfinity", flat, at_rest(), { std::numeric_limits<double>::infinity(), 0, 0 }, false, false, {},
            "too far: inf u, the jump carries 161 u" },
    };
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class JumpPlanner : public ::testing::TestWithParam<Case> { };

TEST_P(JumpPlanner, LandsOnThePointOrSaysWhyNot)
{
    const Case& c = GetParam();
    auto params = arena::testing::ak47();
    auto world = c.world.world();
    auto plan = c.peek_yaw ? plan_jump_peek(params, world, c.start, c.landing, c.crouch, c.walk, *c.peek_yaw)
                           : plan_jump(params, world, c.start, c.landing, c.crouch, c.walk);
    if (!c.error.empty()) {
        ASSERT_FALSE(plan.has_value());
        EXPECT_EQ(describe_error(plan.error()), c.error);
        return;
    }
    ASSERT_TRUE(plan.has_value()) << describe_error(plan.error());
    V3 dir = arena::unit_horizontal(c.landing - c.start.position);
    V3 miss = arena::horizontal(plan->landing_position - c.landing);
    // Within half a tick of travel along the line.
    double tolerance = 0.5 + 0.5 * params.tick * plan->take_off_speed;
    EXPECT_LE(std::abs(arena::dot(miss, dir)), tolerance);
    // A straight run-up stays on the line; a followed one is refined onto it as long as it lands within 8 u aside.
    EXPECT_LE(std::abs(arena::dot(miss, V3 { -dir.y, dir.x, 0 })), c.peek_yaw ? 8 : 1e-6);
    EXPECT_NEAR(plan->landing_position.z, c.landing.z, 2);
    EXPECT_NEAR(plan->apex - c.start.position.z, c.apex, 0.5);
    ASSERT_FALSE(plan->track.empty());
    // The landing is the floor straight under the last tick of the track.
    EXPECT_EQ(plan->track.back().x, plan->landing_position.x);
    EXPECT_EQ(plan->track.back().y, plan->landing_position.y);
    EXPECT_DOUBLE_EQ(plan->air_time, static_cast<double>(plan->track.size()) * params.tick);
    EXPECT_NEAR(plan->take_off_mark.z, c.start.position.z, 1e-9);
    // The take-off lies before the landing, on the start's side of any gap or wall.
    EXPECT_LT(arena::dot(plan->take_off_position - c.start.position, dir),
        arena::dot(c.landing - c.start.position, dir) - 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpPlanner, ::testing::ValuesIn(cases()),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A plain jump from a run-up stays 47 ticks in the air and lands on the tick after; the crouch-jump's lift keeps it
// up two ticks longer, so it takes off earlier for the same point.
TEST(JumpPlanner, CrouchLiftLengthensTheFlight)
{
    auto params = arena::testing::ak47();
    auto world = flat.world();
    auto plain = plan_jump(params, world, at_rest(), { 250, 0, 0 }, false, false);
    auto crouched = plan_jump(params, world, at_rest(), { 250, 0, 0 }, true, false);
    ASSERT_TRUE(plain && crouched);
    EXPECT_EQ(plain->track.size(), 48u);
    EXPECT_EQ(crouched->track.size(), 50u);
    EXPECT_LT(crouched->take_off_distance, plain->take_off_distance);
    EXPECT_NEAR(jump_apex(params, false), 55.8, 0.1);
    EXPECT_NEAR(jump_apex(params, true), 64.8, 0.1);
}

// Numbers are whole, never "-0": a point a hair's breadth beside the line is on it.
TEST(JumpPlanner, ErrorTextsRoundToWholeNumbers)
{
    EXPECT_EQ(describe_error(HitsMap { 134.4, -0.0001, -0.49 }), "the jump hits the map at 134 0 0");
    EXPECT_EQ(describe_error(NoFloor { -67.6, -0.0, 0.5 }), "no floor to take off from near -68 0 0");
    EXPECT_EQ(describe_error(TooClose { 1.5 }), "too close: the jump lands 2 u past it");
    EXPECT_EQ(describe_error(TooFar { 2.5, -0.2 }), "too far: 2 u, the jump carries 0 u");
}

// Looking aside, the followed run-up drifts off the line; the refinement moves the take-off mark across the line
// until the landing sits on the point. A straight run-up to the same point takes off on the line.
TEST(JumpPlanner, PeekRefinementMovesTheTakeOffOffTheLine)
{
    auto params = arena::testing::ak47();
    auto world = flat.world();
    auto peek = plan_jump_peek(params, world, at_rest(), { 250, 0, 0 }, false, false, 20);
    auto straight = plan_jump(params, world, at_rest(), { 250, 0, 0 }, false, false);
    ASSERT_TRUE(peek && straight);
    EXPECT_GT(std::abs(peek->take_off_mark.y), 1);
    EXPECT_LE(std::abs(peek->landing_position.y), 0.5);
    EXPECT_EQ(straight->take_off_mark.y, 0);
}

// The keys of a followed run-up act a tick and a half late: the bot takes off later than it pressed jump, so the
// peek's mark lies nearer the start than the straight run-up's for the same landing.
TEST(JumpPlanner, PeekTakesTheLatencyIntoAccount)
{
    auto params = arena::testing::ak47();
    auto world = flat.world();
    auto peek = plan_jump_peek(params, world, at_rest(), { 250, 0, 0 }, false, false, 0);
    auto straight = plan_jump(params, world, at_rest(), { 250, 0, 0 }, false, false);
    ASSERT_TRUE(peek && straight);
    EXPECT_LT(peek->take_off_mark.x, straight->take_off_mark.x - 1);
}

} // namespace
