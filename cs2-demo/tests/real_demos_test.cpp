// Demos recorded by the game itself (kept beside the project in shared/real-demos, never in its tree): each reads;
// where the independent parser of the tests reads one too, the map, the players and every row it samples agree, and
// so do the kills and round ends; and the demo becomes a match file that opens again.
#include "cs2-demo/read.h"
#include "cs2-demo/tests/oracle_output.h"

#include "replay/convert/convert.h"
#include "replay/store/match_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using cs2_demo::testing::oracle_installed;
using cs2_demo::testing::run_oracle;
using cs2_demo::testing::steam_of;

std::vector<fs::path> real_demos()
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(CS2_DEMO_REAL_DEMOS_DIR, error))
        if (entry.path().extension() == ".dem")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

double turn(double degrees)
{
    auto d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// What each of the four demos of the shared folder holds, as the game recorded it; other demos put there are read
// and compared without it.
struct Known {
    const char* map;
    std::size_t rounds;
    std::size_t kills;
};
const std::map<std::string, Known> known = {
    {"14011.dem", {"cs_italy", 0, 0}}, // a deathmatch-mode demo live from its first tick
    {"14065.dem", {"de_nuke", 1, 0}}, // the freeze time of the first round, and the round's first ticks
    {"14132.dem", {"de_ancient", 0, 0}}, // only the freeze time of the first round
    {"14155.dem", {"de_dust2", 0, 0}}, // only the freeze time of the first round
};

TEST(RealDemos, EachReadsAgreesWithTheIndependentParserAndBecomesAMatch)
{
    auto demos = real_demos();
    if (demos.empty())
        GTEST_SKIP() << "SKIPPED: no real demos in " << CS2_DEMO_REAL_DEMOS_DIR
                     << " (the shared folder beside the project is absent)";
    std::printf("%-10s | %-10s | %-8s | %-40s | %-18s | %-6s | %-5s\n", "demo", "map", "read", "independent parser",
        "rows agreeing", "rounds", "kills");
    for (const auto& path : demos) {
        auto file = path.filename().string();
        SCOPED_TRACE(file);
        auto read = cs2_demo::read_file(path);
        ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
        const auto& demo = *read;
        EXPECT_FALSE(demo.players.empty());
        auto expected = known.find(file);
        if (expected != known.end()) {
            EXPECT_EQ(demo.map, expected->second.map);
            EXPECT_EQ(demo.rounds.size(), expected->second.rounds);
            EXPECT_EQ(demo.kills.size(), expected->second.kills);
        }

        std::size_t compared = 0, agreeing = 0;
        std::string oracle_says = "not installed";
        if (oracle_installed()) {
            auto oracle = run_oracle(path);
            oracle_says = oracle.read ? "read" : "refused (" + oracle.refusal + ")";
            if (oracle.read) {
                EXPECT_FALSE(oracle.samples.empty());
                std::map<std::string, const cs2_demo::DemoPlayer*> by_steam;
                for (const auto& p : demo.players)
                    by_steam[std::to_string(p.steam_id)] = &p;
                for (const auto& o : oracle.samples) {
                    SCOPED_TRACE(o.name + " at tick " + std::to_string(o.tick));
                    ++compared;
                    auto player = by_steam.find(o.steam_id);
                    ASSERT_NE(player, by_steam.end()) << "no player with the steam id " << o.steam_id;
                    EXPECT_EQ(player->second->name, o.name);
                    const auto& samples = player->second->samples;
                    auto ours = std::find_if(
                        samples.begin(), samples.end(), [&](const cs2_demo::PlayerSample& s) { return s.tick == o.tick; });
                    ASSERT_NE(ours, samples.end());
                    bool same = std::abs(ours->position.x - o.x) < 0.01 && std::abs(ours->position.y - o.y) < 0.01
                        && std::abs(ours->position.z - o.z) < 0.01 && std::abs(turn(ours->yaw) - turn(o.yaw)) < 0.01
                        && std::abs(ours->pitch - o.pitch) < 0.01 && ours->health == o.health && ours->team == o.team;
                    EXPECT_TRUE(same) << "ours: " << ours->position.x << " " << ours->position.y << " "
                                      << ours->position.z << " " << ours->yaw << " " << ours->pitch << " "
                                      << int(ours->health) << " " << int(ours->team);
                    agreeing += same ? 1 : 0;
                }
                // The kills, and the round ends the game sent as events. The parser also reports an end at the
                // demo's very first tick that no event of the file carries (the state of a round ended before the
                // recording began); a demo cannot end a round that it never began.
                std::multiset<std::string> theirs, ours;
                for (const auto& e : oracle.events) {
                    if (e.name == "player_death")
                        theirs.insert("kill " + std::to_string(e.tick) + " " + e.user + " " + e.attacker);
                    else if (e.name == "round_end" && e.tick > demo.first_tick)
                        theirs.insert("round_end " + std::to_string(e.tick));
                }
                for (const auto& k : demo.kills)
                    ours.insert("kill " + std::to_string(k.tick) + " " + steam_of(demo, k.victim) + " "
                        + steam_of(demo, k.attacker));
                for (const auto& r : demo.rounds)
                    if (r.winner_decided)
                        ours.insert("round_end " + std::to_string(r.end_tick));
                EXPECT_EQ(ours, theirs);
            }
        }

        // The match file of the demo, written and opened again as the match pages open it.
        auto match = replay::convert::build_match(demo, false, 0, std::nullopt);
        std::string converted;
        if (demo.rounds.empty()) {
            // Nothing of the demo went live: there is no round to replay, and the conversion says so.
            ASSERT_FALSE(match.has_value());
            EXPECT_TRUE(std::holds_alternative<replay::demo_error::NoRound>(match.error()));
            converted = "no round";
        } else {
            ASSERT_TRUE(match.has_value()) << replay::describe_demo_error(match.error());
            auto folder = fs::temp_directory_path() / ("cs2_demo_real_" + std::to_string(::getpid()));
            fs::create_directories(folder);
            auto written = replay::store::write_match_file(folder / "match.json.zst", *match);
            ASSERT_TRUE(written.has_value()) << replay::store::describe_write_error(written.error());
            auto opened = replay::store::open_match_file(folder / "match.json.zst");
            ASSERT_TRUE(opened.has_value()) << replay::describe_match_file_error(opened.error());
            EXPECT_EQ(*opened, match->header);
            EXPECT_EQ(opened->map, demo.map);
            EXPECT_EQ(opened->rounds.size(), demo.rounds.size());
            for (std::size_t i = 0; i < match->header.rounds.size(); ++i)
                EXPECT_TRUE(replay::store::read_round(folder / "match.json.zst", i)
                                .has_value());
            fs::remove_all(folder);
            converted = "match file";
        }
        std::printf("%-10s | %-10s | %-8s | %-40s | %6zu of %-8zu | %-6zu | %-5zu (%s)\n", file.c_str(),
            demo.map.c_str(), "read", oracle_says.c_str(), agreeing, compared, demo.rounds.size(), demo.kills.size(),
            converted.c_str());
    }
}

} // namespace
