/*
 * Exercises the editing operations on a bot's timeline: finding, moving and removing keys, then
 * reading the state those keys give at a time. Tracks are addressed by number and keys by index,
 * and an index holds only until a move reorders the track, so callers must carry on with the one
 * move_key returns. Times snap to a grid, and position keys follow stricter rules than the other
 * tracks, depending on the timed flag. The last tests turn position and walk keys into gait spans
 * and a path.
 */
#include "sim/timeline/editing.h"

#include <gtest/gtest.h>

namespace {

using namespace sim::timeline;

constexpr std::uint8_t pos_track = 0;
constexpr std::uint8_t yaw_track = 1;
constexpr std::uint8_t throws_track = 11;

// Sets only the time and the value, so the remaining members keep their defaults.
arena::YawKey yaw_key(double t, double v)
{
    arena::YawKey key;
    key.t = t;
    key.v = v;
    return key;
}

// Only X varies, so keys made here lie on one straight line.
arena::PosKey pos_key(double t, double x)
{
    arena::PosKey key;
    key.t = t;
    key.v = { x, 0, 0 };
    return key;
}

TEST(TimelineKeys, KeyAtFindsTheFirstKeyWithinHalfAStep)
{
    BotTimeline timeline = new_timeline();
    EXPECT_FALSE(key_at(timeline, yaw_track, 1));
    timeline.yaw = { yaw_key(1.0, 0), yaw_key(1.01, 0) };
    // A step is 1/30 s, so the reach is about 0.0167. The first key within reach wins, not the
    // nearest: 1.015 is closer to 1.01 but still gives index 0. At 1.02 the first key is 0.02 away
    // and drops out.
    EXPECT_EQ(key_at(timeline, yaw_track, 1.005), 0u);
    EXPECT_EQ(key_at(timeline, yaw_track, 1.015), 0u);
    EXPECT_EQ(key_at(timeline, yaw_track, 1.02), 1u);
    EXPECT_FALSE(key_at(timeline, yaw_track, 1.06));
    // An untimed Pos track uses half a movement tick.
    timeline.pos = { pos_key(1.0, 10) };
    EXPECT_FALSE(key_at(timeline, pos_track, 1.01));
    // An unknown track number is not refused: it falls back to a track that has a key at 1.0.
    EXPECT_EQ(key_at(timeline, 200, 1.005), 0u);
    timeline.timed = true;
    EXPECT_EQ(key_at(timeline, pos_track, 1.01), 0u);
    EXPECT_EQ(key_times(timeline, yaw_track), (std::vector<double> { 1.0, 1.01 }));
}

TEST(TimelineKeys, MovingKeysSnapsAndKeepsOrder)
{
    BotTimeline timeline = new_timeline();
    timeline.yaw = { yaw_key(1, 10), yaw_key(2, 20), yaw_key(3, 30) };
    // A key cannot be moved to time 0; the earliest place is one step in, at 1/30.
    move_key(timeline, yaw_track, 0, 0);
    EXPECT_DOUBLE_EQ(timeline.yaw[0].t, 1.0 / 30);
    // 2.01 snaps to 2, where another key already sits. The moved key goes after the one with the
    // equal time, so its value 10 is now at index 1.
    EXPECT_EQ(move_key(timeline, yaw_track, 0, 2.01), 1u);
    EXPECT_EQ(key_times(timeline, yaw_track), (std::vector<double> { 2, 2, 3 }));
    EXPECT_EQ(timeline.yaw[1].v, 10);
    // An index past the end changes nothing and is handed back as it came.
    EXPECT_EQ(move_key(timeline, yaw_track, 7, 1), 7u);
    EXPECT_EQ(timeline.yaw.size(), 3u);

    arena::ThrowKey throw_key;
    throw_key.t = 1;
    throw_key.path = std::vector<std::array<double, 4>> { { 1, 0, 0, 0 }, { 1.5, 1, 1, 1 } };
    throw_key.det = 2;
    throw_key.end = 0;
    timeline.throws = { throw_key };
    // Moving a throw by 1 s shifts the times inside it too: the path point at 1.5 goes to 2.5 and
    // det from 2 to 3. An end of 0 is left at 0.
    move_key(timeline, throws_track, 0, 2);
    EXPECT_EQ(timeline.throws[0].t, 2);
    EXPECT_EQ((*timeline.throws[0].path)[1][0], 2.5);
    EXPECT_EQ(*timeline.throws[0].det, 3);
    EXPECT_EQ(*timeline.throws[0].end, 0);
}

// A key dragged onto its neighbour's frame and on past it stays the key that was dragged: each move gives its new
// place, and the next move starts from there.
TEST(TimelineKeys, AKeyMovedOntoItsNeighbourKeepsItsIdentity)
{
    BotTimeline timeline = new_timeline();
    timeline.walk = { arena::BoolKey { 1, true, {} }, arena::BoolKey { 2, false, {} } };
    std::size_t dragged = 0;
    // The returned indices run 0, 1, 1, 1: at 2.0 the times are equal and the dragged key goes
    // second. Reusing the old index 0 from then on would drag the neighbour instead.
    for (double t : { 1.5, 2.0, 2.5, 3.0 })
        dragged = move_key(timeline, 3, dragged, t);
    EXPECT_EQ(dragged, 1u);
    ASSERT_EQ(timeline.walk.size(), 2u);
    EXPECT_EQ(timeline.walk[0].t, 2);
    EXPECT_FALSE(timeline.walk[0].v);
    EXPECT_EQ(timeline.walk[1].t, 3);
    EXPECT_TRUE(timeline.walk[1].v);
    // Back below the neighbour it goes first again.
    EXPECT_EQ(move_key(timeline, 3, dragged, 1), 0u);
    EXPECT_TRUE(timeline.walk[0].v);
}

TEST(TimelineKeys, MovingPositionKeys)
{
    BotTimeline timed = new_timeline();
    timed.timed = true;
    timed.pos = { pos_key(1, 0), pos_key(2, 10), pos_key(3, 20) };
    // On a timed track a position key stays strictly between its neighbours, at least one step
    // from each: asking for 5 stops at 3 - 1/30, and asking for 0 stops at 1 + 1/30.
    move_key(timed, pos_track, 1, 5);
    EXPECT_DOUBLE_EQ(timed.pos[1].t, 3 - 1.0 / 30);
    move_key(timed, pos_track, 1, 0);
    EXPECT_DOUBLE_EQ(timed.pos[1].t, 1 + 1.0 / 30);

    BotTimeline untimed = new_timeline();
    untimed.pos = { pos_key(1, 0), pos_key(2, 10) };
    // Untimed, it still cannot pass its neighbour but may share its time, so 0.5 stops at exactly
    // 1.
    move_key(untimed, pos_track, 1, 0.5);
    EXPECT_DOUBLE_EQ(untimed.pos[1].t, 1);
    move_key(untimed, pos_track, 1, 2.004);
    EXPECT_DOUBLE_EQ(untimed.pos[1].t, 2);
}

TEST(TimelineKeys, EmptinessAndRemoval)
{
    BotTimeline timeline = new_timeline();
    EXPECT_TRUE(is_empty(timeline));
    timeline.fire.push_back(arena::EvKey { 1, {} });
    EXPECT_FALSE(is_empty(timeline));
    // Track 10 is fire. Index 3 does not exist, so the key must survive; only index 0 removes it.
    remove_key(timeline, 10, 3);
    EXPECT_FALSE(is_empty(timeline));
    remove_key(timeline, 10, 0);
    EXPECT_TRUE(is_empty(timeline));
}

TEST(TimelineState, PitchWeaponAndKeysReached)
{
    BotTimeline timeline = new_timeline();
    EXPECT_EQ(pitch_at(timeline, 1), 0);
    timeline.pitch = { arena::NumKey { 2, 10, {} } };
    // Before the first key, pitch ramps from 0 at time 0: halfway to the key at 2 it is 5. After
    // the last key it holds.
    EXPECT_DOUBLE_EQ(pitch_at(timeline, 1), 5);
    EXPECT_DOUBLE_EQ(pitch_at(timeline, 2), 10);
    EXPECT_DOUBLE_EQ(pitch_at(timeline, 9), 10);
    timeline.pitch.push_back(arena::NumKey { 4, -10, {} });
    EXPECT_DOUBLE_EQ(pitch_at(timeline, 3), 0);

    EXPECT_FALSE(weapon_at(timeline, 1));
    timeline.weapon = { arena::StrKey { 1, "weapon_awp", {} }, arena::StrKey { 2, "weapon_deagle", {} } };
    // Weapons do not blend: a key counts from its own time onwards, and before the first one there
    // is no weapon.
    EXPECT_FALSE(weapon_at(timeline, 0.5));
    EXPECT_EQ(weapon_at(timeline, 1), "weapon_awp");
    EXPECT_EQ(weapon_at(timeline, 2), "weapon_deagle");

    timeline.pos = { pos_key(1, 10), pos_key(2, 20) };
    EXPECT_EQ(keys_reached(timeline, 0.5), 0u);
    EXPECT_EQ(keys_reached(timeline, 1), 1u);
    EXPECT_EQ(keys_reached(timeline, 5), 2u);
}

TEST(TimelineState, GaitSpansFollowTheMovesOnly)
{
    BotTimeline still = new_timeline();
    still.pos = { pos_key(1, 0) };
    // The only key is at the start position, so there is no move and no span.
    EXPECT_TRUE(gait_spans(still, { 0, 0, 0 }).empty());

    BotTimeline timeline = new_timeline();
    timeline.pos = { pos_key(4, 300) };
    timeline.walk = { arena::BoolKey { 2, true, {} } };
    // The single move lasts from 0 to 4 and the walk key at 2 cuts it in two. Running is the gait
    // until a walk key says otherwise.
    auto spans = gait_spans(timeline, { 0, 0, 0 });
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].gait, SpanGait::Run);
    EXPECT_EQ(spans[0].to, 2);
    EXPECT_EQ(spans[1].gait, SpanGait::Walk);
    EXPECT_EQ(spans[1].to, 4);

    BotPath path = default_motion(timeline, { 0, 0, 0 });
    // Numbering here starts with the start position as 0, so the only position key is 1 and 2 is
    // past the end.
    EXPECT_TRUE(travels_to_key(path, 1));
    EXPECT_FALSE(travels_to_key(path, 0));
    EXPECT_FALSE(travels_to_key(path, 2));
    EXPECT_NEAR(position_at(path, 4)[0], 300, 1e-3);
}

} // namespace
