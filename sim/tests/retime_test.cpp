/*
 * Checks how retime gives position keys their times from the movement model, and how the other
 * keys follow when the path is edited. Most cases share one order of calls: build a timeline and
 * retime it, copy it, edit the copy, then retime the copy with the earlier timeline passed as the
 * state before the edit. Look keys are then checked by where the bot is at their new times,
 * because a key on the path holds its place and not its clock time.
 */
#include "sim/timeline/editing.h"
#include "sim/timeline/retime.h"

#include <gtest/gtest.h>

namespace {

using namespace sim::timeline;

const Point3 origin { 0, 0, 0 };

// The wait of a key is spent at the key before it, ahead of the run that leads to this one. A wait
// of 0 leaves the optional empty.
arena::PosKey pos_key(double x, double y, double wait = 0)
{
    arena::PosKey key;
    key.v = { x, y, 0 };
    if (wait != 0)
        key.wait = wait;
    return key;
}

arena::YawKey yaw_key(double t, double v)
{
    arena::YawKey key;
    key.t = t;
    key.v = v;
    return key;
}

// A timeline whose Pos times are the model's.
BotTimeline modelled(std::vector<arena::PosKey> keys)
{
    BotTimeline timeline = new_timeline();
    timeline.pos = std::move(keys);
    retime(timeline, origin, default_context());
    return timeline;
}

Point3 where_at(const BotTimeline& timeline, double t)
{
    return position_at(default_motion(timeline, origin), t);
}

// The moment the bot of `timeline` is at x along a straight run on the x axis.
double time_at_x(const BotTimeline& timeline, double x)
{
    // Bisection: x is reached after lo and no later than hi. This needs a path whose x never
    // falls, and a last key that is timed and at or beyond x. Sixty halvings bring the interval
    // down to the precision of a double.
    double lo = 0;
    double hi = timeline.pos.back().t;
    for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        (where_at(timeline, mid)[0] < x ? lo : hi) = mid;
    }
    return hi;
}

TEST(Retime, ModelTimesAreSetOnceAndAreStableOnASecondRun)
{
    BotTimeline timeline = modelled({ pos_key(400, 0), pos_key(800, 0, 1.0) });
    ASSERT_EQ(timeline.pos.size(), 2u);
    // 400 / 215 is about 1.86 s, the time for 400 units at a steady 215 units per second; the
    // model has to take longer than that.
    EXPECT_GT(timeline.pos[0].t, 400.0 / 215);
    EXPECT_GT(timeline.pos[1].t, timeline.pos[0].t + 1 + 400.0 / 215 - 0.05);
    timeline.yaw = { yaw_key(timeline.pos[0].t / 2, 45) };
    BotTimeline once = timeline;
    retime(once, origin, default_context());
    BotTimeline twice = once;
    // Passing an unchanged timeline as its own earlier state must change nothing: no key may gain
    // a wait from its own model time.
    retime(twice, origin, &once, origin, default_context());
    EXPECT_EQ(once, twice);
    retime(twice, origin, default_context());
    EXPECT_EQ(once, twice);
    EXPECT_NEAR(once.yaw[0].t, timeline.yaw[0].t, 1e-6);
}

TEST(Retime, TimedTimelineIsOnlySorted)
{
    BotTimeline timeline = new_timeline();
    // With this flag the given times stand and the model is not applied. Each key moves as a
    // whole, so x 400 comes first together with its time of 1.
    timeline.timed = true;
    timeline.pos = { pos_key(800, 0), pos_key(400, 0) };
    timeline.pos[0].t = 3;
    timeline.pos[1].t = 1;
    timeline.yaw = { yaw_key(2, 10), yaw_key(0.5, 20) };
    retime(timeline, origin, default_context());
    EXPECT_EQ(timeline.pos[0].t, 1);
    EXPECT_EQ(timeline.pos[0].v.x, 400);
    EXPECT_EQ(timeline.pos[1].t, 3);
    EXPECT_EQ(timeline.yaw[0].t, 0.5);
    EXPECT_EQ(timeline.yaw[1].t, 2);
}

TEST(Retime, DraggingAKeyInTimeBecomesItsWait)
{
    BotTimeline before = modelled({ pos_key(400, 0), pos_key(800, 0) });
    const double arrival = before.pos[1].t;
    double mid = time_at_x(before, 600);
    before.yaw = { yaw_key(mid, 90) };
    arena::StrKey weapon;
    weapon.t = 0.7;
    weapon.v = "weapon_awp";
    before.weapon = { weapon };
    arena::NumKey health;
    health.t = 1.1;
    health.v = 50;
    before.health = { health };
    // Run again now that the look key is in place, so that the state before the edit is itself a
    // settled one.
    retime(before, origin, default_context());

    struct Case {
        double drag;
        double wait;
    };
    // Later by 0.5 s adds 32 ticks of waiting; earlier than the bot can arrive leaves no wait and the model time.
    for (Case c : { Case { 0.5, 0.5 }, Case { 1.25, 1.25 }, Case { -1.0, 0.0 } }) {
        SCOPED_TRACE(c.drag);
        BotTimeline edited = before;
        // Only the time is edited. The retime below has to turn the difference from the earlier
        // timeline into a wait.
        edited.pos[1].t += c.drag;
        retime(edited, origin, &before, origin, default_context());
        EXPECT_NEAR(edited.pos[1].wait.value_or(0), c.wait, 1e-9);
        // A bot that waits at the first key stops there, so it arrives a little later than one running through.
        EXPECT_GE(edited.pos[1].t, arrival + c.wait - 1e-6);
        EXPECT_LT(edited.pos[1].t, arrival + c.wait + 0.3);
        EXPECT_GE(edited.pos[0].t, before.pos[0].t);
        // The look key keeps its place on the path, so it moves with the wait.
        EXPECT_NEAR(where_at(edited, edited.yaw[0].t)[0], 600, 2);
        // Weapon and health keys hold clock times, not places on the path, so 0.7 and 1.1 outlast
        // the changed wait.
        EXPECT_EQ(edited.weapon, before.weapon);
        EXPECT_EQ(edited.health, before.health);
    }
}

TEST(Retime, InsertingAKeyKeepsLookKeysAtTheirPlaces)
{
    BotTimeline before = modelled({ pos_key(400, 0), pos_key(800, 0) });
    // Listed latest first on purpose: the retime below sorts them, so index 0 becomes the key at x
    // 200.
    before.yaw = { yaw_key(time_at_x(before, 700), 90), yaw_key(time_at_x(before, 200), 30) };
    retime(before, origin, default_context());
    BotTimeline edited = before;
    arena::PosKey inserted = pos_key(550, 150);
    // This is when the old straight path passes x 550. The detour to (550, 150) is about 212 units
    // instead of 150, so the bot cannot be there by then and the key gets no wait.
    inserted.t = time_at_x(before, 550);
    edited.pos.insert(edited.pos.begin() + 1, inserted);
    retime(edited, origin, &before, origin, default_context());
    ASSERT_EQ(edited.pos.size(), 3u);
    EXPECT_EQ(edited.pos[1].wait.value_or(0), 0);
    EXPECT_LT(edited.pos[0].t, edited.pos[1].t);
    EXPECT_LT(edited.pos[1].t, edited.pos[2].t);
    // Sorted by time: the key on the first segment stays where it was, the one past the new key keeps its share of
    // the second half.
    EXPECT_EQ(edited.yaw[0].v, 30);
    EXPECT_NEAR(where_at(edited, edited.yaw[0].t)[0], 200, 2);
    Point3 late = where_at(edited, edited.yaw[1].t);
    // The look was at x 700, 150 of the 250 units from 550 to 800, a share of 0.6. On the new
    // segment that is x 700 and y 60.
    EXPECT_NEAR(late[0], 550 + (800 - 550) * (700 - 550) / 250.0, 8);
    EXPECT_NEAR(late[1], 150 - 150 * (700 - 550) / 250.0, 8);
}

TEST(Retime, AppendingAKeyKeepsALookAfterTheEndAtItsClockTime)
{
    BotTimeline before = modelled({ pos_key(400, 0) });
    double end = before.pos[0].t;
    before.yaw = { yaw_key(end + 1, 90) };
    retime(before, origin, default_context());
    ASSERT_NEAR(before.yaw[0].t, end + 1, 1e-6);
    BotTimeline edited = before;
    arena::PosKey appended = pos_key(800, 0);
    appended.t = end + 2;
    edited.pos.push_back(appended);
    retime(edited, origin, &before, origin, default_context());
    // The whole gap after the old end becomes the wait, 2 s here; the run to x 800 comes on top of
    // it.
    EXPECT_NEAR(edited.pos[1].wait.value_or(0), 2, 1e-9);
    EXPECT_NEAR(edited.yaw[0].t, end + 1, 2e-3);
    // One second after the old end falls inside the two seconds of waiting, so the bot still
    // stands at x 400.
    EXPECT_NEAR(where_at(edited, edited.yaw[0].t)[0], 400, 1);
}

TEST(Retime, RemovingAMiddleKeyPutsItsLookOnTheMergedSegment)
{
    BotTimeline before = modelled({ pos_key(300, 0), pos_key(900, 0, 1.0) });
    // During the second's wait at the first key.
    before.yaw = { yaw_key(before.pos[0].t + 0.5, 90) };
    retime(before, origin, default_context());
    BotTimeline edited = before;
    edited.pos.erase(edited.pos.begin());
    retime(edited, origin, &before, origin, default_context());
    ASSERT_EQ(edited.pos.size(), 1u);
    // 300 of 900 units: a third of the merged segment.
    EXPECT_NEAR(where_at(edited, edited.yaw[0].t)[0], 300, 2);
}

TEST(Retime, RemovingTheLastKeyKeepsLaterKeysAfterTheNewEnd)
{
    // The bot stops at the first key either way, so it arrives there at the same time.
    BotTimeline before = modelled({ pos_key(400, 0), pos_key(800, 0, 1.0) });
    double last = before.pos[1].t;
    before.yaw = { yaw_key(last + 0.5, 90) };
    retime(before, origin, default_context());
    BotTimeline edited = before;
    edited.pos.pop_back();
    retime(edited, origin, &before, origin, default_context());
    // A key after the end has no place on the path to hold, so it keeps its clock time although
    // the path now ends more than two seconds earlier.
    EXPECT_NEAR(edited.yaw[0].t, last + 0.5, 1e-6);
}

TEST(Retime, AnchoredKeysListTheTracksInOrder)
{
    BotTimeline timeline = new_timeline();
    timeline.on_sight = { arena::OnSightKey { 0.2, arena::OnSightMode::Ignore, {} } };
    timeline.walk = { arena::BoolKey { 0.4, true, {} } };
    timeline.yaw = { yaw_key(1, 5), yaw_key(0.5, 6) };
    timeline.fire = { arena::EvKey {} };
    auto keys = anchored_keys(timeline);
    // Five keys are set but four are listed: the fire key is not anchored. The first field is the
    // index within the key's own track, and a track keeps its stored order, so the yaw key at 1
    // precedes the one at 0.5.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], (AnchoredKey { 0, 1, 5, AnchorTrack::Yaw, GaitRole::None }));
    EXPECT_EQ(keys[1], (AnchoredKey { 1, 0.5, 6, AnchorTrack::Yaw, GaitRole::None }));
    EXPECT_EQ(keys[2], (AnchoredKey { 0, 0.4, 1, AnchorTrack::Walk, GaitRole::Walk }));
    EXPECT_EQ(keys[3].track, AnchorTrack::OnSight);
    EXPECT_EQ(keys[3].value, static_cast<double>(arena::OnSightMode::Ignore));
}

TEST(ScheduleWithAnchors, AWalkKeyHalfwaySlowsTheSecondHalf)
{
    BotTimeline timeline = modelled({ pos_key(800, 0) });
    BotPath path = build_path(timeline, origin);
    // Deliberately not in time order: the times come back in the order of the anchors, which is
    // why index 2 is expected before index 0. Moving takes a segment and a share of it, AfterEnd
    // takes seconds past the last arrival.
    std::vector<PlacedAnchor> anchors {
        { Moving { 0, 0.5 }, AnchorTrack::Walk, 1 },
        { AfterEnd { 0.25 }, AnchorTrack::Yaw, 3 },
        { Moving { 0, 0.25 }, AnchorTrack::Yaw, 3 },
    };
    AnchoredSchedule running = schedule_with_anchors(path, timeline, origin, default_context(), {}, { 0 });
    AnchoredSchedule walking = schedule_with_anchors(path, timeline, origin, default_context(), anchors, { 0 });
    ASSERT_EQ(walking.times.size(), 3u);
    EXPECT_GT(walking.schedule.arrivals.back(), running.schedule.arrivals.back() + 1);
    EXPECT_LT(walking.times[2], walking.times[0]);
    EXPECT_NEAR(walking.times[1], walking.schedule.arrivals.back() + 0.25, 1e-6);
    // A quarter of 800 units is 200. The timeline without the walk key can be used to look this
    // up, because walking starts only at the half.
    EXPECT_NEAR(where_at(timeline, walking.times[2])[0], 200, 3);
}

} // namespace
