/*
 * Checks how a bot's timeline is read from JSON, written back and sorted. read puts a timeline
 * text inside a bot object, as the reader expects it there. The tests tell apart a timeline that
 * is absent, one that cannot be read and one that is empty, and they check that members which were
 * given come back even when they equal a default. The sorting tests cover equal times, signed
 * zeros, infinity and NaN.
 */
#include "sim/timeline/bot_timeline.h"

#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace sim::timeline;
using arena_test::json;
using arena_test::numbers_as_doubles;

// An absent timeline and an unreadable one both come back empty, so a test has to assert the
// result before it dereferences it.
std::optional<BotTimeline> read(const std::string& timeline)
{
    return bot_timeline_from_json(json(R"({"Timeline": )" + timeline + "}"));
}

TEST(BotTimeline, MissingOrNullIsNoTimeline)
{
    EXPECT_FALSE(bot_timeline_from_json(json("{}")).has_value());
    EXPECT_FALSE(read("null").has_value());
    // An empty object is a timeline all the same: it equals a new one, and no presence bit is set
    // because no member was given.
    auto empty = read("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, new_timeline());
    EXPECT_EQ(empty->presence.bits, 0);
}

TEST(BotTimeline, UnreadableTimelines)
{
    // One flaw in a single member is enough to refuse the whole timeline. Fps must be whole, not
    // negative and fit in 32 bits; a Pos key needs both T and V; a Path entry with three numbers
    // is refused, while the round trip below accepts one with four.
    const char* cases[] = {
        R"({"Fps": 29.5})",
        R"({"Fps": -1})",
        R"({"Fps": 4294967296})",
        R"({"Pos": [{"T": 1}]})",
        R"({"Pos": [{"V": {"X": 1, "Y": 2, "Z": 3}}]})",
        R"({"Yaw": [{"T": 1, "V": "0"}]})",
        R"({"OnSight": [{"T": 1, "V": "rush"}]})",
        R"({"Throws": [{"T": 1, "Item": "weapon_flashbang", "Path": [[0, 1, 2]]}]})",
        R"({"Timed": 1})",
        R"([])",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read(text).has_value());
    }
    // The largest 32-bit value is still accepted, so the refusal of 4294967296 above marks the
    // exact edge.
    auto widest = read(R"({"Fps": 4294967295})");
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->fps, 4294967295u);
}

// What reading a timeline and writing it straight back gives.
TEST(BotTimeline, WritesBackWhatWasThereAndNothingElse)
{
    struct Case {
        const char* name;
        std::string timeline;
        std::string written;
    };
    // A default or an empty list that was given is written again, while null counts as not given.
    // Positions may be read as arrays but are written as objects, and unknown members are kept,
    // both on the timeline and on its keys.
    const Case cases[] = {
        { "Empty", "{}", "{}" },
        { "DefaultFpsThatWasPresent", R"({"Fps": 30})", R"({"Fps": 30})" },
        { "EmptyTrackPresent", R"({"Pos": []})", R"({"Pos": []})" },
        { "NullTrack", R"({"Pos": null})", "{}" },
        { "FalseTimedPresent", R"({"Timed": false, "Hold": 0})", R"({"Hold": 0, "Timed": false})" },
        { "MembersInTheirOrderExtrasLast",
            R"({"Mood": "calm", "Yaw": [{"T": 1, "V": 2}], "Fps": 64, "Pos": [{"T": 0, "V": {"X": 1, "Y": 2, "Z": 3}}]})",
            R"({"Fps": 64, "Pos": [{"T": 0, "V": {"X": 1, "Y": 2, "Z": 3}}], "Yaw": [{"T": 1, "V": 2}], "Mood": "calm"})" },
        { "KeyOptionalsKeepPresence",
            R"({"Pos": [{"Smooth": false, "T": 0, "V": {"X": 0, "Y": 0, "Z": 0}}, {"T": 1, "V": [1, 2, 3], "Jump": true}]})",
            R"({"Pos": [{"T": 0, "V": {"X": 0, "Y": 0, "Z": 0}, "Smooth": false}, {"T": 1, "V": {"X": 1, "Y": 2, "Z": 3}, "Jump": true}]})" },
        { "AimPointAsArrayWrittenAsObject", R"({"Yaw": [{"T": 1, "V": 0, "At": [1, 2, 3]}]})",
            R"({"Yaw": [{"T": 1, "V": 0, "At": {"X": 1, "Y": 2, "Z": 3}}]})" },
        { "KeyExtrasAfterKnownMembers", R"({"Walk": [{"Note": "slow", "V": true, "T": 2}]})",
            R"({"Walk": [{"T": 2, "V": true, "Note": "slow"}]})" },
        { "Throws", R"({"Throws": [{"T": 1, "Item": "weapon_hegrenade", "Path": [[0, 1, 2, 3]], "Det": 2}]})",
            R"({"Throws": [{"T": 1, "Item": "weapon_hegrenade", "Path": [[0, 1, 2, 3]], "Det": 2}]})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto timeline = read(c.timeline);
        ASSERT_TRUE(timeline);
        EXPECT_EQ(numbers_as_doubles(timeline_to_json(*timeline)), numbers_as_doubles(json(c.written)));
    }
}

TEST(BotTimeline, NewTimelineWritesOnlyWhatDiffersFromDefaults)
{
    auto timeline = new_timeline();
    // Set in code, the default of 30 leaves no trace of having been given, so it is not written;
    // the same value read from JSON is, as the DefaultFpsThatWasPresent row shows.
    timeline.fps = 30;
    EXPECT_EQ(timeline_to_json(timeline), json("{}"));
    timeline.fps = 64;
    timeline.hold = 1.5;
    timeline.fire.push_back({ .t = 2, .extra_members = {} });
    EXPECT_EQ(numbers_as_doubles(timeline_to_json(timeline)),
        numbers_as_doubles(json(R"({"Fps": 64, "Hold": 1.5, "Fire": [{"T": 2}]})")));
}

TEST(BotTimeline, SortingIsStableAndLeavesAnUntimedPathAlone)
{
    // The Yaw keys hold the two hard cases: 10 and 11 share the time 1 and must keep their order,
    // and +0 stands before -0 in the input but must come after it. A plain less-than sees the two
    // zeros as equal and would leave them as they are.
    auto timeline = read(R"({
        "Pos": [{"T": 2, "V": {"X": 0, "Y": 0, "Z": 0}}, {"T": 1, "V": {"X": 1, "Y": 0, "Z": 0}}],
        "Yaw": [{"T": 2, "V": 20}, {"T": 1, "V": 10}, {"T": 1, "V": 11}, {"T": 0.0, "V": 1}, {"T": -0.0, "V": 0}]
    })");
    ASSERT_TRUE(timeline);
    sort_tracks(*timeline);
    std::vector<double> yaws;
    for (const auto& key : timeline->yaw)
        yaws.push_back(key.v);
    EXPECT_EQ(yaws, (std::vector<double> { 0, 1, 10, 11, 20 })) << "-0 before +0, equal times keep their order";
    EXPECT_EQ(timeline->pos[0].t, 2);

    // The flag alone makes the difference: the same Pos keys, left at times 2, 1 by the first
    // sort, now become 1, 2.
    timeline->timed = true;
    sort_tracks(*timeline);
    EXPECT_EQ(timeline->pos[0].t, 1);
}

TEST(BotTimeline, NotANumberSortsLast)
{
    auto timeline = new_timeline();
    // A NaN compares false with everything, so a plain less-than would not give the consistent
    // order that the standard sorts require. The keys start as NaN, infinity, 0 and have to end
    // reversed; `v` tells them apart, since a NaN time never equals itself.
    timeline.health = { { .t = std::numeric_limits<double>::quiet_NaN(), .v = 1, .extra_members = {} },
        { .t = std::numeric_limits<double>::infinity(), .v = 2, .extra_members = {} },
        { .t = 0, .v = 3, .extra_members = {} } };
    sort_tracks(timeline);
    EXPECT_EQ(timeline.health[0].v, 3);
    EXPECT_EQ(timeline.health[1].v, 2);
    EXPECT_TRUE(std::isnan(timeline.health[2].t));
}

} // namespace
