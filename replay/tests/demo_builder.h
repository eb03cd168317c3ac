#pragma once
// Read demos built in code, for the conversion's tests and benchmarks: a whole match of a given length (players
// sampled every tick, rounds, kills, shots, grenades with flights, blinds, bomb events), and small pieces to build a
// demo by hand.
#include "replay/demo/demo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace demo_builder {

struct MatchShape {
    double minutes = 45;
    float tick_rate = 64;
    int players = 10;
    int rounds = 24;
    int grenades = 300;
};

// The tick rate's seconds as ticks.
inline std::uint32_t seconds(const MatchShape& shape, double s)
{
    return static_cast<std::uint32_t>(s * shape.tick_rate);
}

inline cs2_demo::PlayerSample sample(std::uint32_t tick, float x, float y, std::uint8_t team, bool alive = true)
{
    cs2_demo::PlayerSample s;
    s.tick = tick;
    s.position = { x, y, 64 };
    s.health = alive ? 100 : 0;
    s.team = team;
    s.alive = alive;
    s.weapon = alive ? 1 : 0;
    return s;
}

// The samples with `change` made to each: the container hands out values, so a test changes samples by building
// them again.
template <typename Change> cs2_demo::PlayerSamples changed(const cs2_demo::PlayerSamples& samples, Change change)
{
    cs2_demo::PlayerSamples out;
    out.reserve(samples.size());
    for (auto s : samples) {
        change(s);
        out.push_back(s);
    }
    return out;
}

// A match of `shape`: the first half of the players begin on CT, the rest on T, and the teams change sides after
// half the rounds. In every round the side that wins kills the other side's first player; the losers' first player
// dies with grenades in hand.
inline cs2_demo::Demo full_match(const MatchShape& shape = {})
{
    cs2_demo::Demo demo;
    demo.map = "de_dust2";
    demo.server = "Valve CS2 EU West Server (srcds1234)";
    demo.tick_rate = shape.tick_rate;
    demo.weapons = { "", "weapon_ak47", "weapon_m4a1", "weapon_knife", "weapon_smokegrenade" };
    demo.first_tick = 1;
    demo.last_tick = seconds(shape, shape.minutes * 60);
    demo.match_start_tick = 1;
    const std::uint32_t round_ticks = demo.last_tick / static_cast<std::uint32_t>(shape.rounds);
    const int half = shape.rounds / 2;

    for (int r = 0; r < shape.rounds; ++r) {
        cs2_demo::DemoRound round;
        round.number = static_cast<std::uint32_t>(r + 1);
        round.start_tick = 1 + static_cast<std::uint32_t>(r) * round_ticks;
        round.freeze_end_tick = round.start_tick + seconds(shape, 15);
        round.end_tick = round.start_tick + round_ticks - seconds(shape, 8);
        round.official_end_tick = r + 1 == shape.rounds ? demo.last_tick : round.start_tick + round_ticks;
        round.round_time = 115;
        round.end_reason = r % 3 == 0 ? cs2_demo::RoundEndReason::bomb_exploded : cs2_demo::RoundEndReason::elimination;
        round.winner_decided = true;
        round.winner = r % 2 == 0 ? 3 : 2;
        demo.rounds.push_back(round);
    }

    const int per_team = shape.players / 2;
    for (int p = 0; p < shape.players; ++p) {
        cs2_demo::DemoPlayer player;
        player.name = "player" + std::to_string(p);
        player.steam_id = 76561198000000000ull + static_cast<std::uint64_t>(p);
        const std::uint8_t first_team = p < per_team ? 3 : 2;
        player.side = first_team;
        player.samples.reserve(demo.last_tick);
        for (std::uint32_t tick = 1; tick <= demo.last_tick; ++tick) {
            const int r = std::min<int>(static_cast<int>((tick - 1) / round_ticks), shape.rounds - 1);
            const auto& round = demo.rounds[static_cast<std::size_t>(r)];
            const std::uint8_t team = r < half ? first_team : static_cast<std::uint8_t>(5 - first_team);
            // The first player of the losing side dies 20 seconds after the round goes live.
            const bool loser = (round.winner == 3) != (team == 3);
            const bool dead = (loser && (p % per_team) == 0 && tick > round.freeze_end_tick + seconds(shape, 20));
            const float t = static_cast<float>(tick) / shape.tick_rate;
            auto s = sample(tick, 100.0f * std::sin(t / 7 + p) - 500 * p, 100.0f * std::cos(t / 5 + p), team, !dead);
            s.yaw = std::fmod(t * 10 + p * 36, 360.0f) - 180;
            s.duck_amount = (tick / 64) % 5 == 0 ? 1.0f : 0.0f;
            s.walking = (tick / 64) % 7 == 0;
            player.samples.push_back(s);
        }
        for (int r = 0; r < shape.rounds; ++r) {
            const auto& round = demo.rounds[static_cast<std::size_t>(r)];
            cs2_demo::PlayerState state;
            state.tick = round.start_tick;
            state.money = 800 + 1000u * static_cast<std::uint32_t>(r % 10);
            state.equipment_value = r % 4 == 0 ? 800 : 4500;
            state.armor = 100;
            state.grenades = { 1, 1, 0, 0, 0 };
            player.states.push_back(state);
            state.tick = round.freeze_end_tick + seconds(shape, 1);
            state.money -= 300;
            state.spotted = true;
            player.states.push_back(state);
            for (std::uint32_t shot = 0; shot < 40; ++shot)
                player.weapon_fires.push_back({ round.freeze_end_tick + seconds(shape, 2) + shot * 32,
                    static_cast<std::uint16_t>(shot % 5) });
        }
        demo.players.push_back(std::move(player));
    }

    for (int r = 0; r < shape.rounds; ++r) {
        const auto& round = demo.rounds[static_cast<std::size_t>(r)];
        const bool ct_won = round.winner == 3;
        const bool first_half = r < half;
        // Who is on CT this round: the first half of the players before the change of sides.
        const std::uint32_t ct_first = first_half ? 0 : static_cast<std::uint32_t>(per_team);
        const std::uint32_t t_first = first_half ? static_cast<std::uint32_t>(per_team) : 0;
        cs2_demo::DemoKill kill;
        kill.victim = ct_won ? t_first : ct_first;
        kill.attacker = ct_won ? ct_first + 1 : t_first + 1;
        kill.assister = ct_won ? ct_first + 2 : t_first + 2;
        kill.weapon = "weapon_ak47";
        kill.tick = round.freeze_end_tick + seconds(shape, 20) + 1;
        kill.headshot = r % 2 == 0;
        demo.kills.push_back(kill);
        demo.hurts.push_back({ kill.victim, kill.attacker, "ak47", kill.tick, 100, 0, 1 });
        demo.blinds.push_back({ ct_first + 3, t_first + 3, round.freeze_end_tick + seconds(shape, 10), 2.125f });
        demo.bomb_events.push_back({ t_first, round.freeze_end_tick + seconds(shape, 30), { 10, 20, 30 },
            cs2_demo::BombEventKind::dropped });
        demo.bomb_events.push_back({ t_first + 1, round.freeze_end_tick + seconds(shape, 31), { 10, 20, 30 },
            cs2_demo::BombEventKind::picked_up });
        demo.team_names.push_back({ round.start_tick, first_half ? "Team B" : "Team A", first_half ? "Team A" : "Team B" });
    }

    // Grenades spread over the rounds' live time, each flying 2.5 seconds with a point every tick.
    for (int g = 0; g < shape.grenades; ++g) {
        const auto& round = demo.rounds[static_cast<std::size_t>(g % shape.rounds)];
        cs2_demo::DemoGrenade grenade;
        grenade.kind = static_cast<cs2_demo::GrenadeKind>(g % 6);
        grenade.thrower = static_cast<std::uint32_t>(g % shape.players);
        grenade.throw_tick = round.freeze_end_tick + seconds(shape, 1) + static_cast<std::uint32_t>(g / shape.rounds) * 64;
        const std::uint32_t flight = seconds(shape, 2.5);
        for (std::uint32_t i = 0; i < flight; ++i) {
            const float t = static_cast<float>(i) / shape.tick_rate;
            grenade.trajectory.push_back({ grenade.throw_tick + i, { 300 * t, 200 * t, 64 + 400 * t - 400 * t * t } });
        }
        const auto& last = grenade.trajectory.back();
        grenade.detonation = cs2_demo::Detonation { last.tick, last.position };
        if (grenade.kind == cs2_demo::GrenadeKind::smoke)
            grenade.end_tick = last.tick + seconds(shape, 22);
        if (grenade.kind == cs2_demo::GrenadeKind::molotov || grenade.kind == cs2_demo::GrenadeKind::incendiary) {
            grenade.end_tick = last.tick + seconds(shape, 7);
            grenade.fire_positions = { { 1, 2, 3 }, { 4, 5, 6 } };
        }
        demo.grenades.push_back(std::move(grenade));
    }
    std::stable_sort(demo.grenades.begin(), demo.grenades.end(),
        [](const cs2_demo::DemoGrenade& a, const cs2_demo::DemoGrenade& b) { return a.throw_tick < b.throw_tick; });
    return demo;
}

} // namespace demo_builder
