// Scripted runs of the real editor against the stand-in game server: the editor plays an arena (map change, upload in
// pieces, play), checks a bot plan that leaves its path, throws zeduvas and records a take it writes into the arena;
// the stand-in's command log shows what reached the server.
#include "tools/fake_cs2/harness.h"

#include "run_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using editor::testing::lines_with;
using editor::testing::RunResult;

// Compares whole lines, so an expected text must carry the exact wording and numbers. Lines that
// hold an id not known beforehand are matched by regex in the tests instead.
bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The editor with a settings file that points it at the stand-in; what it printed once it has quit.
RunResult run_editor(const fs::path& folder, std::uint16_t port, const std::string& script)
{
    const fs::path settings = folder / "home" / "roaming" / "TOLVOEditor" / "settings.json";
    fs::create_directories(settings.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the editor starts. The driver and the seed set here show up again in the command log:
    // the play and check patterns expect "input", and the check pattern also the 7.
    std::ofstream(settings) << R"({"local_host": "127.0.0.1", "local_port": )" << port
                            << R"(, "local_password": "Secret-Pass_1", "local_driver": "input", "check_seed": 7})";
    return editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}});
}

std::vector<std::string> commands(const fake_cs2::FakeServer& server)
{
    std::vector<std::string> out;
    for (const std::string& line : lines_with(server.log_text(), "command "))
        out.push_back(line.substr(8));
    return out;
}

// Gives each test a folder named after it. The folder is emptied before the test and not after, so
// the settings, arena and output of the last run stay there to look at.
class PlayInGameRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(EDITOR_ARTIFACTS) / info->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }

    fake_cs2::FakeServer start(std::string control)
    {
        return fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, std::move(control));
    }

    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path file = folder_ / name;
        std::ofstream(file) << text;
        return file;
    }

    fs::path folder_;
};

const char* duel_arena = R"({"Format":2,"Id":"arena_duel1","Name":"Duel","Map":"de_mirage",
  "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
  "Bots":[{"Id":"b1","Pos":{"X":300,"Y":0,"Z":0},"Yaw":180,
    "Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}]}]})";

TEST_F(PlayInGameRun, PlayCheckAndRecordAgainstTheStandIn)
{
    // The answers are chosen to be recognised in the editor's output: 9.5 seconds and 1 kill
    // return in the run line, and offsets of 0, 12 and 0 over three samples give the mean of 4.0
    // and one sample over 8. The capture names the key take1, under which "answers" holds the
    // frames to fetch.
    auto server = start(R"({"load_ms":100,"play_phase":"Idle",
      "play_runs":[{"n":1,"result":"Win","seconds":9.5,"kills":1,"deaths":0,"bots":1}],
      "check_result":{"arena":"arena_duel1","seed":7,"rate":8,"paths":[{"bot":"b1","variant":"v1","driver":"input",
        "samples":[[0,0,0,0,0,0,0],[0.5,0,0,0,12,0,0],[1,0,0,0,0,0,0]]}]},
      "capture_status":{"status":"done","takes":[{"takeNo":1,"key":"take1"}]},
      "answers":{"take1":{"Rate":64,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":90},{"x":2,"y":2,"z":3,"p":0,"w":90}]}}})");
    const fs::path arena = write("duel.json", duel_arena);
    // The waitgame steps hold the script until the play and then the check are through. The dump
    // comes after the recording and a wait, since it has to show the arena with the take in it.
    RunResult run = run_editor(folder_, server.port(),
                               "arenafile:" + arena.string() +
                                   ";problems;playgame;waitgame:play;checkgame:b1;waitgame:check;localinfo;"
                                   "recordvariant;wait:90;dump;quit");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto local = lines_with(run.err, "local: ");
    EXPECT_TRUE(has_line(local, "local: changing the map de_dust2 -> de_mirage")) << run.err;
    EXPECT_TRUE(has_line(local, "local: Loaded “Duel” on de_mirage")) << run.err;
    EXPECT_TRUE(has_line(local, "local: run “Duel” cleared in 9.5 s · 1 kill · 0 deaths")) << run.err;
    EXPECT_TRUE(has_line(local, "local: Check in game (b1): checking the bot plans")) << run.err;
    const auto checked = std::find_if(local.begin(), local.end(), [](const std::string& line) {
        return std::regex_match(line, std::regex(R"(local: check e[0-9a-f]{8} done, 1 paths)"));
    });
    EXPECT_NE(checked, local.end()) << run.err;
    // The check's path left its plan by 12 units at 0.5 s: one parting.
    EXPECT_TRUE(has_line(local, "local: path arena_duel1:b1:v1 (input) 3 samples, max 0.0 u, mean 4.0 u, 1 over 8 u, "
                                "partings [{from: 0.5, to: 0.5, max_off: 12.0}]"))
        << run.err;
    EXPECT_TRUE(has_line(local, "local: Recording in game: join the server and play the variant")) << run.err;
    // The take went into the arena: bot b1 got a recorded variant.
    const auto dumped = lines_with(run.err, "arena: ");
    // Has to stop the test here: back() on an empty vector is undefined.
    ASSERT_FALSE(dumped.empty()) << run.err;
    const std::string take = R"({"Rate":64,"Frames":[{"x":1,"y":2,"z":3,"p":0,"w":90},{"x":2,"y":2,"z":3,"p":0,"w":90}]})";
    // The take is expected twice in the new variant: as its own Frames and again in a Motion step
    // after the OnSight one.
    EXPECT_NE(dumped.back().find(R"({"Id":"v2","Name":"Recorded","Frames":)" + take +
                                 R"(,"Motion":{"Steps":[{"OnSight":"Fight"},{"Frames":)" + take + "}]}}"),
              std::string::npos)
        << dumped.back();

    const auto sent = commands(server);
    EXPECT_NE(std::find(sent.begin(), sent.end(), "changelevel de_mirage"), sent.end());
    const std::regex put(R"(rb_f2 put (e[0-9a-f]{8}) 0 1 \S+)");
    // A lower bound, so further uploads do not fail the test. The ids in the puts are not compared
    // with those in the later commands.
    EXPECT_GE(std::count_if(sent.begin(), sent.end(), [&](const std::string& c) { return std::regex_match(c, put); }), 3);
    // Each pattern has to match some whole command, but their order is not checked. The fetch of
    // take1 shows that the editor followed the key given in the capture status.
    for (const char* pattern : {R"(rb_f2 hello e[0-9a-f]{8}n0)", R"(rb_f2 play e[0-9a-f]{8} [0-9a-f]{8} input)",
                                R"(rb_f2 result)", R"(rb_f2 check e[0-9a-f]{8} [0-9a-f]{8} 7 input sel=YjE)",
                                R"(rb_f2 checkstatus e[0-9a-f]{8})", R"(rb_f2 fetch e[0-9a-f]{8} 0)",
                                R"(rb_f2 capture e[0-9a-f]{8} [0-9a-f]{8} variant b1 new weapon=weapon_ak47)", R"(rb_f2 capstatus c1)",
                                R"(rb_f2 fetch take1 0)"})
        EXPECT_TRUE(std::any_of(sent.begin(), sent.end(),
                                [&](const std::string& c) { return std::regex_match(c, std::regex(pattern)); }))
            << pattern;
}

// One throw lands and one is lost, so a single run covers both outcomes: the flight written into
// z1, and z2 left for the user with the reason.
TEST_F(PlayInGameRun, AThrowCheckWritesTheLandedFlightIntoTheZeduva)
{
    // The first path ends at 1.2 on 10, 20, 0, which is both the reported target and the Target of
    // z1 in the arena below. The note of the lost throw is expected word for word in the editor's
    // message.
    auto server = start(R"({"throw_result":{"throws":[
        {"zeduva":"c1","state":"landed","target":[10,20,0],"flight":1,"path":[[0,0,0,64],[1.2,10,20,0]],"det":1.2},
        {"zeduva":"c2","state":"lost","note":"hit the wall"}]}})");
    const fs::path arena = write("smokes.json", R"({"Format":2,"Id":"arena_smoke1","Name":"Smokes","Map":"de_dust2",
      "Player":{"Team":"T","Spawns":[],"Loadout":{"Utility":["weapon_smokegrenade"],"Locked":true}},
      "Zeduvas":[
        {"Id":"z1","Name":"Window","Grenade":"weapon_smokegrenade","StandPos":{"X":0,"Y":0,"Z":0},"ThrowYaw":10,
         "ThrowPitch":-20,"Target":{"X":10,"Y":20,"Z":0}},
        {"Id":"z2","Name":"Door","Grenade":"weapon_smokegrenade","StandPos":{"X":5,"Y":0,"Z":0},"ThrowYaw":30,
         "ThrowPitch":-10,"Target":{"X":50,"Y":20,"Z":0}}]})");
    // waitthrows has to come before throwsinfo, which prints the results that the checks below
    // read.
    RunResult run = run_editor(folder_, server.port(),
                               "arenafile:" + arena.string() + ";problems;recordflights;waitthrows;throwsinfo;quit");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto local = lines_with(run.err, "local: ");
    EXPECT_TRUE(std::any_of(local.begin(), local.end(), [](const std::string& line) {
        return std::regex_match(line, std::regex(R"(local: throw check e[0-9a-f]{8} done, 2 throws)"));
    })) << run.err;
    const auto throws = lines_with(run.err, "throws: ");
    EXPECT_TRUE(has_line(throws, "throws: toast: Record flights: 1 of 2 flights written. 1 didn't land where they should: "
                                 "see Play in game."))
        << run.err;
    EXPECT_TRUE(has_line(throws, "throws: left: Smokes · z2: The bot's throw didn't land: throw it yourself (hit the wall)"))
        << run.err;
    // The flight's numbers come back with a decimal place, 64 as 64.0, while the Target keeps the
    // arena's own whole numbers. The release fields are expected to stay empty.
    EXPECT_TRUE(has_line(throws, R"(throws: zeduva z1 Target={"X":10,"Y":20,"Z":0} ReleasePos= ReleaseVelocity= )"
                                 R"(Flight={"Path":[[0.0,0.0,0.0,64.0],[1.2,10.0,20.0,0.0]],"Det":1.2})"))
        << run.err;
    const auto sent = commands(server);
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& c) {
        return std::regex_match(c, std::regex(R"(rb_f2 throwcheck e[0-9a-f]{8} [0-9a-f]{8} flights)"));
    }));
    // The server already runs the arena's map: no map change.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("changelevel"); }), 0);
}

} // namespace
