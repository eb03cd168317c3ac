/*
 * Scripts whole synthetic matches, each built to show one kind of situation: warmup, rounds with
 * overtime, pauses, a bot takeover, grenades, a bomb, or sheer length. Most shapes run a loop over
 * ticks that writes what is due at the current tick, moves the players or projectiles, and then
 * calls tick, so changes have to come before that call. They share the four players, their start
 * positions and the helpers for walking and starting a round. A lookup by name at the end picks a
 * shape, including the memory-heavy ones, and gives an empty result for an unknown name.
 */
#include "tools/demo_writer/shapes.h"

#include "tools/demo_writer/hostile.h"
#include "tools/demo_writer/match.h"

#include <cmath>
#include <optional>

namespace demo_writer {

namespace {

// The order matters: slots 0 and 1 are team 2, slots 2 and 3 team 3. The match picks its attackers
// and victims by slot, the grenades derive the thrower's team from `thrower < 2`, and the takeover
// swaps slot 1 for a bot.
std::vector<PlayerSpec> four_players()
{
    return {{"Alice", 76561198000000001ull, 2}, {"Bob", 76561198000000002ull, 2}, {"Carol", 76561198000000003ull, 3},
        {"Dave", 76561198000000004ull, 3}};
}

// In the order of the players above, with teammates close together and the two teams far apart.
std::vector<Vec3> four_positions()
{
    return {{-100, 200, 64}, {-150, 250, 64}, {1000, -300, 0}, {1050, -350, 0}};
}

// Everyone walks a little along x each tick.
void walk(Match& m, int players, std::uint32_t tick, const std::vector<Vec3>& start)
{
    // Positions come from the start and the tick rather than from the last position, so skipped
    // ticks cause no drift. At tick 100 slot 0 is at x = -100 + 50 = -50 with yaw 300 - 180 = 120;
    // yaw stays within -180 to 179.
    for (int s = 0; s < players; ++s) {
        auto p = start[static_cast<std::size_t>(s)];
        p.x += static_cast<float>(tick) * 0.5f;
        m.move(s, p, static_cast<float>((tick * 3 + static_cast<std::uint32_t>(s) * 40) % 360) - 180.0f, 10.0f);
    }
}

// The tick is not read: the events go out before the caller's own tick call, which places them.
void round_start(Match& m, std::uint32_t)
{
    m.event("round_prestart", {});
    m.event("round_start", {{"timelimit", std::int64_t {115}}});
}

} // namespace

std::vector<std::uint8_t> warmup_only(Options options)
{
    Match m(std::move(options));
    auto start = four_positions();
    m.setup(four_players(), start);
    // Setup creates the rules with warmup off, so the flag is turned on before the first tick and
    // stays on to the end. The round below starts and goes live inside the warmup, with no kill
    // and no round end.
    m.rules({{"m_bWarmupPeriod", true}});
    m.tick(1);
    for (std::uint32_t t = 2; t <= 200; ++t) {
        if (t == 2)
            round_start(m, t);
        if (t == 10)
            m.event("round_freeze_end", {});
        walk(m, 4, t, start);
        m.tick(t);
    }
    return m.finish();
}

// Plays two rounds more than `regulation`, which are the overtime. With 4 there are 6 rounds over
// ticks 10 to 729, overtime begins at tick 490, and the score ends 3 to 3.
std::vector<std::uint8_t> full_match(int regulation, Options options)
{
    Match m(std::move(options));
    auto start = four_positions();
    m.setup(four_players(), start);
    m.team_name(2, "Red");
    m.team_name(3, "Blue");
    m.tick(1);
    m.event("begin_new_match", {});
    m.tick(2);
    // Indexed by team number minus 2: team 2 first, team 3 second.
    int scores[2] = {0, 0};
    // The ticks jump from 2 to 10 here, so the demo's tick numbers are not consecutive.
    std::uint32_t t = 10;
    int rounds = regulation + 2;
    for (int r = 0; r < rounds; ++r) {
        // Round r: begins at t, live at t + 20, decided at t + 100 (T wins even rounds), next begins at t + 120.
        auto begin = t;
        // The inner loop advances the same `t` that the next round takes as its beginning; `begin`
        // stays fixed so that the offsets within the round can be tested.
        for (; t < begin + 120; ++t) {
            if (t == begin) {
                round_start(m, t);
                m.rules({{"m_iRoundTime", std::int64_t {115}}, {"m_eRoundWinReason", std::int64_t {0}}});
                // Set once and never cleared, so it covers both extra rounds.
                if (r == regulation)
                    m.rules({{"m_nOvertimePlaying", std::int64_t {1}}});
                // Brings back the victim of the round before; for the others it repeats the health
                // they already have.
                for (int s = 0; s < 4; ++s)
                    m.health(s, 100);
            }
            if (t == begin + 20)
                m.event("round_freeze_end", {});
            // The killer is always the first player of the winning team and the victim the first
            // of the losing one. In round 1 team 3 wins, so Carol (slot 2) kills Alice (slot 0).
            int winner = r % 2 == 0 ? 2 : 3;
            int attacker = winner == 2 ? 0 : 2;
            int victim = winner == 2 ? 2 : 0;
            if (t == begin + 50) {
                // One list serves both events: the death repeats the keys of the hurt event and
                // adds two. Its health of 0 has to agree with the pawn update that follows.
                auto keys = m.who(victim);
                auto by = m.who(attacker, "attacker");
                keys.insert(keys.end(), by.begin(), by.end());
                keys.push_back({"health", std::int64_t {0}});
                keys.push_back({"dmg_health", std::int64_t {120}});
                keys.push_back({"dmg_armor", std::int64_t {5}});
                keys.push_back({"hitgroup", std::int64_t {1}});
                keys.push_back({"weapon", std::string("ak47")});
                m.event("player_hurt", keys);
                keys.push_back({"headshot", true});
                keys.push_back({"penetrated", std::int64_t {1}});
                m.event("player_death", keys);
                m.health(victim, 0);
                // The shooter goes under "userid" here, not under "attacker" as in the two events
                // before.
                auto fire = m.who(attacker);
                fire.push_back({"weapon", std::string("weapon_ak47")});
                m.event("weapon_fire", fire);
            }
            if (t == begin + 100) {
                // The win reason is told twice, in the event and in the game rules, and the two
                // must match. The next round's start sets the one in the rules back to 0.
                m.event("round_end", {{"winner", std::int64_t {winner}}, {"reason", std::int64_t {winner == 2 ? 9 : 8}}});
                scores[winner - 2] += 1;
                m.score(winner, scores[winner - 2]);
                m.rules({{"m_totalRoundsPlayed", std::int64_t {r + 1}},
                    {"m_eRoundWinReason", std::int64_t {winner == 2 ? 9 : 8}}});
            }
            walk(m, 4, t, start);
            m.tick(t);
        }
    }
    return m.finish();
}

// Three pauses apart from each other, each through a different flag (50 to 80, 100 to 130, 150 to
// 170), then two flags at once. Players keep walking and ticks keep counting throughout.
std::vector<std::uint8_t> pauses(Options options)
{
    Match m(std::move(options));
    auto start = four_positions();
    m.setup(four_players(), start);
    m.tick(1);
    for (std::uint32_t t = 2; t <= 260; ++t) {
        if (t == 2)
            round_start(m, t);
        if (t == 10)
            m.event("round_freeze_end", {});
        if (t == 50)
            m.rules({{"m_bTechnicalTimeOut", true}});
        if (t == 80)
            m.rules({{"m_bTechnicalTimeOut", false}});
        if (t == 100)
            m.rules({{"m_bTerroristTimeOutActive", true}});
        if (t == 130)
            m.rules({{"m_bTerroristTimeOutActive", false}});
        if (t == 150)
            m.rules({{"m_bGamePaused", true}});
        if (t == 170)
            m.rules({{"m_bGamePaused", false}});
        // Both flags cover the same 10 ticks, so adding up the time of each flag would give 20 for
        // a pause of 10.
        if (t == 200)
            m.rules({{"m_bTechnicalTimeOut", true}, {"m_bTerroristTimeOutActive", true}});
        if (t == 210)
            m.rules({{"m_bTechnicalTimeOut", false}, {"m_bTerroristTimeOutActive", false}});
        walk(m, 4, t, start);
        m.tick(t);
    }
    return m.finish();
}

std::vector<std::uint8_t> bot_takeover(Options options)
{
    Match m(std::move(options));
    auto start = four_positions();
    auto players = four_players();
    // The bot takes Bob's slot on Alice's team, so she takes over a teammate. It keeps his start
    // position, as that goes by slot.
    players[1] = {"BOT Kim", 0, 2};
    m.setup(players, start);
    m.tick(1);
    for (std::uint32_t t = 2; t <= 150; ++t) {
        if (t == 2)
            round_start(m, t);
        if (t == 10)
            m.event("round_freeze_end", {});
        // Alice dies through her pawn's health alone; no death event is written.
        if (t == 55)
            m.health(0, 0);
        // Only "m_hPawn" moves to the bot's pawn, entity 101. "m_hPlayerPawn" still names Alice's
        // own pawn from setup, so the two handles differ until tick 90.
        if (t == 60)
            m.controller(0, {{"m_bControllingBot", true}, {"m_hPawn", m.pawn_handle(1)}});
        if (t == 90)
            m.controller(0, {{"m_bControllingBot", false}, {"m_hPawn", m.pawn_handle(0)}});
        walk(m, 4, t, start);
        m.tick(t);
    }
    return m.finish();
}

// Nobody walks in this shape, so the start positions hold as the places the grenades are thrown
// from. Each projectile or fire has an index of its own from 400 to 409, and what happens to it
// has to fall between its creation and its removal.
std::vector<std::uint8_t> every_grenade(Options options)
{
    Match m(std::move(options));
    std::vector<Vec3> start {{0, 0, 64}, {300, 0, 64}, {2000, 0, 64}, {2300, 0, 64}};
    m.setup(four_players(), start);
    m.tick(1);
    // Every grenade flies 10 units along x and 5 along y a tick (at 64 ticks a second).
    const Vec3 velocity {640, 320, 0};
    // A projectile as the game creates it: its thrower in three places (the grenade's thrower, the entity's owner and
    // the collision owner), the thrower's team, and where and how fast it left the hand.
    auto throw_grenade = [&](std::uint32_t index, const char* cls, int thrower, Vec3 from, bool thrower_handle = true) {
        // Without `thrower_handle` only "m_hThrower" is 0; the owner and the collision owner still
        // name the pawn.
        auto props = position_props(from);
        auto pawn = m.pawn_handle(thrower);
        props.push_back({"m_hThrower", thrower_handle ? pawn : std::int64_t {0}});
        props.push_back({"m_hOwnerEntity", pawn});
        props.push_back({"m_Collision.m_collisionAttribute.m_nOwnerId", pawn});
        props.push_back({"m_iTeamNum", std::int64_t {thrower < 2 ? 2 : 3}});
        props.push_back({"m_bIsLive", true});
        props.push_back({"m_vInitialPosition", from});
        props.push_back({"m_vInitialVelocity", velocity});
        props.push_back({"m_nBounces", std::int64_t {0}});
        m.writer().create(index, cls, 3, std::move(props));
    };
    // Works out the point from the start and the number of ticks flown, at constant height. Ten
    // ticks from {0, 0, 64} give {100, 50, 64}, which is why the detonation points below are
    // written as they are: changing a start or a flight time means changing them too.
    auto fly = [&](std::uint32_t index, Vec3 from, std::uint32_t ticks_in) {
        Vec3 p {from.x + 10.0f * static_cast<float>(ticks_in), from.y + 5.0f * static_cast<float>(ticks_in), from.z};
        auto props = position_props(p);
        // One bounce half way.
        if (ticks_in == 5)
            props.push_back({"m_nBounces", std::int64_t {1}});
        m.writer().update(index, std::move(props));
        return p;
    };
    // The game names the thrower in a grenade's events, and the projectile shows its explosion effect.
    auto detonate = [&](const char* event, std::uint32_t index, int thrower, Vec3 p, std::uint32_t tick) {
        // The event is followed by an update of the projectile, so this has to run before the
        // projectile is removed.
        auto keys = m.who(thrower);
        keys.push_back({"entityid", std::int64_t {index}});
        keys.push_back({"x", p.x});
        keys.push_back({"y", p.y});
        keys.push_back({"z", p.z});
        m.event(event, keys);
        m.writer().update(index,
            {{"m_nExplodeEffectTickBegin", static_cast<std::int64_t>(tick)}, {"m_vecExplodeEffectOrigin", p},
                {"m_bIsLive", false}});
    };
    // Unlike the other detonations this event carries no entity id and leaves the projectile
    // alone; callers remove it right after.
    auto molotov_detonate = [&](int thrower, Vec3 p) {
        auto keys = m.who(thrower);
        keys.push_back({"x", p.x});
        keys.push_back({"y", p.y});
        keys.push_back({"z", p.z});
        m.event("molotov_detonate", keys);
    };
    // The fire is a new entity, linked to its thrower by the owner handles and to the projectile
    // by no property. Without a lifetime the property is left out altogether rather than written
    // as 0.
    auto fire = [&](std::uint32_t index, int thrower, Vec3 at, const std::vector<Vec3>& flames, std::uint32_t tick,
                    std::optional<float> lifetime) {
        auto props = position_props(at);
        auto pawn = m.pawn_handle(thrower);
        props.push_back({"m_hOwnerEntity", pawn});
        props.push_back({"m_Collision.m_collisionAttribute.m_nOwnerId", pawn});
        props.push_back({"m_iTeamNum", std::int64_t {thrower < 2 ? 2 : 3}});
        props.push_back({"m_fireCount", static_cast<std::int64_t>(flames.size())});
        props.push_back({"m_nFireEffectTickBegin", static_cast<std::int64_t>(tick)});
        if (lifetime)
            props.push_back({"m_nFireLifetime", *lifetime});
        // Flame i fills element i of two arrays, its place and whether it burns, and the count
        // above must equal the number of elements.
        for (std::uint32_t i = 0; i < flames.size(); ++i) {
            props.push_back({"m_firePositions", flames[i], i});
            props.push_back({"m_bFireIsBurning", true, i});
        }
        m.writer().create(index, "CInferno", 2, std::move(props));
        m.event("inferno_startburn", {{"entityid", std::int64_t {index}}, {"x", at.x}, {"y", at.y}, {"z", at.z}});
    };
    // Several grenades are under way at once, so the steps are ordered by grenade and not by tick.
    // A flight starts the tick after the throw because the creation already holds the first point.
    for (std::uint32_t t = 2; t <= 2000; ++t) {
        if (t == 2)
            round_start(m, t);
        if (t == 10)
            m.event("round_freeze_end", {});
        // Smoke by Alice: thrown 20, flies to 30, detonates 30, expires 500.
        if (t == 19)
            m.weapon(0, 45);
        if (t == 20)
            throw_grenade(400, "CSmokeGrenadeProjectile", 0, {0, 0, 64});
        if (t > 20 && t <= 30)
            fly(400, {0, 0, 64}, t - 20);
        if (t == 30) {
            detonate("smokegrenade_detonate", 400, 0, {100, 50, 64}, t);
            m.writer().update(400,
                {{"m_bDidSmokeEffect", true}, {"m_nSmokeEffectTickBegin", std::int64_t {30}},
                    {"m_vSmokeDetonationPos", Vec3 {100, 50, 64}}});
        }
        if (t == 500) {
            auto keys = m.who(0);
            keys.insert(keys.end(), {{"entityid", std::int64_t {400}}, {"x", 100.0f}, {"y", 50.0f}, {"z", 64.0f}});
            m.event("smokegrenade_expired", keys);
        }
        // Removed one tick after the expiry event, so the entity that event names is still there
        // when it is written.
        if (t == 501)
            m.writer().remove(400);
        // Flashbang by Carol: 40 to 50, deleted at 60 without any event.
        if (t == 40)
            throw_grenade(401, "CFlashbangProjectile", 2, {2000, 0, 64});
        if (t > 40 && t <= 50)
            fly(401, {2000, 0, 64}, t - 40);
        if (t == 60)
            m.writer().remove(401);
        // HE by Bob whose grenade names no thrower: found by his grenade in hand next to the first point.
        if (t == 69)
            m.weapon(1, 44);
        // The start is 10 units from Bob at {300, 0, 64} and 310 from Alice at {0, 0, 64}, so the
        // nearest player is clearly Bob.
        if (t == 70)
            throw_grenade(402, "CHEGrenadeProjectile", 1, {310, 0, 64}, false);
        if (t > 70 && t <= 80)
            fly(402, {310, 0, 64}, t - 70);
        if (t == 80)
            detonate("hegrenade_detonate", 402, 1, {410, 50, 64}, t);
        if (t == 81)
            m.writer().remove(402);
        // Molotov by Alice: 100 to 120, fire at 130 with three flames, the fire gone at 400.
        if (t == 100)
            throw_grenade(403, "CMolotovProjectile", 0, {0, 0, 64});
        if (t > 100 && t <= 120)
            fly(403, {0, 0, 64}, t - 100);
        // Twenty ticks of flight end at {200, 100, 64}. The projectile is gone nine ticks before
        // its fire appears at 130, so only the owner and the place connect the two.
        if (t == 121) {
            molotov_detonate(0, {200, 100, 64});
            m.writer().remove(403);
        }
        if (t == 130)
            fire(404, 0, {205, 100, 64}, {{200, 100, 64}, {201, 100, 64}, {202, 100, 64}}, t, 7.0f);
        if (t == 400) {
            m.event("inferno_expire", {{"entityid", std::int64_t {404}}, {"x", 205.0f}, {"y", 100.0f}, {"z", 64.0f}});
            m.writer().remove(404);
        }
        // Has to stay below the throw of tick 100, which creates entity 403 in the same pass.
        if (t == 100)
            m.writer().update(403, {{"m_bIsIncGrenade", false}});
        // Incendiary: the fire grenade of a CT (Dave), its fire never expires.
        if (t == 150) {
            throw_grenade(405, "CMolotovProjectile", 3, {2300, 0, 64});
            m.writer().update(405, {{"m_bIsIncGrenade", true}});
        }
        if (t > 150 && t <= 160)
            fly(405, {2300, 0, 64}, t - 150);
        if (t == 161) {
            molotov_detonate(3, {2400, 50, 64});
            m.writer().remove(405);
        }
        // A single flame at the point where the flight ended, with no lifetime given; entity 406
        // stays to the end of the demo.
        if (t == 170)
            fire(406, 3, {2400, 50, 64}, {{2400, 50, 64}}, t, std::nullopt);
        // A molotov that Carol (a CT) picked up: 250 to 260, fire at 262, gone at 300.
        if (t == 250) {
            // Same class and same team as Dave's incendiary, so the flag set on the next line is
            // what tells the two apart.
            throw_grenade(408, "CMolotovProjectile", 2, {2000, 300, 64});
            m.writer().update(408, {{"m_bIsIncGrenade", false}});
        }
        if (t > 250 && t <= 260)
            fly(408, {2000, 300, 64}, t - 250);
        if (t == 261) {
            molotov_detonate(2, {2100, 350, 64});
            m.writer().remove(408);
        }
        // The fire's own position is the middle of its two flames, at x 2100 and 2110.
        if (t == 262)
            fire(409, 2, {2105, 350, 64}, {{2100, 350, 64}, {2110, 350, 64}}, t, 7.0f);
        if (t == 300) {
            m.event("inferno_expire", {{"entityid", std::int64_t {409}}, {"x", 2105.0f}, {"y", 350.0f}, {"z", 64.0f}});
            m.writer().remove(409);
        }
        // Decoy by Dave: 200 to 210, started 220, never ends in the demo.
        if (t == 200)
            throw_grenade(407, "CDecoyProjectile", 3, {2300, 0, 64});
        if (t > 200 && t <= 210)
            fly(407, {2300, 0, 64}, t - 200);
        if (t == 220) {
            // The decoy lands at the same point as Dave's fire, which still exists, so two
            // entities share that place from here on.
            detonate("decoy_started", 407, 3, {2400, 50, 64}, t);
            m.writer().update(407, {{"m_nDecoyShotTick", std::int64_t {220}}});
        }
        // The last change falls at tick 501; the ticks from there to 2000 only let time pass.
        m.tick(t);
    }
    return m.finish();
}

// The bomb is two entities in turn: 303 while it is carried or lies on the ground, 304 once
// planted. It passes from Alice to the ground, then to Bob, who plants it, and Carol defuses it.
std::vector<std::uint8_t> bomb_defused(Options options)
{
    Match m(std::move(options));
    auto start = four_positions();
    m.setup(four_players(), start);
    auto bomb = position_props(start[0]);
    bomb.push_back({"m_hOwnerEntity", m.pawn_handle(0)});
    bomb.push_back({"m_AttributeManager.m_Item.m_iItemDefinitionIndex", std::int64_t {49}});
    m.writer().create(303, "CC4", 5, bomb);
    m.tick(1);
    for (std::uint32_t t = 2; t <= 260; ++t) {
        if (t == 2)
            round_start(m, t);
        if (t == 10)
            m.event("round_freeze_end", {});
        if (t == 20)
            m.event("bomb_dropped", m.who(0));
        // The entity follows one tick after the drop event: it gets its place on the ground and an
        // owner of 0, for no holder.
        if (t == 21) {
            auto props = position_props({500, 500, 0});
            props.push_back({"m_hOwnerEntity", std::int64_t {0}});
            m.writer().update(303, props);
        }
        if (t == 40) {
            m.event("bomb_pickup", m.who(1));
            m.writer().update(303, {{"m_hOwnerEntity", m.pawn_handle(1)}});
        }
        if (t == 60)
            m.event("bomb_beginplant", m.who(1));
        if (t == 100) {
            // The carried bomb goes and the planted one comes within the same tick, so no tick
            // shows both or neither. Bob has walked to {-100, 250, 64} by then, close to the
            // planted position.
            m.writer().remove(303);
            auto props = position_props({-80, 240, 60});
            props.push_back({"m_flTimerLength", 35.0f});
            m.writer().create(304, "CPlantedC4", 9, props);
            m.event("bomb_planted", m.who(1));
        }
        if (t == 150)
            m.event("bomb_begindefuse", m.who(2));
        // The defuse, the round's end, the score and the rules all change within one tick, with
        // reason 7 in both the event and the rules.
        if (t == 200) {
            m.event("bomb_defused", m.who(2));
            m.event("round_end", {{"winner", std::int64_t {3}}, {"reason", std::int64_t {7}}});
            m.score(3, 1);
            m.rules({{"m_eRoundWinReason", std::int64_t {7}}, {"m_totalRoundsPlayed", std::int64_t {1}}});
            m.writer().update(304, {{"m_bBombDefused", true}});
        }
        walk(m, 4, t, start);
        m.tick(t);
    }
    return m.finish();
}

// Seven ticks written out without a loop, where each tick call closes the changes above it. Moving
// a line across such a call moves it to another tick.
std::vector<std::uint8_t> tiny_match(Options options)
{
    Match m(std::move(options));
    std::vector<Vec3> start {{0, 0, 64}, {300, 0, 64}};
    m.setup({{"Alice", 76561198000000001ull, 2}, {"BOT Kim", 0, 3}}, start);
    m.tick(1);
    round_start(m, 2);
    m.tick(2);
    m.event("round_freeze_end", {});
    m.weapon(0, 45);
    m.tick(3);
    auto props = position_props({0, 0, 64});
    props.push_back({"m_hThrower", m.pawn_handle(0)});
    props.push_back({"m_hOwnerEntity", m.pawn_handle(0)});
    props.push_back({"m_Collision.m_collisionAttribute.m_nOwnerId", m.pawn_handle(0)});
    props.push_back({"m_iTeamNum", std::int64_t {2}});
    m.writer().create(400, "CSmokeGrenadeProjectile", 3, std::move(props));
    m.tick(4);
    m.writer().update(400, position_props({20, 10, 64}));
    auto smoke = m.who(0);
    smoke.insert(smoke.end(), {{"entityid", std::int64_t {400}}, {"x", 20.0f}, {"y", 10.0f}, {"z", 64.0f}});
    m.event("smokegrenade_detonate", smoke);
    m.tick(5);
    m.kill(1, 0);
    m.tick(6);
    // No bomb entity exists in this shape, so the event is the only trace of the plant.
    m.event("bomb_planted", m.who(0));
    m.event("round_end", {{"winner", std::int64_t {2}}});
    m.score(2, 1);
    m.tick(7);
    return m.finish();
}

// The size sets the number of ticks: 1 MiB is 1048576 / 430 + 1 = 2439 ticks. Dividing by less
// than the estimated cost of a tick leans towards a file larger than asked for. With 0 there is
// one tick, the loop is skipped, and the result still holds the setup.
std::vector<std::uint8_t> long_match(std::size_t megabytes, Options options)
{
    Match m(std::move(options));
    std::vector<PlayerSpec> players;
    std::vector<Vec3> start;
    for (int s = 0; s < 10; ++s) {
        players.push_back({"Player " + std::to_string(s), 76561198000000100ull + static_cast<std::uint64_t>(s), s < 5 ? 2 : 3});
        start.push_back({static_cast<float>(s * 100), static_cast<float>(s * -50), 64});
    }
    m.setup(players, start);
    m.tick(1);
    // Bytes so far are not visible from here; a tick of ten moving players costs about 450 bytes.
    auto ticks = static_cast<std::uint32_t>(megabytes * 1024 * 1024 / 430) + 1;
    int round = 0;
    for (std::uint32_t t = 2; t <= ticks; ++t) {
        // A round takes 2000 ticks: start at 2, live at 100, end at 1500. The start is at 2
        // because the loop begins there. The last round may be cut short: with 2439 ticks the
        // second starts at 2002 and never ends.
        auto in_round = t % 2000;
        if (in_round == 2) {
            round_start(m, t);
            for (int s = 0; s < 10; ++s)
                m.health(s, 100);
        }
        if (in_round == 100)
            m.event("round_freeze_end", {});
        if (in_round == 1500) {
            // `round` counts the finished rounds, so it is read for the winner before it goes up
            // and for the rules after.
            int winner = round % 2 == 0 ? 2 : 3;
            m.event("round_end", {{"winner", std::int64_t {winner}}});
            ++round;
            m.rules({{"m_totalRoundsPlayed", std::int64_t {round}}});
        }
        for (int s = 0; s < 10; ++s) {
            auto p = start[static_cast<std::size_t>(s)];
            // Each player circles the start position at a radius of 300, one lap in about 628
            // ticks, and a slot's phase is one radian ahead of the slot before. The steady
            // movement of all ten is what keeps the size of a tick near the estimate.
            auto phase = static_cast<float>(t) * 0.01f + static_cast<float>(s);
            p.x += 300.0f * std::sin(phase);
            p.y += 300.0f * std::cos(phase);
            m.move(s, p, std::fmod(static_cast<float>(t) * 1.5f, 360.0f) - 180.0f, 5.0f * std::sin(phase));
        }
        // One shot every 64 ticks, passed around the slots: tick 64 is slot 1, tick 576 slot 9,
        // tick 640 slot 0.
        if (t % 64 == 0) {
            auto fire = m.who(static_cast<int>(t / 64 % 10));
            fire.push_back({"weapon", std::string("weapon_ak47")});
            m.event("weapon_fire", fire);
        }
        m.tick(t);
    }
    return m.finish();
}

// Builds the shape with its default arguments. The empty result for an unknown name is what makes
// main print the usage and return 2. "long" is missing here because it needs a size, which main
// reads itself.
std::vector<std::uint8_t> shape(std::string_view name)
{
    if (name == "warmup")
        return warmup_only();
    if (name == "match")
        return full_match();
    if (name == "pauses")
        return pauses();
    if (name == "takeover")
        return bot_takeover();
    if (name == "grenades")
        return every_grenade();
    if (name == "bomb")
        return bomb_defused();
    if (name == "tiny")
        return tiny_match();
    if (name == "tables")
        return many_string_tables();
    if (name == "values")
        return large_table_values();
    if (name == "classes")
        return many_class_lists();
    if (name == "entities")
        return vector_entities();
    return {};
}

} // namespace demo_writer
