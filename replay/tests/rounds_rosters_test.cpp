/*
 * Checks the steps from a demo's rounds and players to the match's header, totals and event rows.
 * Spans are cut first, players are then put on rosters with a side per round, and headers and
 * totals read both through a context. The lineup fixture supplies players on chosen teams, where 3
 * is CT and 2 is T. Its players and samples must be complete before the context is made, because
 * the rosters are worked out at that moment.
 */
#include "replay/convert/event_rows.h"
#include "replay/convert/header_lists.h"
#include "replay/convert/rosters.h"
#include "replay/convert/rounds.h"
#include "replay/convert/totals.h"

#include "replay/tests/demo_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace replay::convert;
using demo_builder::sample;
using replay::BuyKind;
using replay::Side;

// Takes the ticks in the order they occur in a round. `decided` is when the round is won and `end`
// is its official end, which comes later in a normal round.
cs2_demo::DemoRound demo_round(std::uint32_t number, std::uint32_t start, std::uint32_t live, std::uint32_t decided,
    std::uint32_t end)
{
    cs2_demo::DemoRound round;
    round.number = number;
    round.start_tick = start;
    round.freeze_end_tick = live;
    round.end_tick = decided;
    round.official_end_tick = end;
    return round;
}

TEST(RoundSpans, AreCutAroundTheLiveTimeWithinTheRound)
{
    // `from` is 5 seconds before live and `to` 10 seconds after the decision: at rate 64, 2000 -
    // 320 = 1680 and 5000 + 640 = 5640. Both are held within the round. The span's last tick is
    // one before the official end, 8999 for 9000, unless that end is the demo's last tick, 10000,
    // which then belongs to the round.
    struct Case {
        std::string name;
        cs2_demo::DemoRound round;
        float rate;
        RoundSpan expected;
    } cases[] = {
        { "rate 64", demo_round(1, 1000, 2000, 5000, 9000), 64, { 1000, 1680, 2000, 5000, 5640, 8999 } },
        { "rate 128", demo_round(1, 1000, 2000, 5000, 9000), 128, { 1000, 1360, 2000, 5000, 6280, 8999 } },
        { "from not before start", demo_round(1, 1900, 2000, 5000, 9000), 64, { 1900, 1900, 2000, 5000, 5640, 8999 } },
        { "to not after end", demo_round(1, 1000, 2000, 8800, 9000), 64, { 1000, 1680, 2000, 8800, 8999, 8999 } },
        { "decided after the end", demo_round(1, 1000, 2000, 9500, 9000), 64, { 1000, 1680, 2000, 8999, 8999, 8999 } },
        { "ends with the demo", demo_round(1, 1000, 2000, 5000, 10000), 64, { 1000, 1680, 2000, 5000, 5640, 10000 } },
        { "live before start", demo_round(1, 1000, 10, 5000, 10000), 64, { 1000, 1000, 1000, 5000, 5640, 10000 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the demo's last tick. It decides whether the round's official end
        // is included in the span.
        auto spans = rounds::round_spans({ c.round }, 10000, c.rate);
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0], c.expected);
    }
}

// Players that stand alive on their team in spans of 1000 ticks (round k from 1000k to 1000k + 999, live at +100).
struct Lineup {
    // The demo and the spans describe the same rounds and must stay the same length, as entry k of
    // one is matched with entry k of the other.
    cs2_demo::Demo demo;
    std::vector<RoundSpan> spans;

    explicit Lineup(int rounds)
    {
        for (int k = 0; k < rounds; ++k) {
            auto start = static_cast<std::uint32_t>(1000 * (k + 1));
            // From equals start and to equals end here, so the whole round is in the window and no
            // test on this lineup depends on the 5 and 10 second margins.
            spans.push_back({ start, start, start + 100, start + 800, start + 999, start + 999 });
            // The official end is the next round's start, one tick past the span's own end.
            demo.rounds.push_back(demo_round(static_cast<std::uint32_t>(k + 1), start, start + 100, start + 800,
                start + 1000));
        }
    }

    // A player on `teams[k]` in round k (0: not there), sampled every 10 ticks.
    std::uint32_t add(const std::vector<int>& teams)
    {
        // `teams` may be shorter than the list of spans but not longer, since spans[k] is not
        // checked. A player gets no samples at all in a round marked 0, which differs from being a
        // spectator (1).
        cs2_demo::DemoPlayer player;
        player.name = "p" + std::to_string(demo.players.size());
        for (std::size_t k = 0; k < teams.size(); ++k) {
            if (teams[k] == 0)
                continue;
            for (std::uint32_t t = spans[k].start; t <= spans[k].end; t += 10)
                player.samples.push_back(sample(t, 0, 0, static_cast<std::uint8_t>(teams[k])));
        }
        demo.players.push_back(player);
        // The returned index is the number by which kills, hurts and grenades refer to this
        // player.
        return static_cast<std::uint32_t>(demo.players.size() - 1);
    }

    // Works on the demo as it is now, so a player added later needs a new call. A sample more than
    // 64 ticks old does not count as current.
    rosters::RosterAssignment assign() const { return rosters::assign_rosters(demo, spans, 64); }
};

TEST(Rosters, FollowTheTeamsAcrossTheChangeOfSides)
{
    Lineup lineup(4);
    for (int i = 0; i < 3; ++i)
        lineup.add({ 3, 3, 2, 2 }); // begin on CT
    for (int i = 0; i < 3; ++i)
        lineup.add({ 2, 2, 3, 3 });
    lineup.add({ 0, 2, 3, 3 }); // joins in the second round on T
    lineup.add({ 1, 1, 1, 1 }); // a spectator is never on a team
    auto assignment = lineup.assign();
    // Roster 0 is the one that begins on CT. The player who joins in round 2 on T goes to roster
    // 1, which plays T in that round, and stays there after the sides change.
    EXPECT_EQ(assignment.mapping,
        (RosterMapping { 0, 0, 0, 1, 1, 1, std::uint64_t(1), std::nullopt }));
    using Pair = replay::RosterPair<Side>;
    // One pair per round, with roster 0 first. The pairs flip from the third round on, when the
    // players of both rosters change teams.
    EXPECT_EQ(assignment.sides, (std::vector<Pair> { { Side::ct, Side::t }, { Side::ct, Side::t },
                                    { Side::t, Side::ct }, { Side::t, Side::ct } }));
}

TEST(Rosters, SidesFromHowTheRostersLean)
{
    // Round 1: roster 0 three CT, roster 1 three T. Round 2: roster 0 split 2-2, roster 1 leans T -> roster 0 CT.
    // Round 3: both lean CT -> the previous sides.
    Lineup lineup(3);
    // Players 0 to 3 begin on CT and form roster 0; players 4 and 5 begin on T and form roster 1.
    // In round 2 roster 0 is split evenly, so roster 1 settles the sides. In round 3 all six are
    // on CT, which settles nothing.
    lineup.add({ 3, 3, 3 });
    lineup.add({ 3, 3, 3 });
    lineup.add({ 3, 2, 3 });
    lineup.add({ 3, 2, 3 });
    lineup.add({ 2, 2, 3 });
    lineup.add({ 2, 2, 3 });
    auto assignment = lineup.assign();
    EXPECT_EQ(assignment.mapping, (RosterMapping { 0, 0, 0, 0, 1, 1 }));
    using Pair = replay::RosterPair<Side>;
    EXPECT_EQ(assignment.sides,
        (std::vector<Pair> { { Side::ct, Side::t }, { Side::ct, Side::t }, { Side::ct, Side::t } }));
}

TEST(Rosters, AStaleSampleAtTheFirstLiveTickGivesNoRosterThere)
{
    Lineup lineup(2);
    lineup.add({ 3, 3 });
    lineup.add({ 2, 2 });
    // Seen at start + 35 and then only from the second round on: 65 ticks old at the first live tick.
    auto late = lineup.add({ 0, 2 });
    // The early sample has to come before the others to keep the ticks rising, so the list is
    // built anew and then moved into the player.
    cs2_demo::PlayerSamples seen_early = { sample(1035, 0, 0, 2) };
    for (auto s : lineup.demo.players[late].samples)
        seen_early.push_back(s);
    lineup.demo.players[late].samples = std::move(seen_early);
    auto assignment = lineup.assign();
    // It is a late player of the first round then, on the roster playing T.
    EXPECT_EQ(assignment.mapping[late], std::optional<std::uint64_t>(1));
}

// Builds what headers and totals need from a finished lineup. The context holds a pointer to the
// lineup's demo, so the lineup must outlive it.
ConversionContext context_of(const Lineup& lineup)
{
    ConversionContext context;
    context.demo = &lineup.demo;
    context.spans = lineup.spans;
    auto assignment = lineup.assign();
    context.roster_mapping = assignment.mapping;
    context.sides = assignment.sides;
    std::uint64_t next = 0;
    // Match numbers go to players with a roster only, in demo order and without gaps: a mapping of
    // 0, 0, 1, none gives the table 0, 1, 2, none.
    for (const auto& roster : context.roster_mapping)
        context.player_table.push_back(roster ? std::optional<std::uint64_t>(next++) : std::nullopt);
    context.stale_limit = 64;
    return context;
}

TEST(RoundHeaders, WinnerScoreReasonBuyOvertimeAndPauses)
{
    Lineup lineup(4);
    for (int i = 0; i < 2; ++i)
        lineup.add({ 3, 3, 2, 2 });
    for (int i = 0; i < 2; ++i)
        lineup.add({ 2, 2, 3, 3 });
    auto& rounds = lineup.demo.rounds;
    rounds[0].winner_decided = true;
    rounds[0].winner = 3; // roster 0 (CT)
    rounds[0].end_reason = cs2_demo::RoundEndReason::bomb_defused;
    rounds[1].winner_decided = true;
    // Team 2 is T, and roster 1 plays T in round 2, so the winner is a roster found through that
    // round's sides and not the team number itself.
    rounds[1].winner = 2;
    rounds[1].end_reason = cs2_demo::RoundEndReason::surrender;
    rounds[2].winner_decided = true;
    rounds[2].winner = 4; // no such team: no winner
    rounds[3].round_time = 114.5f;
    // Equipment from the second round on: roster 0 averages (999 + 1001) / 2 = 1000, roster 1 (3499 + 3501) / 2.
    auto equip = [&](std::size_t p, std::uint32_t value) {
        cs2_demo::PlayerState state;
        // Tick 2050 lies before round 2 goes live at 2100. No later state follows, so this one is
        // still in force in rounds 3 and 4.
        state.tick = 2050;
        state.equipment_value = value;
        lineup.demo.players[p].states.push_back(state);
    };
    equip(0, 999);
    equip(1, 1001);
    equip(2, 3499);
    equip(3, 3501);
    // The overtime begins at 4050, inside round 4 and before it goes live at 4100, so round 4
    // counts as overtime and round 3 does not.
    lineup.demo.overtimes = { { 4050, 1 } };
    lineup.demo.pauses = { { 3000, 3500, cs2_demo::PauseKind::pause, 0 }, { 3400, 3600, cs2_demo::PauseKind::pause, 0 },
        { 3600, 3700, cs2_demo::PauseKind::pause, 0 }, { 3900, 9000, cs2_demo::PauseKind::pause, 0 } };

    auto context = context_of(lineup);
    auto headers = rounds::round_headers(context);
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0].winner, std::optional<std::uint64_t>(0));
    EXPECT_EQ(headers[0].reason, replay::RoundEndReason::defuse);
    // The first round of a half is a pistol round whatever the equipment is worth.
    EXPECT_EQ(headers[0].buy, (replay::RosterPair<BuyKind> { BuyKind::pistol, BuyKind::pistol }));
    EXPECT_EQ(headers[1].winner, std::optional<std::uint64_t>(1));
    EXPECT_EQ(headers[1].reason, replay::RoundEndReason::other);
    // The score includes the round it belongs to: one win each after round 2. Round 3 has no
    // winner and leaves it unchanged.
    EXPECT_EQ(headers[1].score, (replay::RosterPair<std::uint32_t> { 1, 1 }));
    // The averages sit on the values tested: 1000 already counts as a force buy and 3500 as a full
    // one.
    EXPECT_EQ(headers[1].buy, (replay::RosterPair<BuyKind> { BuyKind::force, BuyKind::full }));
    EXPECT_EQ(headers[2].winner, std::nullopt);
    EXPECT_EQ(headers[2].score, (replay::RosterPair<std::uint32_t> { 1, 1 }));
    EXPECT_EQ(headers[2].buy, (replay::RosterPair<BuyKind> { BuyKind::pistol, BuyKind::pistol })); // second half
    EXPECT_EQ(headers[2].overtime, 0u);
    EXPECT_EQ(headers[3].overtime, 1u);
    // The demo's 114.5 seconds are rounded to a whole number, with the half going up.
    EXPECT_EQ(headers[3].time_limit, 115u);
    EXPECT_EQ(headers[3].reason, replay::RoundEndReason::other); // none given
    EXPECT_EQ(headers[3].buy, (replay::RosterPair<BuyKind> { BuyKind::force, BuyKind::full }));
    // Without equipment states a roster buys nothing.
    lineup.demo.players[0].states.clear();
    lineup.demo.players[1].states.clear();
    // The states were cleared after the context was made, and the result still changes because the
    // context reads the demo through its pointer. The headers were computed earlier and keep their
    // values.
    EXPECT_EQ(rounds::average_equipment(context, context.spans[3]), (replay::RosterPair<std::uint32_t> { 0, 3500 }));
    // Round 3 is live from 3100 to 3800: [3100, 3600] and [3600, 3700] merge; [3900, ...] is outside.
    EXPECT_EQ(headers[2].paused, (std::vector<replay::TickSpan> { { 3100, 3700 } }));
    EXPECT_EQ(headers[2].from, 3000u);
    EXPECT_EQ(headers[2].live, 3100u);
}

TEST(RoundHeaders, PausesAreCutSortedAndMerged)
{
    // Live is 100 and decided is 500; pauses are cut to these two ticks and not to the wider
    // window.
    RoundSpan span { 0, 0, 100, 500, 600, 600 };
    auto pause = [](std::uint32_t from, std::uint32_t until) {
        return cs2_demo::DemoPause { from, until, cs2_demo::PauseKind::pause, 0 };
    };
    using Spans = std::vector<replay::TickSpan>;
    EXPECT_EQ(rounds::pauses_in_span({ pause(50, 900) }, span), (Spans { { 100, 500 } }));
    // Pauses given out of order are sorted first. They meet at 200 without overlapping, and that
    // is enough to merge them.
    EXPECT_EQ(rounds::pauses_in_span({ pause(200, 300), pause(110, 200) }, span), (Spans { { 110, 300 } }));
    // The first two touch the live time at one tick only and the third has no length, so after
    // cutting nothing is left of them.
    EXPECT_EQ(rounds::pauses_in_span({ pause(10, 100), pause(500, 600), pause(300, 300) }, span), Spans {});
}

TEST(Totals, ScoreboardCountsOnlyRoundTicksAndEnemies)
{
    Lineup lineup(1);
    lineup.add({ 3 });
    lineup.add({ 3 });
    lineup.add({ 2 });
    lineup.add({ 1 }); // no roster
    auto kill = [](std::uint32_t victim, cs2_demo::PlayerRef attacker, cs2_demo::PlayerRef assister, std::uint32_t tick,
                    bool headshot = false) {
        cs2_demo::DemoKill k;
        k.victim = victim;
        k.attacker = attacker;
        k.assister = assister;
        k.tick = tick;
        k.headshot = headshot;
        return k;
    };
    lineup.demo.kills = {
        kill(2, 0, 1, 1500, true), // enemy kill with an assist
        kill(1, 0, std::nullopt, 1600), // team kill: a death, no kill
        kill(0, 0, std::nullopt, 1700), // suicide
        kill(2, 1, std::nullopt, 500), // warm-up: nothing
        kill(3, 0, std::nullopt, 1800), // victim without a place
    };
    // Only the first hurt counts as damage: the second is dealt to a teammate and the third at
    // tick 500, before the round starts at 1000.
    lineup.demo.hurts = { { 2, 0, "ak47", 1500, 90, 0, 0 }, { 1, 0, "ak47", 1500, 40, 0, 0 },
        { 2, 0, "ak47", 500, 10, 0, 0 } };
    auto context = context_of(lineup);
    auto rows = totals::scoreboard(context);
    ASSERT_EQ(rows.size(), 3u);
    // The columns are player, kills, deaths, assists, damage and headshots. Player 0's one death
    // is the suicide, which gives no kill. Killing player 3, who has no roster, adds nothing
    // either.
    EXPECT_EQ(rows[0], (replay::ScoreRow { 0, 1, 1, 0, 90, 1 }));
    EXPECT_EQ(rows[1], (replay::ScoreRow { 1, 0, 1, 1, 0, 0 }));
    EXPECT_EQ(rows[2], (replay::ScoreRow { 2, 0, 1, 0, 0, 0 }));
}

TEST(Totals, PointsOfTheOwner)
{
    Lineup lineup(1);
    lineup.add({ 3 });
    lineup.add({ 3 });
    lineup.add({ 2 });
    // Only the victim is moved, so the expected kill point shows whose position is used.
    lineup.demo.players[2].samples
        = demo_builder::changed(lineup.demo.players[2].samples, [](auto& s) { s.position = { 10.6f, -20.5f, 30 }; });
    auto kill = [](std::uint32_t victim, std::uint32_t attacker, std::uint32_t tick) {
        cs2_demo::DemoKill k;
        k.victim = victim;
        k.attacker = attacker;
        k.tick = tick;
        return k;
    };
    // A kill of an enemy, a kill of a teammate (no point), the owner killed by a teammate (a death point).
    lineup.demo.kills = { kill(2, 0, 1500), kill(1, 0, 1501), kill(0, 1, 1502) };
    cs2_demo::DemoGrenade smoke;
    smoke.thrower = 0;
    smoke.throw_tick = 1200;
    smoke.trajectory = { { 1200, { 0, 0, 0 } } };
    smoke.detonation = cs2_demo::Detonation { 1300, { 5, 6, 7 } };
    auto fire = smoke;
    fire.kind = cs2_demo::GrenadeKind::incendiary;
    // A grenade without a detonation has no place to mark, so this copy gives no point.
    auto dud = smoke;
    dud.detonation.reset();
    lineup.demo.grenades = { smoke, fire, dud };
    auto context = context_of(lineup);

    auto points = totals::points(context, true, 0);
    // The point lies where the victim stood, rounded from 10.6 and -20.5 to 11 and -21, but its
    // side is the owner's: CT, although the victim played T.
    EXPECT_EQ(points.kills, (std::vector<replay::PointRow> { { 11, -21, 30, Side::ct, 1, 1500 } }));
    ASSERT_EQ(points.deaths.size(), 1u);
    // A death by a teammate's hand gets a point, while the owner's own kill of a teammate at 1501
    // gets none.
    EXPECT_EQ(points.deaths[0].tick, 1502u);
    EXPECT_EQ(points.grenades, (std::vector<replay::GrenadePointRow> {
                                   { replay::GrenadeKind::smoke, 5, 6, 7, Side::ct, 1, 1300 },
                                   { replay::GrenadeKind::fire, 5, 6, 7, Side::ct, 1, 1300 } }));
    // With the flag off the result is empty, although the same demo has points to give.
    EXPECT_EQ(totals::points(context, false, 0), replay::Points {});
}

TEST(HeaderLists, PlayersNamesWeaponsAndTakeovers)
{
    std::vector<cs2_demo::DemoPlayer> players(3);
    players[0].name = "a";
    players[0].steam_id = 76561198000000001ull;
    // With the match starting at 100, the first absence is over before it and the last has no
    // length, so the middle one alone is listed.
    players[0].disconnects = { { 10, 50 }, { 150, 300 }, { 400, 400 } };
    players[2].name = "c";
    RosterMapping mapping = { 1, std::nullopt, 0 };
    auto listed = match_players(players, mapping, 100);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], (replay::Player { "a", "76561198000000001", 1, { { 150, 300 } } }));
    // A player without a Steam id is listed with "0". The middle player has no roster and is
    // skipped, so this is the second entry for the third demo player.
    EXPECT_EQ(listed[1], (replay::Player { "c", "0", 0, {} }));

    std::vector<RoundSpan> spans = { { 0, 0, 100, 200, 300, 300 }, { 400, 400, 500, 600, 700, 700 } };
    std::vector<replay::RosterPair<Side>> sides = { { Side::ct, Side::t }, { Side::t, Side::ct } };
    // Names appear only after the first round went live: the second round's sides decide.
    auto names = roster_names(spans, sides, { { 0, "", "" }, { 450, "Terrorists Inc", "Counter Co" } });
    // Each entry holds a tick, the T name and the CT name. At 500, when round 2 goes live, roster
    // 0 plays T and so takes the T name.
    EXPECT_EQ(names[0].name, "Terrorists Inc");
    EXPECT_EQ(names[1].name, "Counter Co");
    EXPECT_EQ(roster_names(spans, sides, {}), (replay::RosterPair<replay::Roster> {}));

    // The prefix is cut where present. Entries are never removed, because shots refer to weapons
    // by their place in this list.
    EXPECT_EQ(weapon_names({ "", "weapon_ak47", "knife", "weapon_" }),
        (std::vector<std::string> { "", "ak47", "knife", "" }));

    PlayerTable table = { 0, std::nullopt, 1 };
    // The second takeover ends before tick 100, the third is by a player without a place and the
    // fourth has no length. The first began at 50 but lasts past 100, and it keeps its own start.
    auto rows = takeover_rows({ { 0, 2, 50, 150 }, { 0, 2, 10, 90 }, { 1, 2, 200, 300 }, { 0, 2, 300, 300 } }, table, 100);
    EXPECT_EQ(rows, (std::vector<replay::TakeoverRow> { { 50, 150, 1, 0 } }));
}

TEST(EventRows, KillsAndFirearmShotsOfTheWindow)
{
    RoundSpan span { 0, 100, 150, 200, 300, 400 };
    PlayerTable table = { 1, std::nullopt, 0 };
    cs2_demo::DemoKill kill;
    kill.victim = 0;
    kill.attacker = 1; // no place: null
    kill.weapon = "weapon_awp";
    // The window runs from 100 to 300 with both ends included: a kill at 100 is kept and one at
    // 301 is not.
    kill.tick = 100;
    kill.penetrated = true;
    auto outside = kill;
    outside.tick = 301;
    auto no_victim = kill;
    no_victim.victim = 1;
    // A missing place is treated differently by role: without one for the victim the row is
    // dropped, without one for the attacker it stays with a null.
    auto rows = kill_rows({ kill, outside, no_victim }, table, span);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].victim, 1u);
    EXPECT_EQ(rows[0].attacker, std::nullopt);
    EXPECT_EQ(rows[0].weapon, "awp");
    EXPECT_TRUE(rows[0].wallbang);

    std::vector<std::string> weapons = { "", "weapon_ak47", "weapon_knife", "weapon_", "weapon_hegrenade" };
    std::vector<cs2_demo::DemoPlayer> players(3);
    // Of these only the shot at 200 counts. 99 is before the window, then come a knife, an empty
    // name, a grenade and index 9, which is past the end of the weapon list.
    players[0].weapon_fires = { { 99, 1 }, { 200, 1 }, { 201, 2 }, { 202, 3 }, { 203, 4 }, { 204, 9 } };
    players[1].weapon_fires = { { 200, 1 } };
    players[2].weapon_fires = { { 150, 1 }, { 200, 1 }, { 300, 1 } };
    // Shots of all players are merged by tick, and at the same tick the lower match number goes
    // first: at 200, demo player 2 (number 0) comes before demo player 0 (number 1).
    EXPECT_EQ(shot_rows(players, table, weapons, span),
        (std::vector<replay::ShotRow> { { 150, 0 }, { 200, 0 }, { 200, 1 }, { 300, 0 } }));
}

} // namespace
