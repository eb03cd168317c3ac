/*
 * Builds small hand-made rounds and checks which markers match_markers finds for the owner, player
 * 0. MarkerMatch starts with everyone alive and no kills; a test adds kills, blinds or state rows,
 * may adjust the header, and then calls markers(). Kill rows and the per-sample alive flags
 * describe the same deaths, so they have to be changed together, which kill() does.
 */
#include "replay/markers.h"

#include <gtest/gtest.h>

namespace {

using namespace replay;

// Owner 0 with 1 and 2 on roster 0; 3, 4 and 5 on roster 1. One round from tick 1000, step 4, 200 samples.
struct MarkerMatch {
    MatchHeader header;
    RoundData round;

    MarkerMatch()
    {
        header.tick_rate = 64;
        header.step = 4;
        header.me = 0;
        for (std::uint64_t p = 0; p < 6; ++p)
            header.players.push_back({ "p" + std::to_string(p), "1", p < 3 ? 0u : 1u, {} });
        RoundHeader rh;
        rh.number = 3;
        rh.from = 1000;
        rh.live = 1100;
        rh.decided = 1700;
        rh.to = 1796;
        header.rounds = { rh };
        round.t0 = 1000;
        round.n = 200;
        // With 200 samples four ticks apart, each track runs from tick 1000 to 1000 + 199 * 4 =
        // 1796, the round's `to`.
        for (int p = 0; p < 6; ++p)
            round.players.push_back(alive_track(200));
    }

    static PlayerTrack alive_track(std::size_t n)
    {
        PlayerTrack track;
        track.f.assign(n, 1);
        return track;
    }

    // The player is dead from `tick` on.
    void dies(std::uint64_t player, std::uint32_t tick)
    {
        // Adding 3 rounds up to the first sample at or after the death: tick 1200 gives index 50,
        // and 1310 gives 78, which is tick 1312. The tick must not be below t0, since the
        // subtraction is unsigned. The 4 has to agree with header.step.
        auto& f = round.players[player]->f;
        for (std::size_t i = (tick - round.t0 + 3) / 4; i < f.size(); ++i)
            f[i] = 0;
    }

    // Adds the kill row and clears the victim's later samples. Rows keep the order of the calls,
    // so tests add kills by rising tick.
    void kill(std::uint32_t tick, std::uint64_t victim, std::optional<std::uint64_t> attacker)
    {
        KillRow row;
        row.tick = tick;
        row.victim = victim;
        row.attacker = attacker;
        round.kills.push_back(row);
        dies(victim, tick);
    }

    std::vector<Marker> markers() const { return markers::match_markers(header, { round }); }
};

std::vector<MarkerKind> kinds(const std::vector<Marker>& markers)
{
    std::vector<MarkerKind> out;
    for (const auto& m : markers)
        out.push_back(m.kind);
    return out;
}

TEST(Markers, ADeathIsTradedWithinFiveSeconds)
{
    // At 64 ticks a second, five seconds are 320 ticks: a trade exactly 320 ticks later still
    // counts, one at 321 doesn't.
    for (auto [later, traded] : { std::pair { 320u, true }, std::pair { 321u, false } }) {
        SCOPED_TRACE(later);
        MarkerMatch match;
        match.kill(1200, 0, 3);
        // The trade is a teammate, player 1, killing player 3, who killed the owner.
        match.kill(1200 + later, 3, 1);
        auto markers = match.markers();
        if (traded) {
            EXPECT_TRUE(markers.empty());
        } else {
            ASSERT_EQ(markers.size(), 1u);
            EXPECT_EQ(markers[0], (Marker { MarkerKind::untraded_death, 3, 1200, 0 }));
        }
    }
}

TEST(Markers, DiedWithTwoGrenadesInHand)
{
    // The smoke is always there, so one flash makes two grenades and a marker, while none leaves a
    // single grenade and no marker.
    for (auto [flashes, marked] : { std::pair { 1, true }, std::pair { 0, false } }) {
        MarkerMatch match;
        StateRow row;
        row.tick = 1000;
        row.smoke = 1;
        row.flash = static_cast<std::uint8_t>(flashes);
        match.round.players[0]->state = { row };
        match.kill(1200, 0, 1); // by a teammate: no untraded death
        EXPECT_EQ(kinds(match.markers()),
            marked ? std::vector<MarkerKind> { MarkerKind::died_with_grenades } : std::vector<MarkerKind> {});
    }
}

TEST(Markers, TeamFlashesOncePerTickAndOnlyLongOnes)
{
    MarkerMatch match;
    match.round.blinds = {
        { 1200, 1, 0, 2.0f },
        { 1200, 2, 0, 2.0f }, // the same flash: one marker
        { 1300, 1, 0, 0.9f }, // too short
        { 1400, 3, 0, 3.0f }, // an enemy
        { 1500, 0, 0, 3.0f }, // the owner themself
    };
    // Only the first blind's tick may remain, so the minimum length lies above 0.9 seconds and no
    // higher than 2.0.
    auto markers = match.markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0], (Marker { MarkerKind::team_flash, 3, 1200, 0 }));
}

TEST(Markers, LostAdvantage)
{
    struct Case {
        std::string name;
        int enemies_killed; // before any of ours dies
        int ours_killed;
        std::optional<std::uint64_t> winner;
        bool marked;
    } cases[] = {
        { "lost 5 against 3", 2, 3, 1, true },
        { "lost 4 against 3 only", 0, 0, 1, false },
        { "won", 2, 3, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerMatch match;
        if (c.name == "lost 4 against 3 only") {
            match.header.players[2].roster = 1; // three a side ...
            match.header.players.push_back({ "p6", "1", 0, {} }); // ... but only four of ours were in the round
            match.kill(1300, 3, 1); // 3 against 2 is one more, not two
        }
        // In the first case player 1 kills 3 at tick 1300 and 4 at 1310, taking the sides from 3
        // against 3 to 3 against 1.
        for (int k = 0; k < c.enemies_killed; ++k)
            match.kill(1300 + 10 * k, 3 + k, 1);
        for (int k = 0; k < c.ours_killed; ++k)
            match.kill(1400 + 10 * k, k == 0 ? 1 : 2, 5);
        // Winner 0 is the owner's roster. The first and third cases have the same kills and differ
        // only here, so the marker depends on losing the round.
        match.header.rounds[0].winner = c.winner;
        auto markers = match.markers();
        // Other kinds are dropped so that the count below tests this rule alone.
        std::erase_if(markers, [](const Marker& m) { return m.kind != MarkerKind::lost_advantage; });
        if (c.marked) {
            ASSERT_EQ(markers.size(), 1u);
            EXPECT_EQ(markers[0].tick, 1310u); // the second enemy death made it 3 against 1
        } else {
            EXPECT_TRUE(markers.empty());
        }
    }
}

TEST(Markers, SortedByTickAndNoneWithoutAnOwnerOrTrack)
{
    MarkerMatch match;
    // Found in the order deaths, then flashes; listed by tick.
    match.round.blinds = { { 1150, 1, 0, 2.0f } };
    // No later kill answers this one, so the death stays untraded.
    match.kill(1400, 0, 3);
    auto markers = match.markers();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0], (Marker { MarkerKind::team_flash, 3, 1150, 0 }));
    EXPECT_EQ(markers[1], (Marker { MarkerKind::untraded_death, 3, 1400, 0 }));

    // Each variant is a copy of the intact match, so the two missing pieces are tested separately.
    auto no_owner = match;
    no_owner.header.me.reset();
    EXPECT_TRUE(no_owner.markers().empty());
    auto no_track = match;
    // The owner is still set in the header here; only their track for the round is gone.
    no_track.round.players[0].reset();
    EXPECT_TRUE(no_track.markers().empty());
}

} // namespace
