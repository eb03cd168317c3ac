/*
 * Plans short bot motions in a flat or walled world at 64 ticks a second and checks the tracks
 * that come out, or the error returned in their place. Small builders make the steps, `motion`
 * joins them with a path, and `plan` simulates the result with the ak47 parameters. Step kinds are
 * covered by the PlanSteps suite, whose rows carry a motion, an expected error and a check; later
 * tests cover aiming, throw timings, recorded inputs, determinism, the length limit and the start
 * and end of a plan. Expected lengths are counted on top of `empty_track`.
 */
#include "sim/plan/simulate_motion.h"

#include "sim/plan/recorded_inputs.h"
#include "arena-format/tests/box_world.h"
#include "arena-format/tests/movement_fixtures.h"
#include "arena-format/v3_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using arena::V3;
using sim::plan::FramesMode;
using sim::plan::PlanError;
using sim::plan::PlanOptions;
using sim::plan::PlanTrack;
using sim::plan::simulate_motion;

// One tick in seconds. As a power of two it is exact in a double, so whole ticks add up without
// rounding.
constexpr double dt = 1.0 / 64;

// The type of `body` decides the kind of step, so callers must pass exactly the type the step
// holds.
template <typename T> arena::Step step(T body)
{
    arena::Step s;
    s.body = std::move(body);
    return s;
}

// A weapon step is held as a bare string, hence the conversion from the literal.
arena::Step weapon(const char* item)
{
    return step(std::string(item));
}

// Equal bounds make a wait of fixed length; different bounds leave a range, which a plan refuses
// as unresolved.
arena::Step wait(double low, double high)
{
    return step(arena::WaitStep { { low, high }, {} });
}

// `first` and `last` are indices into the motion's path, both included. With `first` above `last`
// the path is walked backwards.
arena::Step move(std::uint32_t first, std::uint32_t last, std::optional<arena::Gait> gait = {},
    std::optional<arena::Until> until = {})
{
    return step(arena::MoveStep { { first, last }, gait, until, {} });
}

// Ends a move after this share of its span: 0.5 on the 300 u line stops at x = 150. Both bounds
// are equal, so nothing is left to resolve.
arena::Until reach(double share)
{
    return arena::Until { std::nullopt, arena::NumRange { share, share }, {} };
}

arena::Step back(std::optional<arena::Gait> gait = {})
{
    return step(arena::BackStep { { 0, 0 }, gait, {} });
}

arena::Step jump(V3 from, V3 to, bool crouch = false)
{
    return step(arena::JumpStep { from, to, crouch, {} });
}

arena::Step look(double yaw, std::optional<V3> at = {}, std::optional<double> pitch = {})
{
    return step(arena::LookStep { yaw, at, pitch, {} });
}

arena::Step throw_with(arena::Technique technique, double yaw = 30, double pitch = -10)
{
    arena::Throw t;
    t.item = "weapon_smokegrenade";
    // ThrowAim takes pitch before yaw, the reverse of this helper's parameters.
    t.aim = arena::ThrowAim { pitch, yaw, technique, std::nullopt, {} };
    return step(t);
}

arena::Frame frame(double x, double w = 0, bool crouched = false)
{
    arena::Frame f;
    f.x = x;
    f.w = w;
    f.d = crouched;
    return f;
}

// `count` frames at `rate`, moving along +x at `speed`.
arena::FramesJson recording(std::size_t count, double rate, double speed)
{
    // Frame i lies at speed * i / rate, so 3 frames at rate 2 and speed 64 have x = 0, 32 and 64.
    // `count` frames last (count - 1) / rate seconds: 33 at rate 16 make 2 s.
    arena::FramesJson r;
    r.rate = rate;
    for (std::size_t i = 0; i < count; ++i)
        r.frames.push_back(frame(speed * static_cast<double>(i) / rate));
    return r;
}

arena::Motion motion(std::vector<arena::Step> steps, std::vector<std::array<double, 3>> path = {})
{
    arena::Motion m;
    // An empty `path` is not assigned, which is how a motion without a path is made.
    if (!path.empty())
        m.path = std::move(path);
    m.steps = std::move(steps);
    return m;
}

// An L along +x, then +y.
const std::vector<std::array<double, 3>> corner { { 0, 0, 0 }, { 200, 0, 0 }, { 200, 200, 0 } };
// Four points along +x, 100 apart.
const std::vector<std::array<double, 3>> line { { 0, 0, 0 }, { 100, 0, 0 }, { 200, 0, 0 }, { 300, 0, 0 } };

const arena::testing::BoxWorld flat { 0, {} };
// A wall across the line at x = 150 to 170.
const arena::testing::BoxWorld walled { 0, { arena::testing::SolidBox { { 150, -500, 0 }, { 170, 500, 200 } } } };

// How the bot is placed before its first step; by default it stands still at the origin with yaw
// 0.
struct Start {
    V3 position {};
    double yaw = 0;
    bool crouch = false;
    V3 velocity {};
};

// Every plan starts with the ak47 parameters, so 215 is the full running speed in the checks
// unless a weapon step or a gait changes it.
base::Result<PlanTrack, PlanError> plan(
    const arena::Motion& m, PlanOptions options = {}, Start start = {}, const arena::testing::BoxWorld& in = flat)
{
    auto world = in.world();
    return simulate_motion(arena::testing::ak47(), world, start.position, start.yaw, start.crouch, start.velocity, m,
        options);
}

double horizontal_speed(const sim::plan::PlanTick& tick)
{
    return arena::horizontal_length(tick.state.velocity);
}

double top_speed(const PlanTrack& track)
{
    double top = 0;
    for (const auto& tick : track.ticks)
        top = std::max(top, horizontal_speed(tick));
    return top;
}

// The reference points into the track, so the track must outlive it, and it needs at least one
// tick.
const V3& end_position(const PlanTrack& track)
{
    return track.ticks.back().state.position;
}

// Height is ignored, so a difference in z never counts toward how far the bot ended from its goal.
double distance(const V3& a, const V3& b)
{
    return arena::horizontal_length(b - a);
}

// The track of the empty motion: the start and the final quarter second of standing.
constexpr std::size_t empty_track = 1 + 16;

// One row of the PlanSteps suite. `name` becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique within its group.
struct Case {
    const char* name;
    arena::Motion motion;
    // None when the plan is made.
    std::optional<sim::plan::PlanError> error;
    // May be null in a row that expects an error, because the test returns before it would be
    // called.
    std::function<void(const PlanTrack&)> check;
    PlanOptions options {};
    Start start {};
    const arena::testing::BoxWorld* world = &flat;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name instead of the
// bytes of the case.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Checks what holds for every finished track. The lists run in parallel with one entry per tick,
// and the row's own check indexes them by tick, so this has to come first.
void expect_consistent(const PlanTrack& track)
{
    std::size_t n = track.ticks.size();
    ASSERT_GE(n, 1u);
    EXPECT_EQ(track.yaws.size(), n);
    EXPECT_EQ(track.crouched.size(), n);
    EXPECT_EQ(track.ignoring.size(), n);
    EXPECT_EQ(track.pitches.size(), n);
    EXPECT_EQ(track.ticks.front().time, 0);
    for (std::size_t i = 1; i < n; ++i)
        EXPECT_NEAR(track.ticks[i].time - track.ticks[i - 1].time, dt, 1e-9) << "tick " << i;
    // Every plan ends standing on the ground.
    EXPECT_TRUE(track.ticks.back().state.on_ground);
    // Exactly 0 and not merely slow: the plan must not finish while the bot still slides.
    EXPECT_EQ(horizontal_speed(track.ticks.back()), 0);
}

class PlanSteps : public ::testing::TestWithParam<Case> { };

TEST_P(PlanSteps, ShapeTheTrack)
{
    const Case& c = GetParam();
    auto track = plan(c.motion, c.options, c.start, *c.world);
    // A refused motion gives no track at all, not a shortened one, so there is nothing further to
    // check.
    if (c.error) {
        ASSERT_FALSE(track.has_value());
        EXPECT_EQ(track.error(), *c.error);
        return;
    }
    ASSERT_TRUE(track.has_value()) << "error " << track.error().index();
    expect_consistent(*track);
    c.check(*track);
}

std::vector<Case> weapon_cases()
{
    // The awp's 200 is halved to 100 by a speed scale of 0.5. Names are matched with their letter
    // case, so "weapon_AWP" is not known and the bot keeps the rifle's 215.
    return {
        { "AwpTopSpeed", motion({ weapon("weapon_awp"), move(0, 3) }, line), std::nullopt,
            [](const PlanTrack& t) { EXPECT_NEAR(top_speed(t), 200, 1); } },
        { "ScaledBySpeedScale", motion({ weapon("weapon_awp"), move(0, 3) }, line), std::nullopt,
            [](const PlanTrack& t) { EXPECT_NEAR(top_speed(t), 100, 1); }, PlanOptions { {}, 0.5, FramesMode::Replay } },
        { "UnknownWeaponRunsAsTheRifle", motion({ weapon("weapon_AWP"), move(0, 3) }, line), std::nullopt,
            [](const PlanTrack& t) { EXPECT_NEAR(top_speed(t), 215, 1); } },
    };
}

std::vector<Case> wait_cases()
{
    // A wait adds its seconds times 64 in ticks: 0.5 s gives 32, while zero and negative lengths
    // give none. An unresolved range is reported with its bounds as written, even when they are
    // reversed.
    return {
        { "StandsForItsLength", motion({ wait(0.5, 0.5) }), std::nullopt,
            [](const PlanTrack& t) {
                EXPECT_EQ(t.ticks.size(), empty_track + 32);
                for (const auto& tick : t.ticks)
                    EXPECT_EQ(tick.state.position, t.ticks.front().state.position);
            } },
        { "NothingForNoTime", motion({ wait(0, 0), wait(-1, -1) }), std::nullopt,
            [](const PlanTrack& t) { EXPECT_EQ(t.ticks.size(), empty_track); } },
        { "BrakesASlide", motion({ wait(1, 1) }), std::nullopt,
            [](const PlanTrack& t) {
                // Counter-strafing stops a run well within the second.
                EXPECT_LT(end_position(t).x, 40);
                // Braking happens inside the wait and does not lengthen it: one second stays 64
                // ticks whatever speed the bot brought along.
                EXPECT_EQ(t.ticks.size(), empty_track + 64);
            },
            {}, Start { {}, 0, false, { 215, 0, 0 } } },
        { "UnresolvedRange", motion({ wait(0.5, 1.5) }), sim::plan::Unresolved { "Wait", { 0.5, 1.5 } }, nullptr },
        { "UnresolvedRangeReversed", motion({ wait(2, 1) }), sim::plan::Unresolved { "Wait", { 2, 1 } }, nullptr },
    };
}

std::vector<Case> move_cases()
{
    // SpanOutsidePath carries the two indices and the number of points: 0 to 4 on the four-point
    // line gives { 0, 4, 4 }, since 3 is the last valid index. Without a path even 0 to 0 is
    // outside.
    return {
        { "FollowsTheSpanToItsEnd", motion({ move(0, 2) }, corner), std::nullopt,
            [](const PlanTrack& t) {
                EXPECT_LT(distance(end_position(t), { 200, 200, 0 }), 4);
                // The view turns with the motion along the second leg.
                auto along_y = std::find_if(
                    t.ticks.begin(), t.ticks.end(), [](const auto& tick) { return tick.state.position.y > 100; });
                // Guards the index taken next: computed from end() it would lie one past the last
                // yaw.
                ASSERT_NE(along_y, t.ticks.end());
                EXPECT_NEAR(t.yaws[static_cast<std::size_t>(along_y - t.ticks.begin())], 90, 2);
                EXPECT_TRUE(t.events.empty());
            } },
        { "ReversedSpan", motion({ move(3, 1) }, line), std::nullopt,
            [](const PlanTrack& t) {
                EXPECT_LT(distance(end_position(t), { 100, 0, 0 }), 4);
                // Facing along -x may come out as 180 or -180, so the sign is dropped.
                EXPECT_NEAR(std::abs(t.yaws[32]), 180, 1);
            },
            {}, Start { { 300, 0, 0 } } },
        { "WalkGait", motion({ move(0, 3, arena::Gait::Walk) }, line), std::nullopt,
            [](const PlanTrack& t) { EXPECT_NEAR(top_speed(t), 215 * 0.52, 1); } },
        { "CrouchGait", motion({ move(0, 3, arena::Gait::Crouch) }, line), std::nullopt,
            [](const PlanTrack& t) {
                // Crouching allows 0.34 of 215, about 73 u/s, with 1 u/s of slack.
                EXPECT_LE(top_speed(t), 215 * 0.34 + 1);
                EXPECT_TRUE(t.crouched[t.crouched.size() / 2]);
                // The gait holds for its step only.
                EXPECT_FALSE(t.crouched.back());
            } },
        { "WalkGaitKeepsTheHeldCrouch",
            motion({ step(arena::PoseStep { true, {}, {} }), move(0, 3, arena::Gait::Walk) }, line), std::nullopt,
            [](const PlanTrack& t) {
                // A Walk gait does not release a crouch held by an earlier Pose: the limit stays
                // at about 73 u/s instead of walking's 112, while the walk key is down as well.
                EXPECT_LE(top_speed(t), 215 * 0.34 + 1);
                EXPECT_TRUE(t.crouched[t.crouched.size() / 2]);
                EXPECT_TRUE(t.ticks[t.ticks.size() / 2].input.walk);
            } },
        { "RunGaitClearsHeldKeys",
            motion({ step(arena::PoseStep { true, true, {} }), move(0, 3, arena::Gait::Run) }, line), std::nullopt,
            [](const PlanTrack& t) { EXPECT_NEAR(top_speed(t), 215, 1); } },
        { "UntilTimeBrakesWhereItIs", motion({ move(0, 3, {}, arena::Until { arena::NumRange { 0.5, 0.5 }, {}, {} }) }, line),
            std::nullopt,
            [](const PlanTrack& t) {
                // Half a second at 215 u/s covers at most 107.5 u, so with the braking added the
                // bot is still far from the end at x = 300.
                EXPECT_LT(end_position(t).x, 150);
                ASSERT_EQ(t.events.size(), 1u);
                EXPECT_TRUE(t.events[0].timed_out);
            } },
        { "HeldUpByAWall", motion({ move(0, 3) }, line), std::nullopt,
            [](const PlanTrack& t) {
                // The bot is given up at the wall and put on the path's end; the event tells where it was held up.
                ASSERT_EQ(t.events.size(), 1u);
                EXPECT_FALSE(t.events[0].timed_out);
                // The wall's near face is at x = 150, and the bot's centre comes to rest 16 u in
                // front of it.
                EXPECT_NEAR(t.events[0].position.x, 134, 0.5);
                EXPECT_LT(distance(end_position(t), { 300, 0, 0 }), 4);
            },
            {}, {}, &walled },
        { "UntilReachStopsPartWay", motion({ move(0, 3, {}, reach(0.5)) }, line), std::nullopt,
            [](const PlanTrack& t) { EXPECT_LT(distance(end_position(t), { 150, 0, 0 }), 4); } },
        { "SpanPastThePath", motion({ move(0, 4) }, line), sim::plan::SpanOutsidePath { 0, 4, 4 }, nullptr },
        { "SpanWithoutAPath", motion({ move(0, 0) }), sim::plan::SpanOutsidePath { 0, 0, 0 }, nullptr },
        { "UnresolvedReach", motion({ move(0, 3, {}, arena::Until { {}, arena::NumRange { 0, 1 }, {} }) }, line),
            sim::plan::Unresolved { "Until.Reach", { 0, 1 } }, nullptr },
        { "UnresolvedTime", motion({ move(0, 3, {}, arena::Until { arena::NumRange { 1, 1.25 }, {}, {} }) }, line),
            sim::plan::Unresolved { "Until.Time", { 1, 1.25 } }, nullptr },
    };
}

std::vector<Case> back_cases()
{
    // Back needs an earlier Move to retrace; with none before it the whole motion is refused.
    return {
        { "ReturnsToTheMoveStart", motion({ move(0, 2), back() }, corner), std::nullopt,
            [](const PlanTrack& t) { EXPECT_LT(distance(end_position(t), { 0, 0, 0 }), 4); } },
        { "WithoutAMove", motion({ back() }), sim::plan::Message { "Back without a Move before it" }, nullptr },
    };
}

std::vector<Case> jump_cases()
{
    return {
        { "JumpsAcrossToTheLanding", motion({ jump({ 100, 0, 0 }, { 260, 0, 0 }) }), std::nullopt,
            [](const PlanTrack& t) {
                auto high = std::max_element(t.ticks.begin(), t.ticks.end(),
                    [](const auto& a, const auto& b) { return a.state.position.z < b.state.position.z; });
                EXPECT_NEAR(high->state.position.z, 55.8, 1);
                // The landing is held to 16 u, a looser bound than the 4 u used for walking to a
                // point.
                EXPECT_LT(distance(end_position(t), { 260, 0, 0 }), 16);
            } },
        { "CrouchJumpLiftsHigher", motion({ jump({ 100, 0, 0 }, { 260, 0, 0 }, true) }), std::nullopt,
            [](const PlanTrack& t) {
                double high = 0;
                for (const auto& tick : t.ticks)
                    high = std::max(high, tick.state.position.z);
                // Crouching adds about 9 u to the height of the jump, 64.8 against 55.8.
                EXPECT_NEAR(high, 64.8, 1);
            } },
    };
}

std::vector<Case> pose_look_sight_cases()
{
    return {
        { "PoseCrouchHoldsTheKey", motion({ step(arena::PoseStep { true, {}, {} }), wait(0.5, 0.5) }), std::nullopt,
            [](const PlanTrack& t) {
                EXPECT_TRUE(t.crouched.back());
                EXPECT_TRUE(t.ticks.back().state.ducked);
                // Half a second is enough to finish crouching, so the amount has reached its full
                // value of 1.
                EXPECT_EQ(t.ticks.back().state.duck_amount, 1);
            } },
        { "PoseWalkSlowsTheMove", motion({ step(arena::PoseStep { {}, true, {} }), move(0, 3) }, line), std::nullopt,
            [](const PlanTrack& t) { EXPECT_NEAR(top_speed(t), 215 * 0.52, 1); } },
        { "LookHoldsTheViewThroughMoves", motion({ look(90, {}, 10), move(0, 3) }, line), std::nullopt,
            [](const PlanTrack& t) {
                // The loop includes tick 0, so a Look already holds on the start tick. Without it
                // the yaw would follow the motion, which here runs along +x at yaw 0.
                for (std::size_t i = 0; i < t.yaws.size(); ++i) {
                    EXPECT_EQ(t.yaws[i], 90) << "tick " << i;
                    EXPECT_EQ(t.pitches[i], 10) << "tick " << i;
                }
                EXPECT_LT(distance(end_position(t), { 300, 0, 0 }), 4);
            } },
        { "OnSightIgnore", motion({ step(arena::OnSightMode::Ignore), wait(0.25, 0.25), step(arena::OnSightMode::Fight) }),
            std::nullopt,
            [](const PlanTrack& t) {
                // The start tick comes before the flag is set. The quarter-second wait fills ticks
                // 1 to 16 with it on, and Fight clears it for the ticks after.
                EXPECT_FALSE(t.ignoring.front());
                EXPECT_TRUE(t.ignoring[16]);
                EXPECT_FALSE(t.ignoring.back());
            } },
    };
}

std::vector<Case> throw_repeat_frames_cases()
{
    arena::Throw without_aim;
    without_aim.item = "weapon_flashbang";
    // Three frames at rate 2 last one second, with x = 0, 32 and 64. Only the last is crouched and
    // turned, so the checks can tell interpolated values from held ones.
    arena::FramesJson crouched_end = recording(3, 2, 64);
    crouched_end.frames.back().d = true;
    crouched_end.frames.back().w = 120;
    arena::FramesJson no_rate = recording(3, 0, 64);
    return {
        { "ThrowWithoutAimDoesNothing", motion({ step(without_aim) }), std::nullopt,
            [](const PlanTrack& t) { EXPECT_EQ(t.ticks.size(), empty_track); } },
        { "StandingThrowLastsItsTime", motion({ throw_with(arena::Technique::Stand) }), std::nullopt,
            [](const PlanTrack& t) {
                // 1.7 s is 108.8 ticks, rounded up to 109.
                EXPECT_EQ(t.ticks.size(), empty_track + 109);
                EXPECT_EQ(t.yaws.back(), 30);
            } },
        { "Repeat", motion({ step(arena::RepeatStep {}) }), sim::plan::Message { "Repeat" }, nullptr },
        { "FramesReplayed", motion({ step(crouched_end) }), std::nullopt,
            [](const PlanTrack& t) {
                // One second of frames, then the recording's last pose is held.
                EXPECT_NEAR(t.ticks[32].state.position.x, 32, 1e-9);
                // The velocity comes from the spacing of the frames: 32 u in half a second is 64
                // u/s.
                EXPECT_NEAR(t.ticks[32].state.velocity.x, 64, 1e-9);
                EXPECT_NEAR(t.ticks[64].state.position.x, 64, 1e-9);
                // Tick 48 is at 0.75 s, half way between the frame at 0.5 s and the last at 1 s,
                // so a turn from 0 to 120 has reached 60.
                EXPECT_NEAR(t.yaws[48], 60, 1e-9);
                EXPECT_TRUE(t.crouched[64]);
                EXPECT_EQ(t.yaws.back(), 120);
                EXPECT_TRUE(t.crouched.back());
            } },
        { "FramesWithoutARate", motion({ step(no_rate) }), std::nullopt,
            [](const PlanTrack& t) { EXPECT_EQ(t.ticks.size(), empty_track); } },
    };
}

// The group name and the row's name form the test's full name, as in
// Weapon/PlanSteps.ShapeTheTrack/AwpTopSpeed, so a single row can be filtered. The groups below
// work alike.
INSTANTIATE_TEST_SUITE_P(Weapon, PlanSteps, ::testing::ValuesIn(weapon_cases()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Wait, PlanSteps, ::testing::ValuesIn(wait_cases()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Move, PlanSteps, ::testing::ValuesIn(move_cases()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Back, PlanSteps, ::testing::ValuesIn(back_cases()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Jump, PlanSteps, ::testing::ValuesIn(jump_cases()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(PoseLookOnSight, PlanSteps, ::testing::ValuesIn(pose_look_sight_cases()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ThrowRepeatFrames, PlanSteps, ::testing::ValuesIn(throw_repeat_frames_cases()),
    [](const auto& info) { return std::string(info.param.name); });

// A Move stopped half way; the Back retraces only the part walked, never the rest of the path.
TEST(PlanBack, RetracesOnlyThePartOfAMoveWalked)
{
    auto track = plan(motion({ move(0, 3, {}, reach(0.5)), back() }, line));
    ASSERT_TRUE(track);
    double farthest = 0;
    for (const auto& tick : track->ticks)
        farthest = std::max(farthest, tick.state.position.x);
    // The Move stops around x = 150. Anything beyond 160 would mean the bot walked on along the
    // path before it turned back.
    EXPECT_LT(farthest, 160);
    EXPECT_GT(farthest, 140);
    EXPECT_LT(distance(end_position(*track), { 0, 0, 0 }), 4);
    // Stopping at the wanted share is a normal end of a Move, neither a time-out nor a hold-up, so
    // no event is left.
    EXPECT_TRUE(track->events.empty());
}

// A bot variant moved by an offset keeps aiming at the point its Look was authored for: the yaw turns by the angle
// between the two lines of sight and the pitch comes from the eye where the bot stands.
TEST(PlanLook, AtAPointFromAnOffsetPosition)
{
    const V3 target { 500, 400, 164 };
    // About 38.7 degrees as seen from the origin. From x = 100 the target is 400 away along both
    // axes, which is why 45 is expected below.
    const double authored_yaw = std::atan2(400, 500) * 180 / M_PI;
    PlanOptions options;
    options.offset = { 100, 0, 50 };
    auto track = plan(motion({ look(authored_yaw, target, 30) }), options, Start { { 100, 0, 0 } });
    ASSERT_TRUE(track);
    EXPECT_NEAR(track->yaws.front(), 45, 1e-9);
    double flat_distance = std::hypot(400, 400);
    // Looking up is negative. The eye is 64 above the floor, so the target is 100 higher over a
    // flat distance of about 565.7, which gives roughly -10 degrees. The pitch of 30 passed to the
    // Look is not used, since the target decides.
    EXPECT_NEAR(track->pitches.front(), -std::atan2(100, flat_distance) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(track->yaws.back(), 45, 1e-9);

    // Without an offset the authored yaw stands; a crouched bot's eye is lower, so it looks up more.
    auto unmoved = plan(motion({ look(authored_yaw, target) }), {}, Start { {}, 0, true });
    ASSERT_TRUE(unmoved);
    EXPECT_NEAR(unmoved->yaws.front(), authored_yaw, 1e-9);
    // From 46 the target is 118 higher over about 640.3, roughly -10.4 degrees; a standing eye at
    // 64 would give about -8.9.
    EXPECT_NEAR(unmoved->pitches.front(), -std::atan2(164 - 46, std::hypot(500, 400)) * 180 / M_PI, 1e-6);
}

struct ThrowCase {
    arena::Technique technique;
    // The forward key is down from 0.6 s to 1 s plus 8 ticks while the bot is on the ground.
    bool runs = false;
    bool jumps = false;
};

// A throw lasts 1.7 s with its aim held and the bot ignoring the player; a running throw runs from 0.6 s to 1 s
// plus 8 ticks, a jump throw presses jump once at 1 s, and the plan waits for a jump throw's landing.
TEST(PlanThrow, Timings)
{
    const ThrowCase cases[] = {
        { arena::Technique::Stand, false, false },
        { arena::Technique::Walk, true, false },
        { arena::Technique::Run, true, false },
        { arena::Technique::Jump, false, true },
        { arena::Technique::RunJump, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(arena::enum_name(c.technique)));
        auto track = plan(motion({ wait(0.25, 0.25), throw_with(c.technique, 30, -10) }));
        ASSERT_TRUE(track);
        // Tick 0 is the start and ticks 1 to 16 are the quarter-second wait, so the throw begins
        // at 17.
        const std::size_t first = 17;
        const std::size_t throw_ticks = 109;
        std::size_t jumps = 0;
        for (std::size_t k = 0; k < throw_ticks; ++k) {
            const auto& tick = track->ticks[first + k];
            double elapsed = static_cast<double>(k) * dt;
            // The keys of a tick depend on the state it starts from, which is the one the tick
            // before left. For k = 0 that is the last tick of the wait.
            bool grounded = track->ticks[first + k - 1].state.on_ground;
            // The key goes down at k = 39, the first tick at or after 0.6 s, and is last down at k
            // = 71. 1 s plus 8 ticks is exactly k = 72, and the small margin keeps that tick out.
            bool forward = c.runs && grounded && elapsed >= 0.6 && elapsed < 1 + 8 * dt - 1e-9;
            EXPECT_EQ(tick.input.forward == 1, forward) << "tick " << k;
            EXPECT_EQ(tick.input.yaw, 30);
            EXPECT_TRUE(track->ignoring[first + k]);
            EXPECT_EQ(track->pitches[first + k], -10);
            if (tick.input.jump) {
                ++jumps;
                // One second into the throw; together with the count below this shows a single
                // press and not a held key.
                EXPECT_EQ(k, 64u);
            }
        }
        EXPECT_EQ(jumps, c.jumps ? 1u : 0u);
        // Ignoring and the throw's pitch both end with its last tick.
        EXPECT_FALSE(track->ignoring[first + throw_ticks]);
        EXPECT_EQ(track->pitches[first + throw_ticks], 0);
        if (c.runs && c.technique == arena::Technique::Walk) {
            EXPECT_LE(top_speed(*track), 215 * 0.52 + 1);
        }
        // Only the standing throw is held to an exact length, 17 + 16 + 109 = 142 ticks, because
        // the others may still have to brake or land after their 109.
        if (!c.runs && !c.jumps) {
            EXPECT_EQ(track->ticks.size(), empty_track + 16 + throw_ticks);
        }
    }
}

// Frames standing still at the origin, with recorded inputs that hold the forward key: the re-simulated run leaves
// the recording and stops once it is more than 16 u away.
arena::FramesJson drifting_recording()
{
    // 33 frames at rate 16 and 128 input ticks at rate 64 both cover two seconds, so neither runs
    // out long before the other.
    arena::FramesJson r = recording(33, 16, 0);
    arena::Inputs inputs;
    inputs.rate = 64;
    for (int k = 0; k < 128; ++k)
        inputs.ticks.push_back(arena::InputTick { sim::plan::buttons::forward, 5, 0 });
    r.inputs = inputs;
    return r;
}

TEST(PlanFrames, RecordedInputsThatDriftStopAtSixteenUnits)
{
    auto params = arena::testing::ak47();
    const auto world = flat.world();
    arena::FramesJson r = drifting_recording();
    // Both elements must have the same pointer type for the list to be deduced, hence the cast of
    // the null pointer.
    for (const arena::movement::World* w : { &world, static_cast<const arena::movement::World*>(nullptr) }) {
        SCOPED_TRACE(w ? "in the world" : "on the recording");
        auto ticks = sim::plan::simulate_recorded_inputs(r, params, w, std::nullopt);
        ASSERT_TRUE(ticks);
        ASSERT_GT(ticks->size(), 10u);
        // The run must stop because it drifted and not because it ran out of inputs, which would
        // take 128 ticks.
        ASSERT_LT(ticks->size(), 64u);
        EXPECT_LE(arena::length(ticks->back().state.position), 16);
        // One more tick of the same keys would have left the recording.
        auto next = arena::movement::step(params, w ? *w : world, ticks->back().state,
            sim::plan::recorded_input(r.inputs->ticks[ticks->size()]));
        EXPECT_GT(arena::length(next.position), 16);
        // The frames have no pitch of their own here, so 5 shows that the view is taken from the
        // inputs.
        EXPECT_EQ(ticks->back().pitch, 5);
    }

    // In a plan the frames take over where the simulation stopped.
    PlanOptions options;
    options.frames_mode = FramesMode::SimulateInWorld;
    auto track = plan(motion({ step(r) }), options);
    ASSERT_TRUE(track);
    // Tick 10 still comes from the simulated keys, so the bot has moved and looks at pitch 5. By
    // tick 100 the frames have taken over, which puts it back at x = 0 with pitch 0.
    EXPECT_GT(track->ticks[10].state.position.x, 1);
    EXPECT_EQ(track->pitches[10], 5);
    EXPECT_EQ(track->ticks[100].state.position.x, 0);
    EXPECT_EQ(track->pitches[100], 0);
}

TEST(PlanFrames, RecordedInputsThatMatchRunToTheEnd)
{
    auto params = arena::testing::ak47();
    arena::FramesJson r = recording(33, 16, 0);
    // With no keys down the bot stands still just as the recording does and never drifts. There
    // are 129 inputs because the start tick uses one too, followed by 128 for the two seconds.
    r.inputs = arena::Inputs { 64, std::vector<arena::InputTick>(129, arena::InputTick { 0, 0, 90 }), {} };
    auto ticks = sim::plan::simulate_recorded_inputs(r, params, nullptr, std::nullopt);
    ASSERT_TRUE(ticks);
    // Two seconds of frames at 64 ticks a second, after the start tick.
    EXPECT_EQ(ticks->size(), 129u);
    EXPECT_EQ(ticks->back().yaw, 90);
    // One input fewer ends the run a tick earlier.
    r.inputs->ticks.pop_back();
    EXPECT_EQ(sim::plan::simulate_recorded_inputs(r, params, nullptr, std::nullopt)->size(), 128u);

    r.inputs->ticks.clear();
    // Without any inputs there is no result at all, rather than an empty list of ticks.
    EXPECT_FALSE(sim::plan::simulate_recorded_inputs(r, params, nullptr, std::nullopt));
}

arena::Motion mixed_motion()
{
    // Chains many kinds of step so that state handed from one to the next is compared too,
    // including a half-finished reversed Move that the Back has to retrace. Repeat is left out
    // because a plan refuses it.
    return motion({ weapon("weapon_knife"), move(0, 2, arena::Gait::Walk), look(45, V3 { 400, 400, 64 }),
                      step(arena::OnSightMode::Ignore), move(2, 1, {}, reach(0.5)), back(), wait(0.3, 0.3),
                      jump({ 100, 0, 0 }, { 250, 0, 0 }), throw_with(arena::Technique::RunJump),
                      step(arena::PoseStep { true, false, {} }), step(recording(17, 32, 100)) },
        corner);
}

// The same motion gives the same track, tick for tick, on every run and on every thread.
TEST(PlanDeterminism, SameTrackOnEveryRun)
{
    auto first = plan(mixed_motion());
    ASSERT_TRUE(first) << "error " << first.error().index();
    EXPECT_GT(first->ticks.size(), 400u);
    auto second = plan(mixed_motion());
    ASSERT_TRUE(second);
    // Compared without a tolerance, so even the smallest floating-point difference fails.
    EXPECT_TRUE(*first == *second);
    std::optional<PlanTrack> elsewhere;
    // Joined at once, so `elsewhere` is fully written before it is read. A plan that fails leaves
    // it empty, which the assertion after the join catches.
    std::thread([&] {
        auto t = plan(mixed_motion());
        if (t)
            elsewhere = std::move(*t);
    }).join();
    ASSERT_TRUE(elsewhere);
    EXPECT_TRUE(*first == *elsewhere);
}

// Neither validation nor the value path bounds a Wait or a recording's rate: a plan is held to the follower's limit
// of 300 s and refused beyond it, instead of stepping billions of ticks.
TEST(PlanLimit, RefusesAMotionPastThreeHundredSeconds)
{
    // The two waits, 200 and 100.5, are each within the limit and fail only by their sum of 300.5
    // s. The two frames at a rate of 1e-9 would last a billion seconds.
    const std::pair<const char*, arena::Motion> refused[] = {
        { "a huge wait", motion({ wait(1e9, 1e9) }) },
        { "an endless wait", motion({ wait(INFINITY, INFINITY) }) },
        { "waits adding up", motion({ wait(200, 200), wait(100.5, 100.5) }) },
        { "frames at a tiny rate", motion({ step(recording(2, 1e-9, 0)) }) },
    };
    for (const auto& [name, m] : refused) {
        SCOPED_TRACE(name);
        auto track = plan(m);
        ASSERT_FALSE(track);
        EXPECT_TRUE(std::holds_alternative<sim::plan::TooLong>(track.error()));
    }
    // The error names the kind of step that went over, together with the limit in seconds.
    EXPECT_EQ(plan(motion({ wait(1e9, 1e9) })).error(),
        sim::plan::PlanError(sim::plan::TooLong { arena::StepKind::Wait, 300 }));

    auto longest = plan(motion({ wait(300, 300) }));
    ASSERT_TRUE(longest);
    // Exactly 300 s is still accepted, and the closing quarter second of standing comes on top: 17
    // + 19200 ticks.
    EXPECT_EQ(longest->ticks.size(), empty_track + 300 * 64);

    // Recorded inputs alone are held to the same limit.
    arena::FramesJson slow = recording(2, 1e-9, 0);
    // Unlike a plan, which is refused, this simulation is cut off at the limit and keeps its
    // ticks: the start tick plus 19200.
    slow.inputs = arena::Inputs { 1e-9, { arena::InputTick {} }, {} };
    auto ticks = sim::plan::simulate_recorded_inputs(slow, arena::testing::ak47(), nullptr, std::nullopt);
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->size(), 1u + 300 * 64);
}

// A bot placed above the floor starts on it; one still sliding at the end of its motion brakes to a stand and
// then stands a quarter of a second.
TEST(PlanStart, OnTheFloorAndEndsStanding)
{
    auto raised = plan(motion({}), {}, Start { { 0, 0, 1.5 } });
    ASSERT_TRUE(raised);
    EXPECT_TRUE(raised->ticks.front().state.on_ground);
    EXPECT_LT(raised->ticks.front().state.position.z, 0.1);

    // There is no floor here, only a box whose top is at z = 10. A position at z = 5 lies inside
    // it and is lifted to the top.
    arena::testing::BoxWorld boxes { std::nullopt, { arena::testing::SolidBox { { -50, -50, -20 }, { 50, 50, 10 } } } };
    auto world = boxes.world();
    arena::movement::PlayerState inside;
    inside.position = { 0, 0, 5 };
    auto settled = arena::movement::settle_on_floor(arena::testing::ak47(), world, inside, 2);
    EXPECT_TRUE(settled.on_ground);
    EXPECT_NEAR(settled.position.z, 10, 0.1);
    // 30 u above the box is too far to be settled, so the state comes back unchanged instead of
    // being dropped.
    inside.position = { 0, 0, 40 };
    EXPECT_EQ(arena::movement::settle_on_floor(arena::testing::ak47(), world, inside, 2), inside);

    auto sliding = plan(motion({}), {}, Start { {}, 0, false, { 215, 0, 0 } });
    ASSERT_TRUE(sliding);
    EXPECT_GT(sliding->ticks.size(), empty_track);
    // Braking from full speed may add at most two seconds, or 128 ticks, to the empty track.
    EXPECT_LE(sliding->ticks.size(), empty_track + 128);
}

} // namespace
