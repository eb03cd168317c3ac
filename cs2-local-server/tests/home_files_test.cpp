// The pieces of a server home that need no server: crash dump collection, the Metamod line of gameinfo.gi, the
// removal of a layer without entering its links, the launch plan and the console log reader.
#include "cs2-local-server/play/crash_dumps.h"
#include "cs2-local-server/play/game_layer.h"
#include "cs2-local-server/process/launch_plan.h"
#include "cs2-local-server/process/server_process.h"

#include "base/file.h"

#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
namespace play = local_server::play;
namespace process = local_server::process;

class HomeFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        fs::create_directories(folder_);
    }
    void TearDown() override { temp_.reset(); }
    void put(const fs::path& path, std::string_view text) const
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::optional<test_support::TempFolder> temp_{std::in_place, "home-files"};
    fs::path folder_;
};

TEST_F(HomeFiles, CollectsDumpsRenamingTakenNamesAndDroppingCopies)
{
    auto game = folder_ / "game";
    auto crashes = folder_ / "crashes";
    put(game / "bin" / "linuxsteamrt64" / "crash.mdmp", "new bytes");
    put(game / "bin" / "linuxsteamrt64" / "CRASH2.MDMP", "caps");
    put(game / "bin" / "linuxsteamrt64" / "core.dmp", "not a dump");
    put(game / "bin" / "top.mdmp", "directly in bin");
    put(game / "bin" / "win64" / "again.mdmp", "same");
    put(crashes / "crash.mdmp", "older 1");
    put(crashes / "crash.1.mdmp", "older 2");
    put(crashes / "again.mdmp", "same");

    auto moved = play::collect_crash_dumps(game, crashes);
    EXPECT_EQ(moved, (std::vector{crashes / "CRASH2.MDMP", crashes / "crash.2.mdmp"})); // in path order
    EXPECT_EQ(base::read_file(crashes / "crash.2.mdmp", test_file_limit).value(), "new bytes");
    EXPECT_FALSE(fs::exists(game / "bin" / "win64" / "again.mdmp")); // collected before: the copy goes
    EXPECT_FALSE(fs::exists(crashes / "again.1.mdmp"));
    EXPECT_TRUE(fs::exists(game / "bin" / "linuxsteamrt64" / "core.dmp"));
    EXPECT_TRUE(fs::exists(game / "bin" / "top.mdmp"));
}

// A name like a dump's that is a pipe (whose plain open waits for a writer), a link to an endless device or a file
// larger than any dump is left where it is at once: nothing lands in the crashes folder and the collection ends.
TEST_F(HomeFiles, WhatIsNoDumpIsLeftWhereItIsWithoutWaiting)
{
    auto crashes = folder_ / "crashes";
    fs::create_directories(crashes);
    auto dump = folder_ / "game" / "bin" / "x" / "odd.mdmp";
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(dump.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", dump); }},
        {"larger than any dump", [&] {
             put(dump, "MDMP");
             fs::resize_file(dump, play::largest_crash_dump + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dump);
        fs::create_directories(dump.parent_path());
        c.plant();
        std::optional<fs::path> moved;
        EXPECT_TRUE(test_support::returns_without_waiting(dump, [&] { moved = play::move_dump(crashes, dump); }));
        EXPECT_EQ(moved, std::nullopt);
        EXPECT_TRUE(fs::exists(fs::symlink_status(dump)));
        EXPECT_TRUE(fs::is_empty(crashes));
    }
}

TEST_F(HomeFiles, KeepsTheTwentyNewestDumps)
{
    auto crashes = folder_ / "crashes";
    auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 24; ++i) {
        put(crashes / ("old" + std::to_string(i) + ".mdmp"), std::to_string(i));
        fs::last_write_time(crashes / ("old" + std::to_string(i) + ".mdmp"), now - std::chrono::hours(100 - i));
    }
    put(folder_ / "game" / "bin" / "x" / "fresh.mdmp", "fresh");
    EXPECT_EQ(play::collect_crash_dumps(folder_ / "game", crashes).size(), 1u);
    EXPECT_EQ(play::list_dumps(crashes).size(), 20u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(fs::exists(crashes / ("old" + std::to_string(i) + ".mdmp"))) << i;
    EXPECT_TRUE(fs::exists(crashes / "fresh.mdmp"));

    // A "bin" that is a link is not entered.
    fs::create_directories(folder_ / "elsewhere" / "x");
    put(folder_ / "elsewhere" / "x" / "d.mdmp", "d");
    fs::create_directories(folder_ / "linked");
    fs::create_directory_symlink(folder_ / "elsewhere", folder_ / "linked" / "bin");
    EXPECT_TRUE(play::collect_crash_dumps(folder_ / "linked", crashes).empty());
    EXPECT_TRUE(fs::exists(folder_ / "elsewhere" / "x" / "d.mdmp"));
}

// The collection moves files, so a link anywhere on its way would let it take a file from outside the game folder or
// write one outside the crashes folder: a game folder, a folder of "bin" or a crashes folder that is a link is not
// entered, and a dump that is a link is not moved. Whatever is outside stays as it was.
TEST_F(HomeFiles, CollectsNothingThroughALink)
{
    auto outside = folder_ / "outside";
    auto planted = outside / "planted.mdmp";
    struct Case {
        const char* name;
        fs::path game;
        fs::path crashes;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a game folder that is a link", folder_ / "linked-game", folder_ / "crashes", [&] {
             put(outside / "bin" / "x" / "planted.mdmp", "theirs");
             fs::create_directory_symlink(outside, folder_ / "linked-game");
         }},
        {"a folder of bin that is a link", folder_ / "game", folder_ / "crashes", [&] {
             put(planted, "theirs");
             fs::create_directories(folder_ / "game" / "bin");
             fs::create_directory_symlink(outside, folder_ / "game" / "bin" / "x");
         }},
        {"a dump that is a link", folder_ / "game", folder_ / "crashes", [&] {
             put(planted, "theirs");
             fs::create_directories(folder_ / "game" / "bin" / "x");
             fs::create_symlink(planted, folder_ / "game" / "bin" / "x" / "linked.mdmp");
         }},
        {"a crashes folder that is a link", folder_ / "game", folder_ / "crashes", [&] {
             put(folder_ / "game" / "bin" / "x" / "own.mdmp", "ours");
             fs::create_directories(outside);
             fs::create_directory_symlink(outside, folder_ / "crashes");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : {"outside", "game", "linked-game", "crashes"})
            fs::remove_all(folder_ / name);
        c.plant();
        EXPECT_TRUE(play::collect_crash_dumps(c.game, c.crashes).empty());
        EXPECT_EQ(play::list_dumps(outside).size(), fs::exists(planted) ? 1u : 0u);
        if (fs::exists(planted)) {
            EXPECT_EQ(base::read_file(planted, test_file_limit).value(), "theirs");
        }
        EXPECT_TRUE(!fs::exists(folder_ / "crashes") || play::list_dumps(folder_ / "crashes").empty());
        if (fs::exists(folder_ / "game" / "bin" / "x" / "own.mdmp")) {
            EXPECT_FALSE(fs::exists(outside / "own.mdmp"));
        }
    }
}

// The limits of a collection hold at their value: a dump of the largest size is moved, and a dump whose own name and
// numbered names are all taken but the last lands under the last; with that one taken too it stays where it is.
TEST_F(HomeFiles, ADumpAtTheLimitsIsStillMoved)
{
    auto crashes = folder_ / "crashes";
    auto dump = folder_ / "game" / "bin" / "x" / "crash.mdmp";
    put(dump, "MDMP");
    fs::resize_file(dump, play::largest_crash_dump);
    fs::create_directories(crashes);
    EXPECT_EQ(play::move_dump(crashes, dump), crashes / "crash.mdmp");
    EXPECT_EQ(fs::file_size(crashes / "crash.mdmp"), play::largest_crash_dump);
    EXPECT_FALSE(fs::exists(dump));
    fs::remove(crashes / "crash.mdmp");

    put(crashes / "crash.mdmp", "taken");
    for (int n = 1; n < 99; ++n)
        put(crashes / ("crash." + std::to_string(n) + ".mdmp"), "taken");
    put(dump, "new");
    EXPECT_EQ(play::move_dump(crashes, dump), crashes / "crash.99.mdmp");
    put(dump, "newer");
    EXPECT_EQ(play::move_dump(crashes, dump), std::nullopt);
    EXPECT_EQ(base::read_file(dump, test_file_limit).value(), "newer");
}

// A taken name that is a link to a file holding the dump's bytes elsewhere is no earlier collection: the dump is kept
// under the next name. The link's own size (its target's length) is made the dump's, so only its kind tells them apart.
TEST_F(HomeFiles, ATakenNameThatIsALinkIsNoEarlierCollection)
{
    auto crashes = folder_ / "crashes";
    auto elsewhere = folder_ / "elsewhere.bin";
    const std::string bytes(elsewhere.string().size(), 'd');
    put(elsewhere, bytes);
    fs::create_directories(crashes);
    fs::create_symlink(elsewhere, crashes / "crash.mdmp");
    auto dump = folder_ / "game" / "bin" / "x" / "crash.mdmp";
    put(dump, bytes);
    EXPECT_EQ(play::move_dump(crashes, dump), crashes / "crash.1.mdmp");
    EXPECT_EQ(base::read_file(crashes / "crash.1.mdmp", test_file_limit).value(), bytes);
}

TEST_F(HomeFiles, RemovesALayerWithoutEnteringItsLinks)
{
    put(folder_ / "install" / "game" / "maps" / "keep.vpk", "data");
    fs::create_directories(folder_ / "layer");
    fs::create_directory_symlink(folder_ / "install" / "game" / "maps", folder_ / "layer" / "maps");
    fs::create_hard_link(folder_ / "install" / "game" / "maps" / "keep.vpk", folder_ / "layer" / "keep.vpk");
    ASSERT_TRUE(play::remove_tree(folder_ / "layer").has_value());
    EXPECT_FALSE(fs::exists(folder_ / "layer"));
    EXPECT_EQ(base::read_file(folder_ / "install" / "game" / "maps" / "keep.vpk", test_file_limit).value(), "data");
    EXPECT_TRUE(play::remove_tree(folder_ / "missing").has_value());
}

TEST(MetamodLine, IsFoundOrInsertedAfterTheLowViolenceLine)
{
    EXPECT_TRUE(play::has_metamod_line("x\n\t\tgame\t\"csgo/addons/metamod\" // loader\r\n"));
    EXPECT_FALSE(play::has_metamod_line("// Game csgo/addons/metamod\nGame csgo\n"));
    EXPECT_EQ(play::insert_metamod_line("{\r\n\t\tGame_LowViolence\tcsgo_lv // PW\r\n\t\tGame\tcsgo\r\n"),
        "{\r\n\t\tGame_LowViolence\tcsgo_lv // PW\r\n\t\tGame\tcsgo/addons/metamod\r\n\t\tGame\tcsgo\r\n");
    EXPECT_EQ(play::insert_metamod_line("  Game_LowViolence  csgo_lv"), "  Game_LowViolence  csgo_lv\n  Game  csgo/addons/metamod");
    EXPECT_FALSE(play::insert_metamod_line("Game_LowViolence csgo_lvx\n").has_value());
    EXPECT_FALSE(play::insert_metamod_line("Game csgo\n").has_value());
}

TEST_F(HomeFiles, PlansTheLaunchAndRefusesBadInput)
{
    using server_link::launch::Platform;
    put(folder_ / "game" / "bin" / "linuxsteamrt64" / "cs2", "");
    auto plan = process::plan_launch(Platform::Linux, folder_, "de_mirage", 27015, "Pass-1");
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->program, folder_ / "game" / "bin" / "linuxsteamrt64" / "cs2");
    EXPECT_EQ(std::vector<std::string>(plan->arguments.end() - 4, plan->arguments.end()),
        (std::vector<std::string>{"+exec", "tolvo_rcon.cfg", "+map", "de_mirage"}));
    ASSERT_EQ(plan->files.size(), 1u);
    EXPECT_EQ(plan->files[0].path, folder_ / "game" / "csgo" / "cfg" / "tolvo_rcon.cfg");
    EXPECT_EQ(plan->files[0].text, "rcon_password \"Pass-1\"\n");
    for (const auto& argument : plan->arguments)
        EXPECT_EQ(argument.find("Pass-1"), std::string::npos);

    struct Case {
        const char* name;
        Platform platform;
        std::string map;
        std::string password;
        std::uint16_t port;
        std::size_t error;
    };
    const Case cases[] = {
        {"mac", Platform::MacOs, "de_mirage", "p", 1, 0},
        {"upperMap", Platform::Linux, "De_mirage", "p", 1, 1},
        {"dashMap", Platform::Linux, "de-mirage", "p", 1, 1},
        {"longPassword", Platform::Linux, "de_mirage", std::string(65, 'a'), 1, 2},
        {"spacePassword", Platform::Linux, "de_mirage", "a b", 1, 2},
        {"portZero", Platform::Linux, "de_mirage", "p", 0, 3},
        {"noProgram", Platform::Windows, "de_mirage", "p", 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto refused = process::plan_launch(c.platform, folder_, c.map, c.port, c.password);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().index(), c.error);
    }
}

TEST_F(HomeFiles, LogReaderFollowsGrowthCutsAndOverlongLines)
{
    auto log = folder_ / "server.log";
    put(log, "");
    process::LogReader reader(platform::UniqueFd(::open(log.c_str(), O_RDONLY | O_CLOEXEC)));
    auto append = [&](std::string_view text) { std::ofstream(log, std::ios::app | std::ios::binary) << text; };

    append("one\r\ntw");
    EXPECT_EQ(reader.read_lines(), std::vector<std::string>{"one"});
    append("o\nthree\n");
    EXPECT_EQ(reader.read_lines(), (std::vector<std::string>{"two", "three"}));

    append(std::string(200000, 'x'));
    auto pieces = reader.read_lines();
    ASSERT_EQ(pieces.size(), 3u); // the unfinished rest stays under 64 KiB
    EXPECT_EQ(pieces[0].size(), 65536u);

    put(log, "again\n"); // cut short: read from the start
    EXPECT_EQ(reader.read_lines(), std::vector<std::string>{"again"});

    std::string big;
    for (int i = 0; i < 60000; ++i)
        big += "line " + std::to_string(i) + " of the log, long enough to pass a megabyte\n";
    append(big);
    auto tail = reader.read_lines();
    ASSERT_FALSE(tail.empty());
    EXPECT_TRUE(tail.front().starts_with("line ")); // the broken first line of the last MiB is dropped
    EXPECT_EQ(tail.back(), "line 59999 of the log, long enough to pass a megabyte");
    EXPECT_LT(tail.size(), 60000u);
}

// The console keeps its last lines only, and so does one read of the log: a megabyte of line feeds made a million
// lines at once before (70 MiB of them), of which the console kept 200.
TEST_F(HomeFiles, LogReaderKeepsNoMoreLinesOfOneReadThanTheConsoleShows)
{
    WEIGHS_MEMORY();
    auto log = folder_ / "server.log";
    put(log, "first\n" + std::string((1 << 20) - 16, '\n') + "last\n");
    process::LogReader reader(platform::UniqueFd(::open(log.c_str(), O_RDONLY | O_CLOEXEC)));
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto lines = reader.read_lines();
    EXPECT_LT(test_support::peak_kib() - before, 8 * 1024) << "KiB";
    ASSERT_EQ(lines.size(), process::ServerProcess::console_lines);
    EXPECT_EQ(lines.back(), "last");
    EXPECT_EQ(lines.front(), "");
}

TEST_F(HomeFiles, LogReaderDropsTheCarriageReturnOfALineAtTheLengthLimit)
{
    // A line of the longest length that stays one line, ending in CR LF, and a piece cut from a line that has no
    // line feed yet whose last byte is a CR: neither keeps the CR.
    auto log = folder_ / "server.log";
    put(log, "");
    process::LogReader reader(platform::UniqueFd(::open(log.c_str(), O_RDONLY | O_CLOEXEC)));
    auto append = [&](std::string_view text) { std::ofstream(log, std::ios::app | std::ios::binary) << text; };

    append(std::string(65535, 'a') + "\r\n");
    EXPECT_EQ(reader.read_lines(), std::vector<std::string>{std::string(65535, 'a')});
    append(std::string(65535, 'b') + "\r" + "rest");
    EXPECT_EQ(reader.read_lines(), std::vector<std::string>{std::string(65535, 'b')});
}

} // namespace
