/*
 * Checks the layer between the keys a bot wants and the keys that act: the latency queue and its
 * blending, the braking arithmetic, and the choice of real keys. Inputs are pushed into a delay,
 * which returns the blend acting on that tick; prediction steps the player through what is still
 * queued, and the braking and key choice tests build on the same ground step. Two reference
 * functions here repeat the blend and the stopping distance in their plainest form, and the
 * library's answers must equal theirs in every bit.
 */
#include "sim/follow/inputs.h"

#include "arena-format/tests/movement_fixtures.h"
#include "arena-format/v3_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using arena::V3;
using arena::movement::Gait;
using arena::movement::MoveInput;
using arena::movement::PlayerState;
using namespace sim::follow;

using arena::testing::ak47;
using arena::testing::on_ground;

// Walk, crouch and jump keep their defaults, so a test that needs one sets it afterwards.
MoveInput keys(double forward, double side, double yaw)
{
    MoveInput input;
    input.forward = forward;
    input.side = side;
    input.yaw = yaw;
    return input;
}

TEST(InputDelay, KeysActAfterTheLatency)
{
    // A latency of 1.5 ticks splits into one whole tick and a half. The queue needs three entries:
    // the newest input, and the two on either side of the moment 1.5 ticks back.
    auto delay = fresh_delay(1.5, 30);
    EXPECT_EQ(delay.queue.size(), 3u);
    EXPECT_EQ(delay.whole, 1u);
    EXPECT_EQ(delay.fraction, 0.5);

    MoveInput a = keys(1, 0, 0);
    a.walk = true;
    MoveInput b = keys(1, 0, 90);
    b.crouch = true;
    MoveInput c = keys(0, -1, 180);
    // The first push acts as the blend of two neutral inputs: no keys.
    EXPECT_EQ(push_input(delay, a), keys(0, 0, 30));
    push_input(delay, b);
    // After A, B, C: the even blend of A (+x) and B (+y), seen from B's yaw, with A's keys.
    MoveInput acting = push_input(delay, c);
    // The blend points to (0.5, 0.5) in the world. Seen from yaw 90, forward is +y and right is
    // +x, so both keys come out as 0.5.
    EXPECT_NEAR(acting.forward, 0.5, 1e-12);
    EXPECT_NEAR(acting.side, 0.5, 1e-12);
    EXPECT_EQ(acting.yaw, 90);
    // Buttons can't be blended, so they come whole from one input. At a fraction of exactly 0.5
    // that is the older one, here A.
    EXPECT_TRUE(acting.walk);
    EXPECT_FALSE(acting.crouch);
    EXPECT_EQ(delay.queue.size(), 3u);

    // Without latency an input acts at once; a negative latency counts as none.
    auto instant = fresh_delay(-2, 0);
    EXPECT_EQ(instant.queue.size(), 2u);
    EXPECT_EQ(push_input(instant, c), c);
}

TEST(InputDelay, BlendKeepsKeysOfTheNearerInput)
{
    MoveInput older = keys(1, 1, 0); // longer than 1: counts as length 1
    older.jump = true;
    MoveInput newer = keys(0, 0, 45);
    // The fraction is the older input's weight. Its capped vector (0.707, -0.707) counts a quarter
    // and the newer one adds nothing; y is negative because the side key points right.
    auto blended = blend_inputs(older, newer, 0.25);
    V3 world = world_vector(blended);
    EXPECT_NEAR(world.x, 0.25 * std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(world.y, -0.25 * std::sqrt(0.5), 1e-12);
    // Below 0.5 the newer input gives the buttons, so the older jump is dropped although its keys
    // still count.
    EXPECT_FALSE(blended.jump);
    EXPECT_TRUE(blend_inputs(older, newer, 0.5).jump);
    EXPECT_EQ(blend_inputs(newer, newer, 0.5), keys(0, 0, 45));
}

// The blend as first written: each input's keys and the blend turned through its own view, every time.
V3 every_time_key_vector(const MoveInput& input)
{
    V3 v = world_vector(input);
    double l = arena::length(v);
    if (l < 1e-9)
        return {};
    return l > 1 ? v * (1 / l) : v;
}

MoveInput every_time_blend(const MoveInput& older, const MoveInput& newer, double fraction)
{
    // The mixing happens in world space, since the two inputs may look different ways and their
    // forward keys then mean different directions.
    V3 mix = every_time_key_vector(newer) * (1 - fraction) + every_time_key_vector(older) * fraction;
    MoveInput blended;
    blended.yaw = newer.yaw;
    // Written as a negated comparison so that a mix that is no number enters the branch and
    // reaches the result. With `>` it would read as no keys.
    if (!(arena::horizontal_length(mix) <= 1e-12)) {
        double yaw = newer.yaw * arena::radians_per_degree;
        // Turns the world vector back into keys for the newer view. At yaw 0, forward is x and
        // side is -y, the inverse of what `world_vector` does.
        blended.forward = mix.x * std::cos(yaw) + mix.y * std::sin(yaw);
        blended.side = mix.x * std::sin(yaw) - mix.y * std::cos(yaw);
    }
    const MoveInput& chosen = fraction >= 0.5 ? older : newer;
    blended.walk = chosen.walk;
    blended.crouch = chosen.crouch;
    blended.jump = chosen.jump;
    return blended;
}

// Compares representations, not values: 0.0 and -0.0 differ here, and a NaN equals itself when its
// bits match. `==` would answer both the other way round.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same_input(const MoveInput& a, const MoveInput& b)
{
    return same_bits(a.forward, b.forward) && same_bits(a.side, b.side) && same_bits(a.yaw, b.yaw)
        && a.walk == b.walk && a.crouch == b.crouch && a.jump == b.jump;
}

bool same_vector(const V3& a, const V3& b) { return same_bits(a.x, b.x) && same_bits(a.y, b.y) && same_bits(a.z, b.z); }

// Holds the library's blend to the reference above on inputs where a shortcut could differ: equal
// views, zero keys of either sign, views that compare equal but differ in bits, tiny keys, and
// values that are infinite or no number.
TEST(InputDelay, BlendsAsWithEveryInputTurnedEveryTime)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        MoveInput older, newer;
    };
    MoveInput jumping = keys(1, 0, 30);
    jumping.jump = true;
    jumping.crouch = true;
    const Case cases[] = {
        {"no keys in one view", keys(0, 0, 30), keys(0, 0, 30)},
        {"no keys in two views", keys(0, 0, 30), keys(0, 0, 250)},
        {"negative zero keys", keys(-0.0, -0.0, 135), keys(-0.0, 0, 135)},
        {"keys in one view", keys(1, 0, 30), keys(1, -1, 30)},
        {"keys in two views", keys(1, 0, 30), keys(0, 1, -75.5)},
        {"views of zero and of negative zero", keys(1, 0, 0.0), keys(1, 0, -0.0)},
        {"keys from none", keys(0, 0, 10), keys(1, 1, 10)},
        {"none from keys", keys(-1, 0.5, 10), keys(0, 0, 10)},
        {"keys that cancel", keys(1, 0, 0), keys(-1, 0, 0)},
        {"short keys", keys(1e-10, 0, 5), keys(0, 3e-10, 5)},
        {"jump and crouch held", jumping, keys(0, 0, 30)},
        {"a view of no number", keys(1, 0, nan), keys(1, 0, nan)},
        {"no keys in a view of no number", keys(0, 0, nan), keys(0, 0, 40)},
        {"no keys in an endless view", keys(0, 0, inf), keys(0, 0, inf)},
        {"keys of no number", keys(nan, 0, 10), keys(1, 0, 10)},
        {"a huge view", keys(0, 1, 1e300), keys(0, 0, -1e300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector of each input is checked by itself first, so a failure shows whether the
        // turning or the mixing differs.
        for (const MoveInput* input : {&c.older, &c.newer})
            EXPECT_TRUE(same_vector(key_vector(*input), every_time_key_vector(*input)));
        // 0 takes the newer input alone, 0.5 is where the buttons change sides, and the others lie
        // on either side of it.
        for (double fraction : {0.0, 0.25, 0.5, 0.9}) {
            SCOPED_TRACE(fraction);
            EXPECT_TRUE(same_input(blend_inputs(c.older, c.newer, fraction), every_time_blend(c.older, c.newer, fraction)));
            // Swapping the inputs makes each one serve as both the older and the newer, so the
            // view and the buttons are taken from either.
            EXPECT_TRUE(same_input(blend_inputs(c.newer, c.older, fraction), every_time_blend(c.newer, c.older, fraction)));
        }
    }
}

TEST(InputDelay, PredictionAppliesThePendingInputs)
{
    auto p = ak47();
    auto delay = fresh_delay(1.5, 0);
    auto predicted = predict_pending(delay, p, on_ground({ 100, 0, 50 }));
    // One whole tick is pending and it holds no keys, so one tick of friction applies: 100 loses
    // 8.125. The vertical speed of 50 is gone because the player is on the ground.
    EXPECT_NEAR(predicted.velocity.x, 91.875, 1e-9);
    EXPECT_EQ(predicted.velocity.z, 0);
    push_input(delay, keys(1, 0, 0));
    push_input(delay, keys(1, 0, 0));
    // After two pushes the queue holds neutral, forward, forward. The next blend mixes the two
    // forward inputs into a full press, which gives the one-tick speed from rest also expected in
    // the ground step cases.
    EXPECT_NEAR(predict_pending(delay, p, on_ground({})).velocity.x, 18.4765625, 1e-9);

    // A jump pressed but not yet acting is part of what the pending inputs do: the prediction leaves the ground, and
    // keeps its speed without the ground's friction.
    MoveInput jump = keys(0, 0, 0);
    jump.jump = true;
    auto jumping = fresh_delay(1.5, 0);
    // The jump must be followed by another push. The queue is then neutral, jump, neutral, and the
    // next blend at 0.5 takes its buttons from the older input, the jump.
    push_input(jumping, jump);
    push_input(jumping, keys(0, 0, 0));
    auto airborne = predict_pending(jumping, p, on_ground({ 100, 0, 0 }));
    EXPECT_FALSE(airborne.on_ground);
    EXPECT_GT(airborne.velocity.z, 0);
    EXPECT_NEAR(airborne.velocity.x, 100, 1e-9);
}

TEST(Braking, GroundStep)
{
    auto p = ak47();
    struct Case {
        double speed;
        double input;
        Gait gait;
        double after;
    };
    // Friction comes first and then the push. For -50 with input 1, friction leaves -43.5 and the
    // push adds 18.4765625, giving -25.0234375. Friction stops at zero and doesn't reverse a slow
    // player: 3 becomes 0.
    for (auto c : { Case { 50, 0, Gait::run, 43.5 }, Case { 3, 0, Gait::run, 0 }, Case { 0, 1, Gait::run, 18.4765625 },
             Case { 215, 1, Gait::run, 215 }, Case { -50, 1, Gait::run, -25.0234375 },
             Case { 0, 1, Gait::walk, 11.171875 }, Case { 0, 0.5, Gait::crouch, 3.65234375 } }) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.input);
        EXPECT_DOUBLE_EQ(ground_step(p, c.speed, c.input, c.gait), c.after);
    }
}

TEST(Braking, StopDistanceMatchesTheMovementStep)
{
    auto p = ak47();
    arena::movement::FlatFloor floor { 0 };
    auto world = floor.world();
    for (double speed : { 215.0, 120.0, 40.0 }) {
        SCOPED_TRACE(speed);
        // Counter-strafe with the ideal press every tick and see how far the player slides.
        PlayerState state = on_ground({ speed, 0, 0 });
        // Runs until the forward speed is gone. The tick cap only keeps a player who never stops
        // from hanging the test.
        for (int tick = 0; tick < 256 && state.velocity.x > 0; ++tick)
            state = arena::movement::step(
                p, world, state, keys(arena::movement::counter_step(p, state.velocity.x, Gait::run).input, 0, 0));
        // The player starts at x = 0, so the final x is the slide. A fraction of 0 and a scale of
        // 1 mean the press acts at once and in full, as in the loop above.
        EXPECT_NEAR(stop_distance(p, speed, Gait::run, 0, 0, 1), state.position.x, 1e-9);
        // The latency blend and a key off the axis both brake less.
        EXPECT_GT(stop_distance(p, speed, Gait::run, 0, 0.5, 1), state.position.x);
        // The 1e-9 of slack lets a key of 0.9 stop the player in the same distance as a full one,
        // but not in a shorter one.
        EXPECT_GT(stop_distance(p, speed, Gait::run, 0, 0, 0.9), state.position.x - 1e-9);
    }
    EXPECT_EQ(stop_distance(p, 0, Gait::run, 0, 0, 1), 0);
    // The distance carries the sign of the motion: moving toward negative x gives a negative stop.
    EXPECT_LT(stop_distance(p, -100, Gait::run, 0, 0.5, 1), 0);
}

// The stop as the plain tick loop reads, every tick to the limit: what stop_distance answers with the latency blend
// or a key off the axis, however it gets there.
double ticked_stop_distance(
    const arena::movement::MovementParameters& p, double v, Gait gait, double carry, double fraction, double scale)
{
    double distance = 0;
    // `share` is how much of this tick's key acts now; the rest arrives next tick as `carry`. With
    // a fraction of 0.5 and a scale of 1, each half acts on its own tick.
    const double share = (1 - fraction) * scale;
    // Standing still is not enough to end the loop: a carried key can push the player off again,
    // so it must have died out too.
    for (int tick = 0; tick < 256 && (v != 0 || std::abs(carry) >= 1e-9); ++tick) {
        // The ideal press is worked out for a positive speed and given the sign of the motion
        // afterwards.
        double wanted = v == 0 ? 0 : arena::sign(v) * arena::movement::counter_step(p, std::abs(v), gait).input;
        // When no part of the key acts this tick, it stays 0 and the division by `share` is
        // avoided.
        double key = 0;
        // Finds the key that brings the acting input closest to `wanted`. With share 0.5, carry
        // 0.5 and a wanted -1, the reachable inputs are 0 to 1, so 0 is taken and the key is (0 -
        // 0.5) / 0.5 = -1.
        if (share > 1e-12)
            key = std::clamp((std::clamp(wanted, carry - share, carry + share) - carry) / share, -1.0, 1.0);
        v = ground_step(p, v, share * key + carry, gait);
        // At rest the key cancels the carry, which leaves -carry * fraction / (1 - fraction) for
        // the next tick, as long as the key isn't clamped. A fraction of 0.25 shrinks it to a
        // third each tick, 0.5 flips its sign for ever, and 0.75 triples it until the key can no
        // longer cancel it.
        carry = fraction * scale * key;
        // The distance uses the speed after the step, so the tick that brings the player to rest
        // adds nothing.
        distance += p.tick * v;
    }
    return distance;
}

// Bit for bit, over speeds from rest to full in both directions, carried keys that die out, that swing at rest
// without end, and that are big enough to set the player moving again from rest.
TEST(Braking, StopDistanceIsTheTickLoopsBitForBit)
{
    // Both zeros are among the speeds and must count as rest. The carry of 1e-10 lies under the
    // loop's 1e-9 limit, so from rest it moves nobody.
    auto p = ak47();
    for (const Gait gait : { Gait::run, Gait::walk, Gait::crouch })
        for (const double fraction : { 0.5, 0.25, 0.75, 0.3 })
            for (const double scale : { 1.0, 0.9238795325112867, 0.7071067811865476, 0.5 })
                for (const double speed : { 0.0, -0.0, 0.5, 3.0, 40.0, 120.0, 215.0, 250.0, -30.0, -100.0 })
                    for (const double carry : { 0.0, 1e-10, 0.2, -0.35, 0.5, 0.7, -1.0 }) {
                        SCOPED_TRACE(testing::Message() << "gait " << static_cast<int>(gait) << " fraction " << fraction
                                                        << " scale " << scale << " speed " << speed << " carry "
                                                        << carry);
                        const double want = ticked_stop_distance(p, speed, gait, carry, fraction, scale);
                        const double got = stop_distance(p, speed, gait, carry, fraction, scale);
                        // Comparing bits also catches a zero of the wrong sign, and a last-digit
                        // difference from adding in another order.
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
                            << got << " against " << want;
                    }
}

TEST(Braking, BrakeInput)
{
    auto p = ak47();
    // The cases hold references to these two lists, so the lists must be named and outlive the
    // table.
    const std::vector<double> none;
    const std::vector<double> pressing { 1 };
    struct Case {
        const char* name;
        double speed;
        double distance;
        const std::vector<double>& committed;
        double previous;
        double key;
    };
    // Distance is signed, so a target behind the player asks for a key backwards. A rest 0.4 units
    // short already counts as arrived, and an infinite distance must give a full press and not a
    // value that is no number.
    const Case cases[] = {
        { "AlreadyThere", 0, 0.4, none, 0, 0 },
        { "FarAway", 0, 1000, none, 0, 1 },
        { "NoRoadLeft", 215, 0, pressing, 1, -1 },
        { "BeyondTheEnd", 0, -50, none, 0, -1 },
        { "EndlessRoad", 215, INFINITY, pressing, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(brake_input(p, c.speed, c.distance, Gait::run, c.committed, c.previous, 0.5, 1), c.key);
    }
    // From a full-speed run the key goes from full braking to full speed as the distance left grows.
    double last = -1;
    int between = 0;
    for (double distance = 10; distance <= 40; distance += 1) {
        SCOPED_TRACE(distance);
        double key = brake_input(p, 215, distance, Gait::run, pressing, 1, 0.5, 1);
        EXPECT_GE(key, last);
        between += key > -1 && key < 1 ? 1 : 0;
        last = key;
    }
    EXPECT_EQ(brake_input(p, 215, 10, Gait::run, pressing, 1, 0.5, 1), -1);
    EXPECT_EQ(last, 1);
    // Several distances must give a partial key. A choice that switched straight from full braking
    // to full speed would pass the checks above but fail here.
    EXPECT_GT(between, 2);
}

TEST(KeyChoice, KeysForInput)
{
    auto p = ak47();
    auto delay = fresh_delay(1.5, 0);
    const V3 along_x { 1, 0, 0 };
    const V3 diagonal { std::sqrt(0.5), -std::sqrt(0.5), 0 };
    PlayerState flying = on_ground({});
    // In the air the ideal input must come back untouched, even as the partial 0.3 and 0.2 that no
    // pressed key gives.
    flying.on_ground = false;
    struct Case {
        const char* name;
        PlayerState state;
        MoveInput ideal;
        V3 wanted;
        MoveInput expected;
    };
    const Case cases[] = {
        { "Forward", on_ground({}), keys(1, 0, 0), along_x, keys(1, 0, 0) },
        { "ForwardAndRight", on_ground({}), keys(std::sqrt(0.5), std::sqrt(0.5), 0), diagonal,
            keys(arena::movement::diagonal_share, arena::movement::diagonal_share, 0) },
        { "InTheAir", flying, keys(0.3, 0.2, 10), along_x, keys(0.3, 0.2, 10) },
        // Faster than the keys can add to, pressing forward changes nothing: fewer keys win.
        { "NoKeyOnEqualOutcome", on_ground({ 400, 0, 0 }), keys(1, 0, 0), along_x, keys(0, 0, 0) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chosen = keys_for_input(p, delay, c.state, c.ideal, c.wanted);
        EXPECT_DOUBLE_EQ(chosen.forward, c.expected.forward);
        EXPECT_DOUBLE_EQ(chosen.side, c.expected.side);
        EXPECT_EQ(chosen.yaw, c.expected.yaw);
    }
}

TEST(KeyChoice, StandingStill)
{
    auto p = ak47();
    auto delay = fresh_delay(1.5, 0);
    MoveInput view = keys(0, 0, 90);
    view.walk = true;
    // The player moves along +y and looks that way at yaw 90, so braking is the back key alone.
    // The view's yaw and walk flag are kept.
    auto brake = keys_for_velocity(p, delay, on_ground({ 0, 200, 0 }), view, Gait::run);
    EXPECT_EQ(brake.forward, -1);
    EXPECT_EQ(brake.side, 0);
    EXPECT_TRUE(brake.walk);
    EXPECT_EQ(keys_for_velocity(p, delay, on_ground({}), view, Gait::run), view);

    // Gives a different yaw for each direction a test may ask about, so the yaw in the result
    // shows which direction was passed in.
    AimProvider aim = [](double, const V3& direction) { return direction.y > 0.5 ? 90.0 : (direction.x < -0.5 ? 180.0 : 0.0); };
    PlayerState moving = on_ground({ 0, 200, 0 });
    IdleContext context { p, delay, moving, aim, 0, { -1, 0, 0 }, false, true };
    auto idle = idle_input(context);
    // While still moving, the view follows the motion along +y and not the resting direction (-1,
    // 0, 0), which would have given 180.
    EXPECT_EQ(idle.yaw, 90);
    EXPECT_EQ(idle.forward, -1);
    EXPECT_TRUE(idle.crouch);

    PlayerState still = on_ground({});
    IdleContext resting { p, delay, still, aim, 0, { -1, 0, 0 }, true, false };
    // At rest the resting direction decides the view, hence 180, and no key is pressed.
    MoveInput expected = keys(0, 0, 180);
    expected.walk = true;
    EXPECT_EQ(idle_input(resting), expected);
}

} // namespace
