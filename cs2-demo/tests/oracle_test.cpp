// The synthetic demos read by an independent parser (an npm package installed by scripts/setup into tests/oracle):
// the same players at the same positions, looking the same way, the same kills, damage, shots and bomb events, and the
// same grenades from throw to detonation.
// A writer and a reader made together could share a mistake; this parser could not.
#include "cs2-demo/read.h"
#include "cs2-demo/tests/oracle_output.h"

#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using cs2_demo::testing::oracle_installed;
using cs2_demo::testing::OracleBlast;
using cs2_demo::testing::OracleGrenadeRow;
using cs2_demo::testing::OracleRead;
using cs2_demo::testing::steam_of;

// The parser reads files: the demo is written to a temporary one first.
OracleRead run_oracle(const std::vector<std::uint8_t>& demo)
{
    auto file = fs::temp_directory_path() / ("cs2_demo_oracle_" + std::to_string(::getpid()) + ".dem");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
    }
    auto oracle = cs2_demo::testing::run_oracle(file);
    fs::remove(file);
    return oracle;
}

float turn(float degrees)
{
    auto d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// The game's class of each grenade kind's projectile; the incendiary is a molotov projectile with its flag set.
std::optional<cs2_demo::GrenadeKind> kind_of(const OracleGrenadeRow& row)
{
    using cs2_demo::GrenadeKind;
    if (row.class_name == "CSmokeGrenadeProjectile")
        return GrenadeKind::smoke;
    if (row.class_name == "CFlashbangProjectile")
        return GrenadeKind::flashbang;
    if (row.class_name == "CHEGrenadeProjectile")
        return GrenadeKind::he;
    if (row.class_name == "CMolotovProjectile")
        return row.incendiary == "true" ? GrenadeKind::incendiary : GrenadeKind::molotov;
    if (row.class_name == "CDecoyProjectile")
        return GrenadeKind::decoy;
    return std::nullopt;
}

bool is_fire(cs2_demo::GrenadeKind kind)
{
    return kind == cs2_demo::GrenadeKind::molotov || kind == cs2_demo::GrenadeKind::incendiary;
}

bool is_detonation(const std::string& event)
{
    return event == "flashbang_detonate" || event == "hegrenade_detonate" || event == "smokegrenade_detonate"
        || event == "decoy_started";
}

void expect_near(cs2_demo::Vec3 ours, float x, float y, float z)
{
    EXPECT_NEAR(ours.x, x, 0.01);
    EXPECT_NEAR(ours.y, y, 0.01);
    EXPECT_NEAR(ours.z, z, 0.01);
}

// The same projectiles (kind, thrower, throw tick, every place along the path), detonating at the same tick and
// place as their events say, and smokes and fires ending with their expiry events. The independent parser reports
// a projectile only while its thrower is known, and leaves out grenades of bots; every grenade of the shapes has a
// human thrower.
void expect_same_grenades(const cs2_demo::Demo& demo, const OracleRead& oracle)
{
    // Its rows, one projectile per entity (the shapes reuse no projectile index), in tick order.
    std::map<std::uint32_t, std::vector<const OracleGrenadeRow*>> projectiles;
    for (const auto& row : oracle.grenades)
        projectiles[row.entity].push_back(&row);
    ASSERT_EQ(projectiles.size(), demo.grenades.size());

    std::map<std::uint32_t, const cs2_demo::DemoGrenade*> by_entity;
    for (auto& [entity, rows] : projectiles) {
        std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->tick < b->tick; });
        const auto& first = *rows.front();
        SCOPED_TRACE(first.class_name + " " + std::to_string(entity) + " thrown at " + std::to_string(first.tick));
        // Ours is the grenade thrown at the same tick from the same place.
        const cs2_demo::DemoGrenade* ours = nullptr;
        for (const auto& g : demo.grenades)
            if (g.throw_tick == first.tick && !g.trajectory.empty()
                && std::abs(g.trajectory.front().position.x - first.x) < 0.01
                && std::abs(g.trajectory.front().position.y - first.y) < 0.01)
                ours = &g;
        ASSERT_NE(ours, nullptr);
        by_entity[entity] = ours;
        auto kind = kind_of(first);
        ASSERT_TRUE(kind.has_value());
        EXPECT_EQ(static_cast<int>(ours->kind), static_cast<int>(*kind));
        EXPECT_EQ(steam_of(demo, ours->thrower), first.thrower);

        // Its rows repeat a place until the projectile moves: the first row of each new place is a point of ours.
        std::vector<const OracleGrenadeRow*> path;
        for (const auto* row : rows)
            if (path.empty() || row->x != path.back()->x || row->y != path.back()->y || row->z != path.back()->z)
                path.push_back(row);
        ASSERT_EQ(ours->trajectory.size(), path.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            SCOPED_TRACE("point " + std::to_string(i));
            EXPECT_EQ(ours->trajectory[i].tick, path[i]->tick);
            expect_near(ours->trajectory[i].position, path[i]->x, path[i]->y, path[i]->z);
        }

        // A projectile that goes without a detonation event detonates where it was last.
        bool announced = std::any_of(oracle.blasts.begin(), oracle.blasts.end(),
            [&](const OracleBlast& b) { return b.entity == std::to_string(entity) && is_detonation(b.name); });
        if (!announced && !is_fire(ours->kind)) {
            ASSERT_TRUE(ours->detonation.has_value());
            EXPECT_EQ(ours->detonation->tick, path.back()->tick);
            expect_near(ours->detonation->position, path.back()->x, path.back()->y, path.back()->z);
        }
    }

    // Detonations and fire starts, each naming the thrower; expiries end the effect.
    std::map<std::string, const cs2_demo::DemoGrenade*> fires; // fire entity -> the grenade that started it
    for (const auto& b : oracle.blasts) {
        SCOPED_TRACE(b.name + " at " + std::to_string(b.tick));
        const cs2_demo::DemoGrenade* ours = nullptr;
        if (b.name == "inferno_startburn") {
            for (const auto& g : demo.grenades)
                if (is_fire(g.kind) && g.detonation && g.detonation->tick == b.tick)
                    ours = &g;
            ASSERT_NE(ours, nullptr);
            fires[b.entity] = ours;
        } else if (b.name == "inferno_expire") {
            ASSERT_TRUE(fires.count(b.entity));
            EXPECT_EQ(fires[b.entity]->end_tick, b.tick);
            continue;
        } else {
            auto found = by_entity.find(static_cast<std::uint32_t>(std::stoul(b.entity)));
            ASSERT_NE(found, by_entity.end());
            ours = found->second;
            if (b.name == "smokegrenade_expired" || b.name == "decoy_detonate") {
                EXPECT_EQ(ours->end_tick, b.tick);
                continue;
            }
        }
        ASSERT_TRUE(ours->detonation.has_value());
        EXPECT_EQ(ours->detonation->tick, b.tick);
        expect_near(ours->detonation->position, b.x, b.y, b.z);
        EXPECT_EQ(steam_of(demo, ours->thrower), b.user);
    }
    std::size_t fire_grenades = 0;
    for (const auto& g : demo.grenades)
        fire_grenades += is_fire(g.kind) && g.detonation ? 1 : 0;
    EXPECT_EQ(fires.size(), fire_grenades);
}

struct Shape {
    const char* name;
    std::vector<std::uint8_t> (*write)();
};

class IndependentParser : public testing::TestWithParam<Shape> {};

TEST_P(IndependentParser, ReadsTheSame)
{
    if (!oracle_installed())
        GTEST_SKIP() << "the independent parser is not installed: run scripts/setup";
    auto bytes = GetParam().write();
    auto read = cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
    ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
    const auto& demo = *read;
    auto oracle = run_oracle(bytes);
    ASSERT_FALSE(oracle.samples.empty()) << "the independent parser read no player";

    // Every player position it reports at a tick is ours at that tick.
    std::map<std::string, const cs2_demo::DemoPlayer*> by_steam;
    for (const auto& p : demo.players)
        by_steam[std::to_string(p.steam_id)] = &p;
    std::size_t compared = 0;
    for (const auto& o : oracle.samples) {
        SCOPED_TRACE(o.name + " at tick " + std::to_string(o.tick));
        auto player = by_steam.find(o.steam_id);
        ASSERT_NE(player, by_steam.end());
        EXPECT_EQ(player->second->name, o.name);
        std::optional<cs2_demo::PlayerSample> ours;
        for (const auto& s : player->second->samples)
            if (s.tick == o.tick)
                ours = s;
        ASSERT_TRUE(ours);
        EXPECT_NEAR(ours->position.x, o.x, 0.01);
        EXPECT_NEAR(ours->position.y, o.y, 0.01);
        EXPECT_NEAR(ours->position.z, o.z, 0.01);
        EXPECT_NEAR(turn(ours->yaw), turn(o.yaw), 0.01);
        EXPECT_NEAR(ours->pitch, o.pitch, 0.01);
        EXPECT_EQ(ours->health, o.health);
        EXPECT_EQ(ours->team, o.team);
        ++compared;
    }
    EXPECT_GT(compared, 0u);

    // The same events at the same ticks, naming the same players.
    std::multiset<std::string> theirs, ours;
    auto key = [](const std::string& name, std::uint32_t tick, const std::string& a, const std::string& b) {
        return name + " " + std::to_string(tick) + " " + a + " " + b;
    };
    for (const auto& e : oracle.events) {
        if (e.name == "player_death" || e.name == "player_hurt")
            theirs.insert(key(e.name, e.tick, e.user, e.attacker));
        else if (e.name == "weapon_fire" || e.name.starts_with("bomb_"))
            theirs.insert(key(e.name, e.tick, e.user, "-"));
        else if (e.name == "round_end")
            theirs.insert(key(e.name, e.tick, "-", "-"));
    }
    for (const auto& k : demo.kills)
        ours.insert(key("player_death", k.tick, steam_of(demo, k.victim), steam_of(demo, k.attacker)));
    for (const auto& h : demo.hurts)
        ours.insert(key("player_hurt", h.tick, steam_of(demo, h.victim), steam_of(demo, h.attacker)));
    for (std::uint32_t p = 0; p < demo.players.size(); ++p)
        for (const auto& shot : demo.players[p].weapon_fires)
            ours.insert(key("weapon_fire", shot.tick, steam_of(demo, p), "-"));
    const char* bomb_names[] = {"bomb_pickup", "bomb_dropped", "", "bomb_planted", "", "bomb_defused", ""};
    for (const auto& b : demo.bomb_events) {
        auto name = bomb_names[static_cast<int>(b.kind)];
        if (*name)
            ours.insert(key(name, b.tick, steam_of(demo, b.player), "-"));
    }
    for (const auto& r : demo.rounds)
        if (r.winner_decided)
            ours.insert(key("round_end", r.end_tick, "-", "-"));
    EXPECT_EQ(ours, theirs);

    expect_same_grenades(demo, oracle);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IndependentParser,
    testing::Values(Shape {"WarmupOnly", [] { return demo_writer::warmup_only(); }},
        Shape {"FullMatch", [] { return demo_writer::full_match(3); }},
        Shape {"Pauses", [] { return demo_writer::pauses(); }},
        Shape {"BotTakeover", [] { return demo_writer::bot_takeover(); }},
        Shape {"EveryGrenade", [] { return demo_writer::every_grenade(); }},
        Shape {"BombDefused", [] { return demo_writer::bomb_defused(); }}),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

} // namespace
