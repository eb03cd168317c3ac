// The synthetic demos read by an independent parser (an npm package installed by scripts/setup into tests/oracle):
// the same players at the same positions, looking the same way, and the same kills, damage, shots and bomb events.
// A writer and a reader made together could share a mistake; this parser could not.
#include "cs2-demo/read.h"

#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct OracleSample {
    std::uint32_t tick = 0;
    float x = 0, y = 0, z = 0, yaw = 0, pitch = 0;
    int health = 0, team = 0;
    std::string steam_id, name;
};

struct OracleEvent {
    std::string name;
    std::uint32_t tick = 0;
    std::string user, attacker, weapon;
};

struct OracleRead {
    std::vector<OracleSample> samples;
    std::vector<OracleEvent> events;
};

bool oracle_installed()
{
    return fs::exists(fs::path(CS2_DEMO_ORACLE_DIR) / "node_modules" / "@laihoe" / "demoparser2");
}

OracleRead run_oracle(const std::vector<std::uint8_t>& demo)
{
    auto file = fs::temp_directory_path() / ("cs2_demo_oracle_" + std::to_string(::getpid()) + ".dem");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
    }
    auto command = "cd '" + std::string(CS2_DEMO_ORACLE_DIR) + "' && node read_demo.mjs '" + file.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[65536];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    pipe.reset();
    fs::remove(file);

    OracleRead oracle;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "sample") {
            OracleSample s;
            in >> s.tick >> s.x >> s.y >> s.z >> s.yaw >> s.pitch >> s.health >> s.team >> s.steam_id;
            std::getline(in >> std::ws, s.name);
            oracle.samples.push_back(s);
        } else if (kind == "event") {
            OracleEvent e;
            in >> e.name >> e.tick >> e.user >> e.attacker >> e.weapon;
            oracle.events.push_back(e);
        }
    }
    return oracle;
}

std::string steam_of(const cs2_demo::Demo& demo, cs2_demo::PlayerRef ref)
{
    if (!ref)
        return "-";
    return std::to_string(demo.players[*ref].steam_id);
}

float turn(float degrees)
{
    auto d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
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
    auto read = cs2_demo::read_bytes(bytes);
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
        const cs2_demo::PlayerSample* ours = nullptr;
        for (const auto& s : player->second->samples)
            if (s.tick == o.tick)
                ours = &s;
        ASSERT_NE(ours, nullptr);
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
