/*
 * Checks how a track request becomes a driver that plays a bot variant, and how the last look is
 * picked out of a recipe's steps. The tests share one constant bot list and build their requests
 * by variant index. Each test that needs a factory makes its own, so the number of cached plays
 * starts at zero there, and then reads the driver's time, sample and look. The last test also
 * hands in a motion room and follows the bytes it holds while drivers and the factory go away.
 */
#include "sim/run/variant_tracks.h"

#include "arena-format/json/access.h"
#include "arena-format/tests/json_value.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace sim::run;
using arena_test::json;

// The tests pick variants by their place in this list: 0 aims at a point, 1 moves 200 along X, and
// 2 has no "To" and so gives nothing to play. Reordering them changes what the tests ask for.
const base::json::Value arena_bots = json(R"([
    {"Id": "a", "Pos": {"X": 0, "Y": 0, "Z": 0}, "Yaw": 0, "Variants": [
        {"Id": "mole", "Recipe": {"Kind": "Wackamole", "Aim": {"X": 0, "Y": 100, "Z": 0}}},
        {"Id": "wide", "Recipe": {"Kind": "Wide", "To": {"X": 200, "Y": 0, "Z": 0}}},
        {"Id": "broken", "Recipe": {"Kind": "Wide"}}]}])");

// The key repeats the variant index, so requests for one variant carry equal keys. Kind 1 is the
// playable one here; a test that wants no track sets it to 0.
TrackRequest request(std::size_t variant, std::array<float, 3> place = { 0, 0, 0 })
{
    TrackRequest r;
    r.kind = 1;
    r.variant = variant;
    r.variant_key = variant;
    r.place = place;
    return r;
}

// A view into the constant above, not a copy, so it stays valid for every factory in the tests.
// The results of get_if are used unchecked, which needs the JSON to stay an array at its top
// level.
std::span<const base::json::Value> bots()
{
    return std::span<const base::json::Value>(arena_bots.get_if<base::json::Array>()->data(),
        arena_bots.get_if<base::json::Array>()->size());
}

TEST(VariantTracks, RequestsSharingTheirTenthsShareOneResult)
{
    VariantTrackFactory factory(bots(), {}, nullptr);
    // 10.01 and 10.04 are both 10.0 in tenths, so the second request adds no entry. 10.2 is
    // another tenth and makes the second one.
    auto a = factory(request(1, { 10.01f, 0, 0 }));
    auto b = factory(request(1, { 10.04f, 0, 0 }));
    EXPECT_EQ(factory.cached(), 1u);
    factory(request(1, { 10.2f, 0, 0 }));
    EXPECT_EQ(factory.cached(), 2u);
    EXPECT_TRUE(a.has_track());
    EXPECT_EQ(a.sample(), b.sample());
}

TEST(VariantTracks, NothingToPlayKeepsTheBotInPlace)
{
    VariantTrackFactory factory(bots(), {}, nullptr);
    // Two ways to have nothing to play: variant 2 has an incomplete recipe, and index 9 is past
    // the three variants. Both drivers report the requested place and are finished from the start.
    for (auto r : { request(2, { 5, 6, 7 }), request(9, { 5, 6, 7 }) }) {
        auto driver = factory(r);
        EXPECT_FALSE(driver.has_track());
        EXPECT_EQ(driver.sample().position, (std::array<float, 3> { 5, 6, 7 }));
        EXPECT_TRUE(driver.finished());
    }
    // Variant 1 does play with kind 1, so the missing track comes from the kind alone.
    auto none = request(1);
    none.kind = 0;
    EXPECT_FALSE(factory(none).has_track());
}

TEST(VariantTracks, WackamoleStartsPastItsSettlingWaitAndEndsOnItsLook)
{
    VariantTrackFactory factory(bots(), {}, nullptr);
    auto driver = factory(request(0));
    ASSERT_TRUE(driver.has_track());
    EXPECT_DOUBLE_EQ(driver.time(), 0.5);
    driver.advance(100);
    EXPECT_TRUE(driver.finished());
    Look look = driver.look();
    // The bot stands at the origin and aims at (0, 100, 0), straight along Y, which is a yaw of 90
    // degrees.
    EXPECT_EQ(look.yaw, 90);
    EXPECT_EQ(look.at, (arena::V3 { 0, 100, 0 }));
}

TEST(VariantTracks, DriverOperations)
{
    VariantTrackFactory factory(bots(), {}, nullptr);
    auto driver = factory(request(1));
    EXPECT_DOUBLE_EQ(driver.time(), 0);
    EXPECT_FALSE(driver.has_moved());
    // A paused driver ignores the time it is given, so the second passed here is lost and the
    // clock goes on from 0 after the resume.
    driver.pause();
    driver.advance(1);
    EXPECT_DOUBLE_EQ(driver.time(), 0);
    driver.resume();
    driver.advance(0.5);
    // The clone has a clock of its own: the original runs on to its end below while the copy stays
    // at 0.5.
    auto copy = driver.clone();
    EXPECT_DOUBLE_EQ(copy.time(), 0.5);
    driver.advance(1000);
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(driver.has_moved());
    EXPECT_NEAR(driver.sample().position[0], 200, 2);
    EXPECT_DOUBLE_EQ(copy.time(), 0.5);
    EXPECT_EQ(driver.on_sight_mode(), arena::OnSightMode::Fight);
}

TEST(VariantTracks, FromHereStartsAtThePlace)
{
    VariantTrackFactory factory(bots(), {}, nullptr);
    auto r = request(1, { 50, 20, 0 });
    r.from_here = true;
    // The offset must not show in the first sample: the start is still (50, 20), not (53, 24).
    r.offset = { 3, 4 };
    auto driver = factory(r);
    ASSERT_TRUE(driver.has_track());
    auto s = driver.sample();
    EXPECT_NEAR(s.position[0], 50, 0.01);
    EXPECT_NEAR(s.position[1], 20, 0.01);
}

// Pitch and aim point stay unset unless given, so the cases can tell a look without a pitch from
// one with a pitch of 0.
arena::Step look_step(double yaw, std::optional<double> pitch = {}, std::optional<arena::V3> at = {})
{
    arena::LookStep l;
    l.yaw = yaw;
    l.pitch = pitch;
    l.at = at;
    return { l };
}

arena::Step repeat_step(std::vector<arena::Step> steps)
{
    arena::RepeatStep r;
    r.steps = std::move(steps);
    return { r };
}

TEST(VariantTracks, TheFinalLookIsTheLastLookFromTheEnd)
{
    const arena::Step wait { arena::WaitStep {} };
    const arena::Step frames { arena::FramesJson {} };
    struct Case {
        const char* name;
        std::vector<arena::Step> steps;
        std::optional<Look> expected;
    };
    // The expected values describe a search from the last step back. A wait is passed over, a look
    // ends the search with its values, and frames end it with none. A repeat is searched inside,
    // and the search goes on before it when it holds neither.
    const Case cases[] = {
        { "nothing", { wait }, std::nullopt },
        { "a look without pitch", { look_step(90), wait }, Look { 90, std::nullopt, std::nullopt } },
        { "the later look wins", { look_step(90, 5), look_step(45, -10) }, Look { 45, -10, std::nullopt } },
        { "an aim point", { look_step(10, 2, arena::V3 { 1, 2, 3 }) }, Look { 10, 2, arena::V3 { 1, 2, 3 } } },
        { "frames after a look set the view themselves", { look_step(90), frames }, std::nullopt },
        { "into a repeat", { look_step(90), repeat_step({ look_step(30), wait }) }, Look { 30, std::nullopt, std::nullopt } },
        { "frames inside a repeat", { look_step(90), repeat_step({ frames }) }, std::nullopt },
        { "past a repeat without a look", { look_step(90), repeat_step({ wait }) }, Look { 90, std::nullopt, std::nullopt } },
    };
    for (const auto& c : cases) {
        // All cases share one check, so the name is what tells a failing case from the others.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(final_look(c.steps), c.expected);
    }
}

} // namespace

TEST(VariantTracks, APlayWithoutRoomIsRefusedAndPlaysNobodyHoldsMakeRoom)
{
    // Room for one play in the making and not for what a made one keeps: the second play finds none while the first
    // is played.
    auto room = std::make_shared<MotionRoom>(largest_play_room() + 64);
    VariantTrackFactory factory(bots(), {}, nullptr, room);
    // The optional lets the test end the driver's life at a chosen point with reset().
    std::optional<TrackDriver> first = factory(request(1, { 0, 0, 0 }));
    ASSERT_TRUE(first->has_track());
    auto second = factory(request(1, { 50, 0, 0 }));
    EXPECT_FALSE(second.has_track());
    EXPECT_EQ(second.sample().position, (std::array<float, 3> { 50, 0, 0 }));
    EXPECT_EQ(room->refused, 1u);
    EXPECT_EQ(room->refusal,
        "bot a variant wide is not played: the arena's compiled motions take more than "
            + std::to_string(largest_play_room() + 64) + " bytes in memory");
    // Once no bot plays the first, it gives its room to the next play; a play made holds what its recording keeps.
    first.reset();
    std::optional<TrackDriver> third = factory(request(1, { 50, 0, 0 }));
    EXPECT_TRUE(third->has_track());
    // The entry of the first play is gone and the refused one left none behind, so only the third
    // is counted.
    EXPECT_EQ(factory.cached(), 1u);
    EXPECT_EQ(room->refused, 1u);
    EXPECT_GT(room->budget.held(), 0u);
    EXPECT_LT(room->budget.held(), std::uint64_t { 1 } << 20);
    // Its bytes go back when the last driver of it goes, also after its factory.
    {
        // Moving the factory into this block destroys its contents at the closing brace while the
        // third driver still lives. The room outlives both, since the test shares its ownership
        // and can still read the budget.
        VariantTrackFactory gone = std::move(factory);
    }
    EXPECT_GT(room->budget.held(), 0u);
    third.reset();
    EXPECT_EQ(room->budget.held(), 0u);
}
