/*
 * Checks how one demo round becomes round data: which players, blinds, grenades and bomb events
 * get a row, and what the rows hold. The fixture owns a small demo and a context that points at
 * it; a test first puts its events into that demo and then builds the round. Players in the demo
 * are named by index, and the player table turns these into match numbers, so demo player 2
 * appears as 1 in the expected rows.
 */
#include "replay/convert/tracks.h"

#include "replay/round_data.h"
#include "replay/tests/demo_builder.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace replay::convert;
using demo_builder::sample;

// Three demo players; the second has no place in the match. The round: start 1000, from 1100, to 1500.
struct OneRound {
    cs2_demo::Demo demo;
    ConversionContext context;
    // In order: start, from, live, decided, to, end. Events count from 1100 (t0) to 1500, both
    // included; the start at 1000 bounds what may carry over from before t0.
    RoundSpan span { 1000, 1100, 1200, 1400, 1500, 1600 };

    OneRound()
    {
        demo.players.resize(3);
        for (std::uint32_t t = 1000; t <= 1600; t += 8) {
            demo.players[0].samples.push_back(sample(t, 1, 2, 3));
            demo.players[1].samples.push_back(sample(t, 1, 2, 1));
        }
        // The third player is seen only before the round.
        demo.players[2].samples.push_back(sample(900, 0, 0, 2));
        // The context points at this object's own demo, so events added after construction are
        // seen by build(). A copy of the fixture would still read the first object's demo.
        context.demo = &demo;
        context.spans = { span };
        context.player_table = { 0, std::nullopt, 1 };
        context.stale_limit = 64;
    }

    replay::RoundData build()
    {
        std::vector<replay::RoundData> out;
        // With a step of 4 ticks the window gives (1500 - 1100) / 4 + 1 = 101 samples.
        tracks::round_data(context.spans, context, 4, out);
        return out.at(0);
    }
};

TEST(RoundRecords, OneEntryPerMatchPlayerAndTheSampleCount)
{
    OneRound round;
    auto data = round.build();
    EXPECT_EQ(data.t0, 1100u);
    EXPECT_EQ(data.n, 101u);
    ASSERT_EQ(data.players.size(), 2u);
    ASSERT_TRUE(data.players[0].has_value());
    EXPECT_EQ(data.players[0]->x.size(), 101u);
    // Demo player 2 has a place, but its one sample at 900 lies before the round. Its slot stays
    // empty, so positions in the list still match the player numbers.
    EXPECT_FALSE(data.players[1].has_value());
}

TEST(RoundRecords, BlindsOfTheWindowRoundedToHundredths)
{
    OneRound round;
    constexpr float inf = std::numeric_limits<float>::infinity();
    round.demo.blinds = {
        { 0, 2, 1100, 2.125f }, // at t0
        { 0, std::nullopt, 1500, 2.124f }, // at `to`, no attacker
        { 0, 1, 1501, 1.0f }, // after the window
        { 1, 0, 1200, 1.0f }, // the victim has no place
        { 0, 1, 1300, -1.0f },
        { 0, 0, 1301, inf },
        { 0, 0, 1302, std::nanf("") },
    };
    auto blinds = round.build().blinds;
    ASSERT_EQ(blinds.size(), 3u);
    // 2.125 is exact in binary, so this is a true half and goes up to 2.13.
    EXPECT_EQ(blinds[0], (replay::BlindRow { 1100, 0, 1, 2.13f }));
    EXPECT_EQ(blinds[1], (replay::BlindRow { 1500, 0, std::nullopt, 2.12f }));
    // A negative duration becomes 0 and keeps its row, while the infinite and NaN ones are
    // dropped. Rows stay in the demo's order, so 1300 follows 1500.
    EXPECT_EQ(blinds[2], (replay::BlindRow { 1300, 0, std::nullopt, 0.0f }));
}

// A duration too long to scale by a hundred in 32-bit floats is already whole hundredths: it is kept, and the round
// still writes and reads back.
TEST(RoundRecords, AHugeBlindKeepsAWritableNumberOfSeconds)
{
    OneRound round;
    // 1e37 * 100 is 1e39, beyond the float maximum of about 3.4e38, so scaling it as a float would
    // give infinity.
    round.demo.blinds = { { 0, 2, 1100, 1e37f }, { 0, 2, 1101, -1e37f }, { 0, 2, 1102, 3.0e38f } };
    auto data = round.build();
    ASSERT_EQ(data.blinds.size(), 3u);
    EXPECT_EQ(data.blinds[0].seconds, 1e37f);
    EXPECT_EQ(data.blinds[1].seconds, 0.0f);
    EXPECT_EQ(data.blinds[2].seconds, 3.0e38f);
    auto text = replay::to_json(data);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->find("\"seconds\":null"), std::string::npos);
    auto back = replay::parse_round_data(*text);
    ASSERT_TRUE(back.has_value()) << back.error().to_string();
    EXPECT_EQ(back->blinds, data.blinds);
}

TEST(RoundRecords, GrenadesThatLastIntoTheWindowKeepTheirPlaceInTheDemo)
{
    OneRound round;
    auto grenade = [](std::uint32_t thrown, std::optional<std::uint32_t> end, cs2_demo::GrenadeKind kind,
                       cs2_demo::PlayerRef thrower = 0) {
        cs2_demo::DemoGrenade g;
        g.kind = kind;
        g.thrower = thrower;
        g.throw_tick = thrown;
        // At the middle tick the chord is at 10.2 and the point at 10, so thinning drops it and
        // the path keeps its two ends.
        g.trajectory = { { thrown, { 0, 0, 0 } }, { thrown + 1, { 10, 0, 0 } }, { thrown + 2, { 20.4f, 0, 0 } } };
        g.end_tick = end;
        return g;
    };
    using K = cs2_demo::GrenadeKind;
    round.demo.grenades = {
        grenade(900, 5000, K::smoke), // an earlier round's
        grenade(1001, 1200, K::smoke), // before t0, lasting into the window
        grenade(1001, 1050, K::smoke), // before t0, over before it
        grenade(1200, std::nullopt, K::incendiary, 2), // thrown by a player seen too long ago
        grenade(1501, std::nullopt, K::he), // after the window
    };
    round.demo.grenades[3].fire_positions = { { 1.5f, 2.4f, 99 } };
    round.demo.grenades[3].detonation = cs2_demo::Detonation { 1210, { 5.5f, 6, 7 } };
    auto rows = round.build().grenades;
    ASSERT_EQ(rows.size(), 2u);
    // The index counts in the demo's whole list, so grenades left out leave gaps: here 1 and 3.
    EXPECT_EQ(rows[0].index, 1u);
    EXPECT_EQ(rows[0].kind, replay::GrenadeKind::smoke);
    EXPECT_EQ(rows[0].thrower, std::optional<std::uint64_t>(0));
    EXPECT_EQ(rows[0].from, (replay::ThrowFrom { 1, 2, 64, 0, 0 }));
    EXPECT_EQ(rows[0].path, (std::vector<replay::PathPoint> { { 1001, 0, 0, 0 }, { 1003, 20, 0, 0 } }));
    EXPECT_EQ(rows[0].end, std::optional<std::uint32_t>(1200));
    EXPECT_EQ(rows[1].index, 3u);
    EXPECT_EQ(rows[1].kind, replay::GrenadeKind::fire);
    EXPECT_EQ(rows[1].thrower, std::optional<std::uint64_t>(1));
    // Player 2 was last seen 300 ticks before the throw, past the limit of 64, so the origin is
    // empty although the thrower is still named.
    EXPECT_EQ(rows[1].from, std::nullopt);
    EXPECT_EQ(rows[1].detonated, (replay::PathPoint { 1210, 6, 6, 7 }));
    EXPECT_EQ(rows[1].burn, (std::vector<replay::BurnPoint> { { 2, 2 } }));
}

TEST(RoundRecords, ABombLyingOnTheGroundOpensTheBombRows)
{
    using K = cs2_demo::BombEventKind;
    // A drop at 1050 lies between the round's start and t0, so its row moves to 1100. A pickup
    // before t0 cancels it, and a drop at 990 is before the start and does not carry over.
    struct Case {
        std::string name;
        std::vector<cs2_demo::DemoBombEvent> events;
        std::vector<replay::BombRow> expected;
    } cases[] = {
        { "dropped before t0",
            { { 0, 1050, { 1.4f, 2, 3 }, K::dropped }, { 2, 1300, { 0, 0, 0 }, K::picked_up } },
            { { 1100, replay::BombEventKind::drop, 0, 1, 2, 3 },
                { 1300, replay::BombEventKind::pickup, 1, 0, 0, 0 } } },
        { "picked up again before t0",
            { { 0, 1050, { 1, 2, 3 }, K::dropped }, { 0, 1060, { 1, 2, 3 }, K::picked_up } }, {} },
        { "dropped in an earlier round", { { 0, 990, { 1, 2, 3 }, K::dropped } }, {} },
        { "after the window", { { 0, 1501, { 1, 2, 3 }, K::planted } }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OneRound round;
        round.demo.bomb_events = c.events;
        EXPECT_EQ(round.build().bomb, c.expected);
    }
}

} // namespace
