#include "replay/convert/thin.h"
#include "replay/convert/tracks.h"

#include "replay/tests/demo_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace replay::convert;
using cs2_demo::PlayerSample;
using cs2_demo::PlayerState;
using demo_builder::sample;

cs2_demo::PlayerState state(std::uint32_t tick, std::uint32_t money, bool spotted = false)
{
    cs2_demo::PlayerState s;
    s.tick = tick;
    s.money = money;
    s.spotted = spotted;
    return s;
}

TEST(PlayerTrack, ExistsOnlyWithASampleInTheRound)
{
    // The only sample lies before t0, even though it would still be current at t0.
    EXPECT_FALSE(tracks::player_track({ sample(990, 0, 0, 3) }, {}, 1000, 1100, 4, 26, 64).has_value());
    EXPECT_FALSE(tracks::player_track({ sample(1101, 0, 0, 3) }, {}, 1000, 1100, 4, 26, 64).has_value());
    EXPECT_TRUE(tracks::player_track({ sample(1100, 0, 0, 3) }, {}, 1000, 1100, 4, 26, 64).has_value());
}

TEST(PlayerTrack, BeforeItsFirstSampleAPlayerStandsThereWithoutHealthWeaponOrFlags)
{
    auto first = sample(1008, 10.4f, -20.5f, 3);
    first.yaw = 179.5f;
    auto track = tracks::player_track({ first }, {}, 1000, 1012, 4, 4, 64).value();
    EXPECT_EQ(track.x, (std::vector<std::int32_t> { 10, 10, 10, 10 }));
    EXPECT_EQ(track.y, (std::vector<std::int32_t> { -21, -21, -21, -21 }));
    EXPECT_EQ(track.yaw, (std::vector<std::int16_t> { 180, 180, 180, 180 }));
    EXPECT_EQ(track.hp, (std::vector<std::uint8_t> { 0, 0, 100, 100 }));
    EXPECT_EQ(track.w, (std::vector<std::uint16_t> { 0, 0, 1, 1 }));
    EXPECT_EQ(track.f, (std::vector<std::uint8_t> { 0, 0, 1, 1 }));
}

TEST(PlayerTrack, ASampleOlderThanTheStaleLimitIsNotCurrent)
{
    // Samples at 1000 and 1001 only; with a limit of 64, tick 1064 still counts (64 ticks old), 1065 does not.
    cs2_demo::PlayerSamples samples = { sample(1000, 1, 1, 3), sample(1001, 2, 2, 3) };
    auto track = tracks::player_track(samples, {}, 1000, 1066, 1, 67, 64).value();
    EXPECT_EQ(track.f[64], 1);
    EXPECT_EQ(track.hp[65], 100);
    EXPECT_EQ(track.f[66], 0);
    EXPECT_EQ(track.hp[66], 0);
    EXPECT_EQ(track.x[66], 2); // still where last seen
}

TEST(PlayerTrack, FlagsFollowTheSampleAndSpottedTheState)
{
    std::vector<PlayerSample> samples;
    for (std::uint32_t t = 1000; t <= 1005; ++t)
        samples.push_back(sample(t, 0, 0, 2));
    samples[1].duck_amount = 0.5f;
    samples[2].duck_amount = 0.49f;
    samples[2].scoped = true;
    samples[3].airborne = true;
    samples[4].walking = true;
    samples[5].alive = false; // dead: nothing but the position
    samples[5].walking = true;
    std::vector<PlayerState> states = { state(1003, 800, true) };
    auto track = tracks::player_track(cs2_demo::PlayerSamples(samples), states, 1000, 1005, 1, 6, 64).value();
    EXPECT_EQ(track.f, (std::vector<std::uint8_t> { 1, 1 | 2, 1 | 4, 1 | 8 | 16, 1 | 16 | 32, 0 }));
    EXPECT_EQ(track.hp.back(), 0);
    EXPECT_EQ(track.w.back(), 0);
}

TEST(PlayerTrack, StateRowsHoldOnlyChanges)
{
    cs2_demo::PlayerSamples samples = { sample(1000, 0, 0, 3) };
    // In force at t0 (from 900), a change of spotted only, a change of money, one after `to`.
    std::vector<PlayerState> states
        = { state(900, 800), state(1000, 800, true), state(1010, 650), state(1010 + 1, 650, false), state(2000, 0) };
    auto track = tracks::player_track(samples, states, 950, 1050, 4, 26, 64).value();
    ASSERT_EQ(track.state.size(), 2u);
    EXPECT_EQ(track.state[0].tick, 950u); // the state in force at t0, as of t0
    EXPECT_EQ(track.state[0].money, 800u);
    EXPECT_EQ(track.state[1].tick, 1010u);
    EXPECT_EQ(track.state[1].money, 650u);

    // None at or before t0: the first entry keeps its own tick.
    auto later = tracks::player_track(samples, { state(1020, 100) }, 1000, 1050, 4, 13, 64).value();
    ASSERT_EQ(later.state.size(), 1u);
    EXPECT_EQ(later.state[0].tick, 1020u);
    // An entry exactly at t0.
    auto exact = tracks::player_track(samples, { state(1000, 100) }, 1000, 1050, 4, 13, 64).value();
    EXPECT_EQ(exact.state[0].tick, 1000u);
}

TEST(Rounding, HalvesGoAwayFromZeroAndAnglesThatDoNotFitAreZero)
{
    EXPECT_EQ(round_i32(-0.5), -1);
    EXPECT_EQ(round_i32(0.5), 1);
    EXPECT_EQ(round_i32(std::nan("")), 0);
    EXPECT_EQ(round_i32(1e12), 2147483647);
    EXPECT_EQ(round_i32(-1e12), -2147483647 - 1);
    EXPECT_EQ(round_angle(-0.5f), -1);
    EXPECT_EQ(round_angle(179.5f), 180);
    EXPECT_EQ(round_angle(40000.0f), 0);
    EXPECT_EQ(round_u32(-3), 0u);
    EXPECT_EQ(round_u32(5e9), 4294967295u);
}

cs2_demo::TrajectoryPoint point(std::uint32_t tick, float x, float y = 0, float z = 0)
{
    return { tick, { x, y, z } };
}

std::vector<std::uint32_t> kept_ticks(const std::vector<cs2_demo::TrajectoryPoint>& flight)
{
    std::vector<std::uint32_t> ticks;
    for (const auto& p : thin::thin_flight(flight))
        ticks.push_back(p.tick);
    return ticks;
}

TEST(ThinFlight, KeepsWhatTheChordAtEachTickMisses)
{
    using Ticks = std::vector<std::uint32_t>;
    EXPECT_TRUE(thin::thin_flight({}).empty());
    EXPECT_EQ(kept_ticks({ point(3, 1) }), Ticks { 3 });
    EXPECT_EQ(kept_ticks({ point(3, 1), point(4, 2) }), (Ticks { 3, 4 }));
    // A straight flight at constant speed: only the ends.
    std::vector<cs2_demo::TrajectoryPoint> straight;
    for (std::uint32_t t = 0; t <= 100; ++t)
        straight.push_back(point(t, 3.0f * t, 2.0f * t, 100));
    EXPECT_EQ(kept_ticks(straight), (Ticks { 0, 100 }));
    // On the straight line but not where the chord is at its tick.
    EXPECT_EQ(kept_ticks({ point(0, 0), point(5, 50), point(10, 100) }), (Ticks { 0, 10 }));
    EXPECT_EQ(kept_ticks({ point(0, 0), point(5, 10), point(10, 100) }), (Ticks { 0, 5, 10 }));
    // Exactly 4 units away is dropped; a little more is kept.
    EXPECT_EQ(kept_ticks({ point(0, 0), point(5, 50, 4.0f), point(10, 100) }), (Ticks { 0, 10 }));
    EXPECT_EQ(kept_ticks({ point(0, 0), point(5, 50, 4.001f), point(10, 100) }), (Ticks { 0, 5, 10 }));
    // All on one tick: distances from the first point.
    EXPECT_EQ(kept_ticks({ point(7, 0), point(7, 3), point(7, 10), point(7, 0) }), (Ticks { 7, 7, 7 }));
    auto rounded = thin::thin_flight({ point(1, 0.5f, -0.5f, 2.49f) });
    EXPECT_EQ(rounded.front(), (replay::PathPoint { 1, 1, -1, 2 }));
}

TEST(ThinFlight, OfTwoPointsEquallyFarTheLaterSplits)
{
    // Points 1 and 2 lie 10 units off the chord; 2 is taken first, then 1 is judged against the chord 0-2.
    std::vector<cs2_demo::TrajectoryPoint> flight = { point(0, 0), point(1, 10, 10), point(2, 20, 10), point(3, 30) };
    auto farthest = thin::farthest_point(flight, 0, 3, { 1, thin::chord_distance(flight[1], flight[0], flight[3]) });
    EXPECT_EQ(farthest.index, 2u);
    EXPECT_EQ(kept_ticks(flight), (std::vector<std::uint32_t> { 0, 1, 2, 3 }));
}

} // namespace
