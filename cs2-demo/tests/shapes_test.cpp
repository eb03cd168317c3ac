// Synthetic demos of each shape of match read to the Demo they hold.
#include "cs2-demo/read.h"

#include "tools/demo_writer/match.h"
#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using cs2_demo::BombEventKind;
using cs2_demo::Demo;
using cs2_demo::GrenadeKind;
using cs2_demo::PauseKind;
using cs2_demo::RoundEndReason;
using cs2_demo::Vec3;

Demo read(const std::vector<std::uint8_t>& bytes)
{
    auto demo = cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
    if (!demo.has_value()) {
        ADD_FAILURE() << cs2_demo::describe_demo_error(demo.error());
        return {};
    }
    return std::move(*demo);
}

std::optional<cs2_demo::PlayerSample> sample_at(const cs2_demo::DemoPlayer& player, std::uint32_t tick)
{
    for (const auto& s : player.samples)
        if (s.tick == tick)
            return s;
    return std::nullopt;
}

TEST(Shapes, WarmupOnlyHasPlayersAndNoRound)
{
    auto demo = read(demo_writer::warmup_only());
    EXPECT_EQ(demo.map, "de_synthetic");
    EXPECT_EQ(demo.server, "Synthetic server");
    EXPECT_EQ(demo.build.build, 10900u);
    EXPECT_EQ(demo.build.patch, 14100u);
    EXPECT_EQ(demo.tick_rate, 64.0f);
    EXPECT_EQ(demo.first_tick, 1u);
    EXPECT_EQ(demo.last_tick, 200u);
    EXPECT_TRUE(demo.rounds.empty());
    ASSERT_EQ(demo.players.size(), 4u);
    const char* names[] = {"Alice", "Bob", "Carol", "Dave"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const auto& p = demo.players[i];
        EXPECT_EQ(p.name, names[i]);
        EXPECT_EQ(p.steam_id, 76561198000000001ull + i);
        EXPECT_EQ(p.side, i < 2 ? 2 : 3);
        EXPECT_EQ(p.samples.size(), 200u);
        EXPECT_EQ(demo.weapons[p.samples.front().weapon], "weapon_usp_silencer");
    }
    const auto s = sample_at(demo.players[0], 100);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->position, (Vec3 {-50, 200, 64}));
    // Angles travel in 20-bit steps.
    EXPECT_NEAR(s->yaw, 120.0f, 0.001f);
    EXPECT_NEAR(s->pitch, 10.0f, 0.001f);
    EXPECT_EQ(s->health, 100);
    EXPECT_EQ(s->team, 2);
    EXPECT_TRUE(s->alive);
    EXPECT_FALSE(s->airborne);
    EXPECT_EQ(demo.players[0].states.front().money, 800u);
}

TEST(Shapes, FullMatchWithOvertime)
{
    auto demo = read(demo_writer::full_match(3));
    EXPECT_EQ(demo.match_start_tick, 2u);
    ASSERT_EQ(demo.rounds.size(), 5u);
    int t_score = 0;
    int ct_score = 0;
    for (std::uint32_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        const auto& round = demo.rounds[r];
        auto begin = 10 + 120 * r;
        std::uint8_t winner = r % 2 == 0 ? 2 : 3;
        (winner == 2 ? t_score : ct_score) += 1;
        EXPECT_EQ(round.number, r + 1);
        EXPECT_EQ(round.start_tick, begin);
        EXPECT_EQ(round.freeze_end_tick, begin + 20);
        EXPECT_EQ(round.end_tick, begin + 100);
        EXPECT_EQ(round.official_end_tick, r == 4 ? 609u : begin + 120);
        EXPECT_TRUE(round.winner_decided);
        EXPECT_EQ(round.winner, winner);
        EXPECT_EQ(round.end_reason, RoundEndReason::elimination);
        EXPECT_EQ(round.round_time, 115.0f);
        EXPECT_EQ(round.t_score, t_score);
        EXPECT_EQ(round.ct_score, ct_score);
    }
    ASSERT_EQ(demo.overtimes.size(), 1u);
    EXPECT_EQ(demo.overtimes[0].tick, 370u);
    EXPECT_EQ(demo.overtimes[0].number, 1);
    EXPECT_EQ(demo.overtime_at(600), 1u);

    ASSERT_EQ(demo.kills.size(), 5u);
    ASSERT_EQ(demo.hurts.size(), 5u);
    for (std::uint32_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        std::uint32_t attacker = r % 2 == 0 ? 0 : 2;
        std::uint32_t victim = r % 2 == 0 ? 2 : 0;
        const auto& kill = demo.kills[r];
        EXPECT_EQ(kill.tick, 60 + 120 * r);
        EXPECT_EQ(kill.attacker, attacker);
        EXPECT_EQ(kill.victim, victim);
        EXPECT_FALSE(kill.assister.has_value());
        EXPECT_EQ(kill.weapon, "ak47");
        EXPECT_TRUE(kill.headshot);
        EXPECT_TRUE(kill.penetrated);
        const auto& hurt = demo.hurts[r];
        // The victim had 100 health and now has 0: 100, not the 120 the event claims.
        EXPECT_EQ(hurt.damage, 100);
        EXPECT_EQ(hurt.armor_damage, 5);
        EXPECT_EQ(hurt.hitgroup, 1);
    }
    ASSERT_EQ(demo.team_names.size(), 1u);
    EXPECT_EQ(demo.team_names[0].t_name, "Red");
    EXPECT_EQ(demo.team_names[0].ct_name, "Blue");
    ASSERT_EQ(demo.players[0].weapon_fires.size(), 3u);
    EXPECT_EQ(demo.weapons[demo.players[0].weapon_fires[0].weapon], "weapon_ak47");
    const auto dead = sample_at(demo.players[2], 70);
    ASSERT_TRUE(dead);
    EXPECT_FALSE(dead->alive);
    EXPECT_EQ(dead->health, 0);
}

TEST(Shapes, Pauses)
{
    auto demo = read(demo_writer::pauses());
    ASSERT_EQ(demo.pauses.size(), 4u);
    struct Expected {
        std::uint32_t start, end;
        PauseKind kind;
        std::uint8_t team;
    };
    Expected expected[] = {{50, 80, PauseKind::technical_timeout, 0}, {100, 130, PauseKind::team_timeout, 2},
        {150, 170, PauseKind::pause, 0}, {200, 210, PauseKind::technical_timeout, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(demo.pauses[i].start_tick, expected[i].start);
        EXPECT_EQ(demo.pauses[i].end_tick, expected[i].end);
        EXPECT_EQ(demo.pauses[i].kind, expected[i].kind);
        if (expected[i].kind == PauseKind::team_timeout) {
            EXPECT_EQ(demo.pauses[i].team, expected[i].team);
        }
    }
}

TEST(Shapes, BotTakeover)
{
    auto demo = read(demo_writer::bot_takeover());
    ASSERT_EQ(demo.players.size(), 4u);
    EXPECT_EQ(demo.players[1].name, "BOT Kim");
    EXPECT_EQ(demo.players[1].steam_id, 0u);
    ASSERT_EQ(demo.bot_takeovers.size(), 1u);
    EXPECT_EQ(demo.bot_takeovers[0].controller, 0u);
    EXPECT_EQ(demo.bot_takeovers[0].bot, 1u);
    EXPECT_EQ(demo.bot_takeovers[0].start_tick, 60u);
    EXPECT_EQ(demo.bot_takeovers[0].end_tick, 90u);
}

TEST(Shapes, EveryGrenadeKind)
{
    auto demo = read(demo_writer::every_grenade());
    ASSERT_EQ(demo.grenades.size(), 7u);
    struct Expected {
        GrenadeKind kind;
        std::uint32_t thrower;
        std::uint32_t thrown;
        std::size_t points;
        std::uint32_t detonated;
        Vec3 at;
        std::uint32_t end;
    };
    Expected expected[] = {
        {GrenadeKind::smoke, 0, 20, 11, 30, {100, 50, 64}, 500}, // expiry event
        {GrenadeKind::flashbang, 2, 40, 11, 50, {2100, 50, 64}, 60}, // deleted without an event
        {GrenadeKind::he, 1, 70, 11, 80, {410, 50, 64}, 80}, // thrower found by the grenade in hand
        {GrenadeKind::molotov, 0, 100, 21, 130, {205, 100, 64}, 400}, // the fire's deletion
        {GrenadeKind::incendiary, 3, 150, 11, 170, {2400, 50, 64}, 170 + 448}, // 7 s of fire at 64 ticks
        {GrenadeKind::decoy, 3, 200, 11, 220, {2400, 50, 64}, 220 + 960}, // 15 s
        {GrenadeKind::molotov, 2, 250, 11, 262, {2105, 350, 64}, 300}, // a CT's molotov stays a molotov
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& g = demo.grenades[i];
        const auto& e = expected[i];
        EXPECT_EQ(g.kind, e.kind);
        EXPECT_EQ(g.thrower, e.thrower);
        EXPECT_EQ(g.throw_tick, e.thrown);
        EXPECT_EQ(g.trajectory.size(), e.points);
        ASSERT_TRUE(g.detonation.has_value());
        EXPECT_EQ(g.detonation->tick, e.detonated);
        EXPECT_EQ(g.detonation->position, e.at);
        EXPECT_EQ(g.end_tick, e.end);
    }
    ASSERT_EQ(demo.grenades[3].fire_positions.size(), 3u);
    EXPECT_EQ(demo.grenades[3].fire_positions[2], (Vec3 {202, 100, 64}));
    EXPECT_EQ(demo.grenades[4].fire_positions.size(), 1u);
    EXPECT_EQ(demo.grenades[0].trajectory[5].position, (Vec3 {50, 25, 64}));
}

TEST(Shapes, BombDroppedPlantedAndDefused)
{
    auto demo = read(demo_writer::bomb_defused());
    struct Expected {
        BombEventKind kind;
        std::uint32_t player;
        std::uint32_t tick;
        Vec3 at;
    };
    Vec3 plant {-80, 240, 60};
    Expected expected[] = {
        {BombEventKind::dropped, 0, 20, {500, 500, 0}}, // where the bomb came to rest
        {BombEventKind::picked_up, 1, 40, {-130, 250, 64}},
        {BombEventKind::plant_begun, 1, 60, {-120, 250, 64}},
        {BombEventKind::planted, 1, 100, plant},
        {BombEventKind::defuse_begun, 2, 150, plant},
        {BombEventKind::defused, 2, 200, plant},
    };
    ASSERT_EQ(demo.bomb_events.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(demo.bomb_events[i].kind, expected[i].kind);
        EXPECT_EQ(demo.bomb_events[i].player, expected[i].player);
        EXPECT_EQ(demo.bomb_events[i].tick, expected[i].tick);
        EXPECT_EQ(demo.bomb_events[i].position, expected[i].at);
    }
    ASSERT_EQ(demo.plants.size(), 1u);
    EXPECT_EQ(demo.plants[0].tick, 100u);
    EXPECT_EQ(demo.plants[0].planter, 1u);
    EXPECT_EQ(demo.plants[0].position, (Vec3 {-100.5f, 250, 64}));
    EXPECT_EQ(demo.bomb_timer, 35.0f);
    ASSERT_EQ(demo.rounds.size(), 1u);
    EXPECT_EQ(demo.rounds[0].end_reason, RoundEndReason::bomb_defused);
    EXPECT_EQ(demo.rounds[0].winner, 3);
    EXPECT_EQ(demo.rounds[0].end_tick, 200u);
    EXPECT_EQ(demo.rounds[0].official_end_tick, 260u);
    EXPECT_EQ(demo.rounds[0].ct_score, 1);
    EXPECT_TRUE(demo.players[0].states.front().has_bomb);
    EXPECT_FALSE(demo.players[0].states.back().has_bomb);
}

TEST(Shapes, CompressedFramesReadTheSame)
{
    demo_writer::Options options;
    options.compress = true;
    auto plain = read(demo_writer::bomb_defused());
    auto packed = read(demo_writer::bomb_defused(options));
    ASSERT_EQ(plain.players.size(), packed.players.size());
    EXPECT_EQ(plain.players[1].samples.size(), packed.players[1].samples.size());
    EXPECT_EQ(plain.bomb_events.size(), packed.bomb_events.size());
}

// Entity messages with visibility bits read to what the same match without them holds: players moving on every
// tick (the updates that repeat their class's paths, of entities of odd index with the bit after the first set),
// one of them leaving the view on some ticks instead, a change of health (other paths, then kept anew), money
// (the controllers' class before the pawns' in the same message) and a weapon. An update misread in either form
// moves a sample, or fails the read.
TEST(Shapes, EntityMessagesWithVisibilityBitsReadTheSame)
{
    const auto match = [](bool visibility_bits) {
        demo_writer::Options options;
        options.visibility_bits = visibility_bits;
        demo_writer::Match m(options);
        std::vector<demo_writer::PlayerSpec> players;
        std::vector<demo_writer::Vec3> start;
        for (int s = 0; s < 4; ++s) {
            players.push_back({"Player " + std::to_string(s), 76561198000000100ull + static_cast<std::uint64_t>(s),
                s < 2 ? 2 : 3});
            start.push_back({static_cast<float>(s * 100), static_cast<float>(s * -50), 64});
        }
        m.setup(players, start);
        m.tick(1);
        for (std::uint32_t t = 2; t <= 120; ++t) {
            if (t == 40)
                m.health(1, 70);
            if (t % 16 == 0)
                m.money(static_cast<int>(t / 16 % 4), 800 + static_cast<int>(t));
            if (t == 60)
                m.weapon(2, 7);
            for (int s = 0; s < 4; ++s) {
                if (s == 2 && t % 7 == 0) {
                    if (visibility_bits)
                        m.writer().leave(demo_writer::Match::pawn_index(s));
                    continue;
                }
                const auto phase = static_cast<float>(t) * 0.05f + static_cast<float>(s);
                m.move(s, {start[static_cast<std::size_t>(s)].x + 300.0f * std::sin(phase), 40.0f * std::cos(phase), 64},
                    std::fmod(static_cast<float>(t) * 7.5f, 360.0f) - 180.0f, 10.0f * std::sin(phase));
            }
            m.tick(t);
        }
        return read(m.finish());
    };
    const auto plain = match(false);
    const auto with_bits = match(true);
    ASSERT_EQ(plain.players.size(), 4u);
    ASSERT_EQ(with_bits.players.size(), plain.players.size());
    for (std::size_t i = 0; i < plain.players.size(); ++i) {
        SCOPED_TRACE("player " + std::to_string(i));
        ASSERT_GE(plain.players[i].samples.size(), 100u);
        EXPECT_TRUE(with_bits.players[i].samples == plain.players[i].samples);
    }
    // The moves themselves were read: a sample late in the match lies where the player moved to.
    const auto late = sample_at(with_bits.players[3], 100);
    ASSERT_TRUE(late.has_value());
    EXPECT_NEAR(late->position.x, 300.0f + 300.0f * std::sin(100 * 0.05f + 3), 0.1f);
    EXPECT_EQ(sample_at(with_bits.players[1], 100)->health, 70);
}

// Alice (T) and Carol (CT) set up and seen at tick 1, in entity messages with visibility bits or without.
demo_writer::Match alice_and_carol(bool visibility_bits)
{
    demo_writer::Options options;
    options.visibility_bits = visibility_bits;
    demo_writer::Match m(options);
    m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}}, {{0, 0, 64}, {300, 0, 64}});
    m.tick(1);
    return m;
}

// Players whose health changes on every tick with their position, and whose money changes too: each update repeats
// its class's paths, the controllers' before the pawns' in each message, and what an update writes is that of its
// own class, so that a value read of the pawn before is read again where the update wrote it. Every sample holds the
// health of its tick, in messages with visibility bits and without.
TEST(Shapes, ASlowValueChangedOnEveryTickWithThePositionIsSampledAtEachTick)
{
    for (const bool visibility_bits : {false, true}) {
        SCOPED_TRACE(visibility_bits ? "visibility bits" : "no visibility bits");
        auto m = alice_and_carol(visibility_bits);
        const auto health = [](int s, std::uint32_t t) { return 99 - static_cast<int>(t % 40) - 5 * s; };
        for (std::uint32_t t = 2; t <= 60; ++t) {
            for (int s = 0; s < 2; ++s) {
                m.money(s, 1000 + static_cast<int>(t) * (s + 1));
                m.move(s, {float(t * 2 + 300 * s), 0, 64}, float(t), 1.0f);
                m.health(s, health(s, t));
            }
            m.tick(t);
        }
        const auto demo = read(m.finish());
        ASSERT_EQ(demo.players.size(), 2u);
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE("player " + std::to_string(s));
            for (std::uint32_t t = 2; t <= 60; ++t) {
                const auto sample = sample_at(demo.players[static_cast<std::size_t>(s)], t);
                ASSERT_TRUE(sample.has_value()) << "tick " << t;
                EXPECT_EQ(sample->health, health(s, t)) << "tick " << t;
                EXPECT_EQ(sample->position.x, float(t * 2 + 300 * s)) << "tick " << t;
            }
        }
    }
}

// Paths of the longest kind the loop of repeated updates keeps (111 bits), behind a head that makes them reach past
// the two words it looks at, and another player's update in the same message whose paths differ from them only
// there (another element of the same array, last): that one is read by its own paths. The grenade counts of each
// player's states are those of the elements it was sent, in messages with visibility bits and without.
TEST(Shapes, PathsThatDifferOnlyPastTheWordsLookedAtAreReadAsTheirOwn)
{
    for (const bool visibility_bits : {false, true}) {
        SCOPED_TRACE(visibility_bits ? "visibility bits" : "no visibility bits");
        auto m = alice_and_carol(visibility_bits);
        // The flashbangs' ammo slot, or the fire grenades'.
        const auto update = [&](int s, std::uint32_t t, std::uint32_t ammo_slot) {
            auto props = demo_writer::position_props({float(t + 300 * s), 0, 64});
            props.push_back({"m_fFlags", std::int64_t {1}});
            props.push_back({"m_pWeaponServices.m_iAmmo", std::int64_t {1}, 9});
            props.push_back({"m_pWeaponServices.m_iAmmo", std::int64_t {2}, ammo_slot});
            m.player(s, std::move(props));
        };
        for (std::uint32_t t = 2; t <= 6; ++t) {
            for (int s = 0; s < 2; ++s)
                update(s, t, 14);
            m.tick(t);
        }
        for (std::uint32_t t = 7; t <= 9; ++t) {
            update(0, t, 14);
            update(1, t, 16);
            m.tick(t);
        }
        const auto demo = read(m.finish());
        ASSERT_EQ(demo.players.size(), 2u);
        const auto& alice = demo.players[0].states;
        const auto& carol = demo.players[1].states;
        ASSERT_FALSE(alice.empty());
        ASSERT_FALSE(carol.empty());
        const cs2_demo::GrenadeCounts flashbangs = {0, 2, 0, 0, 0};
        const cs2_demo::GrenadeCounts and_fire = {0, 2, 0, 2, 0};
        EXPECT_EQ(alice.back().grenades, flashbangs);
        EXPECT_EQ(carol.back().grenades, and_fire);
        EXPECT_EQ(carol.back().tick, 7u);
    }
}

// A pawn made anew (a player's pawn handed a new entity in the middle of the match), updated right after a pawn of the
// same class whose updates repeat the class's paths, with those same paths: the paths are the kept ones, but the new
// pawn's values were never read by their ops, and its update is read as the first of its kind. Its position is the
// one it was moved to from its first move on, in messages with visibility bits and without.
TEST(Shapes, AnEntityOfTheKeptClassNotYetReadByItsOpsReadsItsOwnValues)
{
    for (const bool visibility_bits : {false, true}) {
        SCOPED_TRACE(visibility_bits ? "visibility bits" : "no visibility bits");
        auto m = alice_and_carol(visibility_bits);
        const auto at = [](int s, std::uint32_t t) {
            return demo_writer::Vec3 {float(t * 3 + 40 * s), float(s) * -20, 64};
        };
        const auto moves = [&](std::uint32_t t) {
            for (int s = 0; s < 2; ++s)
                m.move(s, at(s, t), float(t), 1.0f);
        };
        for (std::uint32_t t = 2; t <= 6; ++t) {
            moves(t);
            m.tick(t);
        }
        // Carol's new pawn, of index 102, one step on from her old one, which still moves: made with nothing of its
        // own but its team, whose paths the class then keeps, before both old pawns' moves make the moves' paths the
        // kept ones again.
        constexpr std::uint32_t new_pawn = 102;
        m.writer().create(new_pawn, "CCSPlayerPawn", 40, {{"m_iTeamNum", std::int64_t {3}}});
        m.controller(1, {{"m_hPlayerPawn", demo_writer::DemoWriter::handle(new_pawn, 40)}});
        m.tick(7);
        moves(8);
        m.tick(8);
        const auto carol = [](std::uint32_t t) { return demo_writer::Vec3 {float(t) * -5, 900, 64}; };
        for (std::uint32_t t = 9; t <= 12; ++t) {
            moves(t);
            auto props = demo_writer::position_props(carol(t));
            props.push_back({"m_angEyeAngles", demo_writer::Vec3 {1.0f, float(t), 0}});
            props.push_back({"m_fFlags", std::int64_t {1}});
            m.writer().update(new_pawn, std::move(props));
            m.tick(t);
        }
        const auto demo = read(m.finish());
        ASSERT_EQ(demo.players.size(), 2u);
        for (std::uint32_t t = 9; t <= 12; ++t) {
            SCOPED_TRACE("tick " + std::to_string(t));
            for (int s = 0; s < 2; ++s) {
                const auto sample = sample_at(demo.players[static_cast<std::size_t>(s)], t);
                ASSERT_TRUE(sample.has_value()) << "player " << s;
                const auto want = s == 0 ? at(0, t) : carol(t);
                EXPECT_EQ(sample->position, (Vec3 {want.x, want.y, want.z})) << "player " << s;
            }
        }
    }
}

} // namespace

namespace {

TEST(Shapes, TinyMatchHasEverythingOnce)
{
    auto demo = read(demo_writer::tiny_match());
    ASSERT_EQ(demo.players.size(), 2u);
    EXPECT_EQ(demo.players[1].steam_id, 0u);
    ASSERT_EQ(demo.grenades.size(), 1u);
    EXPECT_EQ(demo.grenades[0].thrower, 0u);
    ASSERT_TRUE(demo.grenades[0].detonation.has_value());
    EXPECT_EQ(demo.grenades[0].detonation->tick, 5u);
    ASSERT_EQ(demo.kills.size(), 1u);
    EXPECT_EQ(demo.kills[0].victim, 1u);
    ASSERT_EQ(demo.plants.size(), 1u);
    ASSERT_EQ(demo.rounds.size(), 1u);
    EXPECT_EQ(demo.rounds[0].winner, 2);
    EXPECT_EQ(demo.rounds[0].end_tick, 7u);
}

} // namespace
