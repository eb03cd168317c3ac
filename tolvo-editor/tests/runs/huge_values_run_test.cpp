// Scripted runs of arenas with values far past any map: a bot and its position key at X = 1e30 (and 1e300), key
// times of 1e12 s, and a bot whose position is typed far out. The editor keeps drawing and ends, within a bound on
// its memory (an unbounded loop shows as the sanitizer's RSS limit ending the run).
#include "platform/process.h"
#include "run_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using editor::testing::lines_with;

// The sanitizer ends the editor once it holds this much, rather than letting a runaway take the machine.
const platform::EnvChange memory_bound{"ASAN_OPTIONS", "detect_leaks=0:hard_rss_limit_mb=3072"};

fs::path fresh_folder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(EDITOR_ARTIFACTS) / (std::string(info->test_suite_name()) + "_" + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(HugeValuesRun, AnArenaWithABotOrAKeyFarPastTheMapOpensAndKeepsDrawing)
{
    const struct {
        const char* name;
        const char* bots;
    } cases[] = {
        {"x1e30", R"([{"Id":"b1","Name":"Far","Pos":{"X":1e30,"Y":0,"Z":0},"Yaw":90,
             "Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{"Pos":[{"T":1,"V":{"X":1e30,"Y":200,"Z":0}}]}}]}])"},
        {"key1e30", R"([{"Id":"b1","Name":"Near","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,
             "Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{"Pos":[{"T":1,"V":{"X":1e30,"Y":200,"Z":0}}]}}]}])"},
        {"x1e300", R"([{"Id":"b1","Name":"Far","Pos":{"X":1e300,"Y":-1e300,"Z":0},"Yaw":90,
             "Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{"Pos":[{"T":1,"V":{"X":0,"Y":200,"Z":0}}]}}]}])"},
        {"t1e12", R"([{"Id":"b1","Name":"Slow","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,
             "Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{"Timed":true,
                 "Pos":[{"T":1e12,"V":{"X":0,"Y":200,"Z":0}}],"Yaw":[{"T":1e12,"V":10}],"Fire":[{"T":1e12}]}}]}])"},
    };
    const fs::path root = fresh_folder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / c.name;
        fs::create_directories(folder / "home");
        editor::testing::use_synthetic_map(folder);
        const fs::path arena = folder / "far.json";
        std::ofstream(arena) << R"({"Id":"a1","Name":"Far","Map":"mf_synthetic","Format":2,
            "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},"Bots":)"
                             << c.bots << "}";
        const std::string shot = (folder / "far.png").string();
        // The bot selected, its panel and the Properties shown; the view framed on it, then on the map again.
        const std::string script = "wait:2;arena:" + arena.string() +
                                   ";sel:1,0;wait:3;key:g;wait:3;cam:0,-900,700,90,-40;wait:3;tlopen;wait:3;problems;"
                                   "shot:" + shot + ";info;quit";
        const auto run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}, memory_bound});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(lines_with(run.err, "capture=").size(), 1u) << run.err;
        EXPECT_TRUE(fs::exists(shot));
    }
}

// Typing 1e30 into the Position X of a bot with a position key: refused with why, the bot stays, and the view keeps
// drawing.
TEST(HugeValuesRun, APositionTypedOutsideTheMapIsRefusedAndTheViewKeepsDrawing)
{
    const fs::path folder = fresh_folder();
    fs::create_directories(folder / "home");
    editor::testing::use_synthetic_map(folder);
    const fs::path arena = folder / "keys.json";
    std::ofstream(arena) << R"({"Id":"a1","Name":"Keys","Map":"mf_synthetic","Format":2,
        "Player":{"Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},
        "Bots":[{"Id":"b1","Name":"Ana","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,
                 "Variants":[{"Id":"v1","Name":"Keys","Weight":1,"Timeline":{"Pos":[
                     {"T":1,"V":{"X":200,"Y":0,"Z":0}},{"T":2,"V":{"X":200,"Y":200,"Z":0}}]}}]}]})";
    const std::string shot = (folder / "typed.png").string();
    const std::string script = "wait:2;arena:" + arena.string() +
                               ";sel:1,0;wait:3;prop:x=1e30;web;wait:5;key:g;wait:3;shot:" + shot + ";dump;quit";
    const auto run = editor::testing::run_editor(folder, {}, {{"TOLVO_EDITOR_SCRIPT", script}, memory_bound});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(lines_with(run.err, "web: toast=X = 1e+30 is outside the map: a position stays within ±16384 u.").size(),
              1u) << run.err;
    const auto dumps = lines_with(run.err, "arena: ");
    ASSERT_EQ(dumps.size(), 1u) << run.err;
    EXPECT_NE(dumps[0].find(R"("Pos":{"X":0,"Y":0,"Z":0})"), std::string::npos) << dumps[0];
    EXPECT_TRUE(fs::exists(shot));
}

} // namespace
