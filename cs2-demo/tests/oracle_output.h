#pragma once
// Runs the independent parser of the tests (an npm package installed by scripts/setup into tests/oracle) on a demo
// file and reads what it prints: the players' samples, the game events, the projectiles' rows and the grenades'
// blasts, or the refusal it gives for a demo it cannot read.
#include "cs2-demo/read.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace cs2_demo::testing {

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

// One row of a projectile: where it was at a tick, as the class the game created it with.
struct OracleGrenadeRow {
    std::uint32_t entity = 0, tick = 0;
    float x = 0, y = 0, z = 0;
    std::string class_name, thrower, incendiary;
};

// A grenade's detonation, fire start or expiry event with its place.
struct OracleBlast {
    std::string name;
    std::uint32_t tick = 0;
    std::string entity;
    float x = 0, y = 0, z = 0;
    std::string user;
};

struct OracleRead {
    bool read = false; // the parser ended well: it did not refuse the demo
    std::string refusal; // the parser's error line, without its "Error: "
    std::vector<OracleSample> samples;
    std::vector<OracleEvent> events;
    std::vector<OracleGrenadeRow> grenades;
    std::vector<OracleBlast> blasts;
};

inline bool oracle_installed()
{
    return std::filesystem::exists(std::filesystem::path(CS2_DEMO_ORACLE_DIR) / "node_modules" / "@laihoe" /
                                   "demoparser2");
}

inline OracleRead run_oracle(const std::filesystem::path& demo)
{
    namespace fs = std::filesystem;
    OracleRead oracle;
    auto errors = fs::temp_directory_path() / ("cs2_demo_oracle_" + std::to_string(::getpid()) + ".err");
    auto command = "cd '" + std::string(CS2_DEMO_ORACLE_DIR) + "' && node read_demo.mjs '" + demo.string() + "' 2>'" +
                   errors.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[65536];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    int status = pipe ? ::pclose(pipe.release()) : -1;
    oracle.read = status == 0;
    {
        std::ifstream in(errors);
        std::string line;
        while (std::getline(in, line))
            if (line.starts_with("Error: "))
                oracle.refusal = line.substr(7);
    }
    fs::remove(errors);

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
        } else if (kind == "grenade") {
            OracleGrenadeRow g;
            in >> g.entity >> g.tick >> g.x >> g.y >> g.z >> g.class_name >> g.thrower >> g.incendiary;
            oracle.grenades.push_back(g);
        } else if (kind == "blast") {
            OracleBlast b;
            in >> b.name >> b.tick >> b.entity >> b.x >> b.y >> b.z >> b.user;
            oracle.blasts.push_back(b);
        }
    }
    return oracle;
}

// A player's steam id as the parser prints it: "-" for no player.
inline std::string steam_of(const Demo& demo, PlayerRef ref)
{
    return ref ? std::to_string(demo.players[*ref].steam_id) : "-";
}

} // namespace cs2_demo::testing
