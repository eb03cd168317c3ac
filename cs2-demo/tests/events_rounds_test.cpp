// Game events and the tick end on their edges: how rounds open, are decided and end, damage worked out from the
// health the victim had, jumps seen twice, clan names changed together, pauses whose flags are set together, and
// smokes ended by where they burnt.
#include "cs2-demo/read.h"

#include "cs2-demo/tests/match_demo.h"
#include "tools/demo_writer/match.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace {

using cs2_demo::Demo;
using demo_writer::Key;
using demo_writer::Match;

// Two players, Alice (T, slot 0) and Carol (CT, slot 1), set up at tick 1; `script` writes ticks 2 on.
Demo read_match(const std::function<void(Match&)>& script)
{
    return cs2_demo::testing::read_match({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}},
                                         {{0, 0, 64}, {300, 0, 64}}, script);
}
std::vector<Key> keys(std::vector<Key> a, const std::vector<Key>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(EventsAndRounds, RoundsOpenOnceAreDecidedByTheirEndOrTheScoreAndEndWithTheNext)
{
    const Demo demo = read_match([](Match& m) {
        // The round time, set once before the first round: no tick with a freeze's end changes the rules.
        m.rules({{"m_iRoundTime", std::int64_t {115}}});
        m.tick(5);
        // Round 1: a prestart and a start open one round; decided by round_end, the score a tick later keeps it.
        m.event("round_prestart", {});
        m.tick(10);
        m.event("round_start", {});
        m.tick(11);
        m.event("round_freeze_end", {});
        m.tick(20);
        m.event("round_end", {{"winner", std::int64_t {3}}});
        m.tick(100);
        m.score(2, 1);
        m.tick(101);
        // Round 2: no round_end; T's score rising decides it for T at that tick.
        m.event("round_prestart", {});
        m.tick(120);
        m.event("round_freeze_end", {});
        m.tick(130);
        m.score(2, 2);
        m.tick(200);
        // Round 3: round_end with winner 1 sets the end but no winner; nothing else decides it.
        m.event("round_prestart", {});
        m.tick(220);
        m.event("round_freeze_end", {});
        m.tick(230);
        m.event("round_end", {{"winner", std::int64_t {1}}});
        m.tick(280);
        // Round 4: never decided, ends with the next round's start.
        m.event("round_prestart", {});
        m.tick(300);
        m.event("round_freeze_end", {});
        m.tick(310);
        m.event("round_prestart", {});
        m.tick(400);
        m.tick(401);
    });
    struct Expected {
        std::uint32_t start, freeze_end, end, official_end;
        bool decided;
        std::uint8_t winner;
        std::int32_t t_score;
    };
    const Expected expected[] = {
        {10, 20, 100, 120, true, 3, 1},
        {120, 130, 200, 220, true, 2, 2},
        {220, 230, 280, 300, false, 1, 2},
        {300, 310, 400, 400, false, 0, 2},
    };
    ASSERT_EQ(demo.rounds.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        const auto& r = demo.rounds[i];
        const auto& e = expected[i];
        EXPECT_EQ(r.number, i + 1);
        EXPECT_EQ(r.start_tick, e.start);
        EXPECT_EQ(r.freeze_end_tick, e.freeze_end);
        EXPECT_EQ(r.end_tick, e.end);
        EXPECT_EQ(r.official_end_tick, e.official_end);
        EXPECT_EQ(r.winner_decided, e.decided);
        if (e.decided || e.winner != 0) {
            EXPECT_EQ(r.winner, e.winner);
        }
        EXPECT_EQ(r.t_score, e.t_score);
        EXPECT_EQ(r.round_time, 115.0f);
    }
}

TEST(EventsAndRounds, DamageIsTheHealthTheVictimLost)
{
    const Demo demo = read_match([](Match& m) {
        m.health(1, 30);
        m.tick(10);
        // Carol had 30 left: the event's 120 is more than she had.
        m.event("player_hurt", keys(m.who(1), keys(m.who(0, "attacker"), {{"health", std::int64_t {0}},
                                                                         {"dmg_health", std::int64_t {120}},
                                                                         {"dmg_armor", std::int64_t {200}},
                                                                         {"weapon", std::string("ak47")}})));
        m.health(1, 0);
        m.tick(11);
        // Nobody known as the victim: the event's own damage, at most 100.
        m.event("player_hurt", {{"health", std::int64_t {0}}, {"dmg_health", std::int64_t {120}}});
        m.tick(12);
    });
    ASSERT_EQ(demo.hurts.size(), 2u);
    EXPECT_EQ(demo.hurts[0].victim, std::optional<std::uint32_t>(1));
    EXPECT_EQ(demo.hurts[0].attacker, std::optional<std::uint32_t>(0));
    EXPECT_EQ(demo.hurts[0].damage, 30);
    EXPECT_EQ(demo.hurts[0].armor_damage, 100);
    EXPECT_EQ(demo.hurts[0].weapon, "ak47");
    EXPECT_EQ(demo.hurts[0].tick, 11u);
    EXPECT_FALSE(demo.hurts[1].victim.has_value());
    EXPECT_EQ(demo.hurts[1].damage, 100);
}

TEST(EventsAndRounds, TwoTakeOffsWithinEightTicksAreOneJumpAndTheEventAddsItsOwn)
{
    const Demo demo = read_match([](Match& m) {
        m.move(0, {0, 0, 64});
        m.tick(10);
        m.move(0, {0, 0, 70}, 0, 0, false); // off the ground, higher
        m.tick(11);
        m.move(0, {0, 0, 64});
        m.tick(13);
        m.move(0, {0, 0, 70}, 0, 0, false); // again, 5 ticks after the first
        m.tick(16);
        m.move(0, {0, 0, 64});
        m.tick(30);
        m.move(0, {0, 0, 70}, 0, 0, false); // well after: a jump of its own
        m.tick(31);
        m.event("player_jump", m.who(1));
        m.tick(40);
    });
    ASSERT_EQ(demo.players.size(), 2u);
    EXPECT_EQ(demo.players[0].jumps, (std::vector<std::uint32_t> {11, 31}));
    EXPECT_EQ(demo.players[1].jumps, (std::vector<std::uint32_t> {40}));
}

TEST(EventsAndRounds, ClanNamesChangedInOneTickAreOneEntry)
{
    const Demo demo = read_match([](Match& m) {
        m.team_name(2, "Reds");
        m.team_name(3, "Blues");
        m.tick(10);
        m.team_name(3, "Greens");
        m.tick(20);
    });
    ASSERT_EQ(demo.team_names.size(), 2u);
    EXPECT_EQ(demo.team_names[0].tick, 10u);
    EXPECT_EQ(demo.team_names[0].t_name, "Reds");
    EXPECT_EQ(demo.team_names[0].ct_name, "Blues");
    EXPECT_EQ(demo.team_names[1].tick, 20u);
    EXPECT_EQ(demo.team_names[1].ct_name, "Greens");
}

// A team made again at its index, or made at another, on a tick when no team was updated, names its side from that
// tick on.
TEST(EventsAndRounds, ATeamMadeOnAQuietTickNamesItsSide)
{
    const Demo demo = read_match([](Match& m) {
        m.team_name(2, "Reds");
        m.team_name(3, "Blues");
        m.tick(10);
        m.tick(11);
        m.writer().remove(Match::ct_team);
        m.writer().create(Match::ct_team, "CCSTeam", 4,
            {{"m_iTeamNum", std::int64_t {3}}, {"m_iScore", std::int64_t {0}},
                {"m_szClanTeamname", std::string("Greens")}});
        m.tick(12);
        m.tick(13);
        m.writer().remove(Match::t_team);
        m.tick(14);
        m.writer().create(303, "CCSTeam", 5,
            {{"m_iTeamNum", std::int64_t {2}}, {"m_iScore", std::int64_t {0}},
                {"m_szClanTeamname", std::string("Purples")}});
        m.tick(15);
        m.tick(16);
    });
    std::vector<std::tuple<std::uint32_t, std::string, std::string>> names;
    for (const auto& n : demo.team_names)
        names.emplace_back(n.tick, n.t_name, n.ct_name);
    EXPECT_EQ(names,
        (std::vector<std::tuple<std::uint32_t, std::string, std::string>> {
            {10, "Reds", "Blues"}, {12, "Reds", "Greens"}, {15, "Purples", "Greens"}}));
}

// A damaged demo's second team of side 2, of the side's name and another score, gives the side its score while it
// lasts: deleted on a tick when no other team changes, the first team's score is the side's again from that tick,
// and rising it decides the open round.
TEST(EventsAndRounds, ATeamDeletedOnAQuietTickGivesItsSideTheScoreOfTheTeamLeft)
{
    const Demo demo = read_match([](Match& m) {
        m.team_name(2, "Reds");
        m.tick(5);
        m.writer().create(303, "CCSTeam", 1,
            {{"m_iTeamNum", std::int64_t {2}}, {"m_iScore", std::int64_t {0}},
                {"m_szClanTeamname", std::string("Reds")}});
        m.event("round_prestart", {});
        m.tick(10);
        m.event("round_freeze_end", {});
        m.tick(20);
        m.score(2, 1);
        m.tick(30);
        m.tick(31);
        m.writer().remove(303);
        m.tick(40);
        m.tick(41);
        m.event("round_prestart", {});
        m.tick(50);
        m.tick(51);
    });
    ASSERT_EQ(demo.rounds.size(), 1u);
    const auto& r = demo.rounds[0];
    EXPECT_EQ(r.end_tick, 40u);
    EXPECT_TRUE(r.winner_decided);
    EXPECT_EQ(r.winner, 2);
    EXPECT_EQ(r.t_score, 1);
    ASSERT_EQ(demo.team_names.size(), 1u);
    EXPECT_EQ(demo.team_names[0].t_name, "Reds");
}

// A score that changed back is the side's last score: rising from there again decides the next open round.
TEST(EventsAndRounds, AScoreThatWentDownDecidesARoundWhenItRisesAgain)
{
    const Demo demo = read_match([](Match& m) {
        m.event("round_prestart", {});
        m.tick(10);
        m.event("round_freeze_end", {});
        m.tick(20);
        m.score(2, 1);
        m.tick(30);
        m.score(2, 0);
        m.tick(40);
        m.event("round_prestart", {});
        m.tick(50);
        m.event("round_freeze_end", {});
        m.tick(60);
        m.score(2, 1);
        m.tick(70);
        m.event("round_prestart", {});
        m.tick(80);
        m.tick(81);
    });
    ASSERT_EQ(demo.rounds.size(), 2u);
    std::vector<std::tuple<std::uint32_t, bool, std::uint8_t, std::int32_t>> got;
    for (const auto& r : demo.rounds)
        got.emplace_back(r.end_tick, r.winner_decided, r.winner, r.t_score);
    EXPECT_EQ(got, (std::vector<std::tuple<std::uint32_t, bool, std::uint8_t, std::int32_t>> {
                       {30, true, 2, 0}, {70, true, 2, 1}}));
}

// A freeze's end heard after its tick's end, in a second frame of that tick, takes the round time the rules gave
// before on the next tick, though the rules say nothing new then.
TEST(EventsAndRounds, AFreezeEndHeardAfterItsTicksEndTakesTheRoundTimeOnTheNextTick)
{
    const Demo demo = read_match([](Match& m) {
        m.rules({{"m_iRoundTime", std::int64_t {115}}});
        m.tick(5);
        m.event("round_prestart", {});
        m.tick(10);
        m.tick(20);
        m.event("round_freeze_end", {});
        m.tick(20);
        m.tick(21);
        m.tick(22);
        m.event("round_prestart", {});
        m.tick(50);
        m.tick(51);
    });
    ASSERT_EQ(demo.rounds.size(), 1u);
    EXPECT_EQ(demo.rounds[0].freeze_end_tick, 20u);
    EXPECT_EQ(demo.rounds[0].round_time, 115.0f);
}

TEST(EventsAndRounds, TwoTeamsOfOneSideNameItByTurnsOnEveryTick)
{
    // A damaged demo's second team of side 2, from tick 12 on: on every tick the first names the side, then the
    // second again, though the first says what it said before.
    const Demo demo = read_match([](Match& m) {
        m.team_name(2, "Reds");
        m.team_name(3, "Blues");
        m.tick(10);
        m.tick(11);
        m.writer().create(302, "CCSTeam", 1,
            {{"m_iTeamNum", std::int64_t {2}}, {"m_iScore", std::int64_t {0}},
                {"m_szClanTeamname", std::string("Oranges")}});
        m.tick(12);
        m.tick(13);
        m.tick(14);
    });
    ASSERT_EQ(demo.team_names.size(), 4u);
    EXPECT_EQ(demo.team_names[0].tick, 10u);
    EXPECT_EQ(demo.team_names[0].t_name, "Reds");
    for (std::uint32_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(demo.team_names[i].tick, 11 + i);
        EXPECT_EQ(demo.team_names[i].t_name, "Oranges");
        EXPECT_EQ(demo.team_names[i].ct_name, "Blues");
    }
}

TEST(EventsAndRounds, ATechnicalTimeOutWinsOverATeamTimeOutSetWithIt)
{
    const Demo demo = read_match([](Match& m) {
        m.rules({{"m_bTechnicalTimeOut", true}, {"m_bCTTimeOutActive", true}});
        m.tick(10);
        m.rules({{"m_bTechnicalTimeOut", false}});
        m.tick(20);
        m.rules({{"m_bCTTimeOutActive", false}});
        m.tick(30);
    });
    ASSERT_EQ(demo.pauses.size(), 2u);
    EXPECT_EQ(demo.pauses[0].kind, cs2_demo::PauseKind::technical_timeout);
    EXPECT_EQ(demo.pauses[0].start_tick, 10u);
    EXPECT_EQ(demo.pauses[0].end_tick, 20u);
    EXPECT_EQ(demo.pauses[1].kind, cs2_demo::PauseKind::team_timeout);
    EXPECT_EQ(demo.pauses[1].team, 3);
    EXPECT_EQ(demo.pauses[1].start_tick, 20u);
    EXPECT_EQ(demo.pauses[1].end_tick, 30u);
}

TEST(EventsAndRounds, ASmokeWhoseIndexWasTakenAgainEndsByWhereItBurnt)
{
    const Demo demo = read_match([](Match& m) {
        for (const float x : {100.0f, 400.0f}) {
            auto props = demo_writer::position_props({x, 0, 64});
            props.push_back({"m_hThrower", m.pawn_handle(0)});
            m.writer().create(500, "CSmokeGrenadeProjectile", 3, std::move(props));
            m.tick(x == 100 ? 10 : 30);
            m.event("smokegrenade_detonate", {{"entityid", std::int64_t {500}}, {"x", x}, {"y", 0.0f}, {"z", 64.0f}});
            m.tick(x == 100 ? 11 : 31);
            m.writer().remove(500);
            m.tick(x == 100 ? 12 : 32);
        }
        // The index now names a weapon; the expiry at the first smoke's spot ends the first smoke.
        m.writer().create(500, "CWeaponCSBase", 4, {});
        m.tick(40);
        m.event("smokegrenade_expired", {{"entityid", std::int64_t {500}}, {"x", 101.5f}, {"y", -1.5f}, {"z", 64.0f}});
        m.tick(50);
        m.tick(100);
    });
    ASSERT_EQ(demo.grenades.size(), 2u);
    EXPECT_EQ(demo.grenades[0].end_tick, std::optional<std::uint32_t>(50));
    // The second smoke burns on to the end of the demo.
    EXPECT_EQ(demo.grenades[1].end_tick, std::optional<std::uint32_t>(100));
}

} // namespace
