// The commands that start the game from outside it: the system's opener per platform, and CS2 inside a CrossOver
// bottle (the search for the bottle that holds the CS2 folder, on a bottle folder made in a temporary folder, and
// the command that lets that bottle's Steam open a link).
#include "cs2-server-link/launch.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
namespace launch = server_link::launch;

// Builds a home folder inside a temporary one, so that the detection tests can run against real
// folders and links. A test places the game in a named bottle with cs2_in, adds the application
// with install_crossover when it wants one, and then hands home_ to detect_crossover with the
// disk's own queries.
class Bottles : public ::testing::Test {
protected:
    Bottles() : home_(temp_.path()) {}

    fs::path bottles() const { return home_ / "Library/Application Support/CrossOver/Bottles"; }
    // Creates the whole path down to the game folder, because the search through disk_queries
    // looks at what is really on the disk.
    fs::path cs2_in(const std::string& bottle) const
    {
        fs::path folder = bottles() / bottle / "drive_c/Program Files (x86)/Steam/steamapps/common/Counter-Strike Global Offensive";
        fs::create_directories(folder);
        return folder;
    }
    // The file at wine_path is what makes the application count as installed; its content is a
    // stub, since no test starts it.
    void install_crossover() const
    {
        const fs::path wine = launch::wine_path(home_ / "Applications/CrossOver.app");
        fs::create_directories(wine.parent_path());
        std::ofstream(wine) << "#!/bin/sh\n";
    }

    // Must stay declared before home_: members are initialised in this order, and home_ takes its
    // value from temp_.path().
    test_support::TempFolder temp_{"bottles"};
    fs::path home_;
};

TEST(Launch, TheSystemOpenerOfEachPlatform)
{
    EXPECT_EQ(launch::open_command(launch::Platform::Windows, "steam://connect/127.0.0.1:27015"),
              (launch::LaunchCommand{"explorer.exe", {"steam://connect/127.0.0.1:27015"}}));
    EXPECT_EQ(launch::open_command(launch::Platform::Linux, "x").program, "xdg-open");
    EXPECT_EQ(launch::open_command(launch::Platform::MacOs, "x").program, "open");
}

TEST_F(Bottles, TheBottleThatHoldsTheGameFolder)
{
    const fs::path cs2 = cs2_in("Steam Bottle");
    // No CrossOver application yet: no bottle can start it.
    EXPECT_FALSE(launch::detect_crossover(launch::disk_queries(), home_, cs2));
    install_crossover();
    const auto bottle = launch::detect_crossover(launch::disk_queries(), home_, cs2);
    ASSERT_TRUE(bottle);
    EXPECT_EQ(bottle->name, "Steam Bottle");
    // The bottle's folder comes back with links resolved, so the expectation is made canonical
    // too: a temporary folder may itself be reached through a link. The application's path below
    // stays as it was built from home_.
    EXPECT_EQ(bottle->folder, fs::canonical(bottles()) / "Steam Bottle");
    EXPECT_EQ(bottle->application, home_ / "Applications/CrossOver.app");
    const auto command = launch::crossover_launch(*bottle, "steam://connect/127.0.0.1:27015");
    EXPECT_EQ(command.program, (home_ / "Applications/CrossOver.app/Contents/SharedSupport/CrossOver/bin/wine").string());
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"--bottle", "Steam Bottle", "--start", "steam://connect/127.0.0.1:27015"}));

    // A link to the game folder counts as the folder it names.
    fs::create_directories(home_ / "links");
    fs::create_directory_symlink(cs2, home_ / "links/cs2");
    const auto linked = launch::detect_crossover(launch::disk_queries(), home_, home_ / "links/cs2");
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->name, "Steam Bottle");
}

TEST_F(Bottles, FoldersThatLieInNoBottle)
{
    install_crossover();
    const fs::path outside = home_ / "Games/cs2";
    fs::create_directories(outside);
    fs::create_directories(bottles() / "b/other/cs2");
    fs::create_directories(bottles() / "b/drive_c");
    fs::create_directories(home_ / "Library/Application Support/CrossOver/Bottles2/b/drive_c/cs2");
    // In order: outside CrossOver altogether, in a bottle but beside its drive_c, the drive_c
    // itself, the bottle itself, and a sibling folder whose name merely begins with "Bottles",
    // which a plain comparison of text prefixes would let through.
    for (const fs::path& folder : {outside, bottles() / "b/other/cs2", bottles() / "b/drive_c", bottles() / "b",
                                   home_ / "Library/Application Support/CrossOver/Bottles2/b/drive_c/cs2"}) {
        SCOPED_TRACE(folder.string());
        EXPECT_FALSE(launch::detect_crossover(launch::disk_queries(), home_, folder));
    }
}

TEST(Launch, TheSystemWideCrossOverComesFirst)
{
    std::set<fs::path> files = {launch::wine_path("/Applications/CrossOver.app"),
                                launch::wine_path("/home/u/Applications/CrossOver.app")};
    // The first query says whether a file exists, the second resolves a path, here to itself, so
    // these made-up paths need no disk. The set is captured by reference: each erase below changes
    // what the next detection finds.
    launch::FileQueries queries{[&](const fs::path& p) { return files.count(p) > 0; },
                                [](const fs::path& p) { return p; }};
    // The game lies directly under drive_c here, so a match does not depend on Steam's usual
    // folders.
    const fs::path cs2 = "/home/u/Library/Application Support/CrossOver/Bottles/b/drive_c/cs2";
    EXPECT_EQ(launch::detect_crossover(queries, "/home/u", cs2)->application, "/Applications/CrossOver.app");
    files.erase(launch::wine_path("/Applications/CrossOver.app"));
    EXPECT_EQ(launch::detect_crossover(queries, "/home/u", cs2)->application, "/home/u/Applications/CrossOver.app");
    files.clear();
    EXPECT_FALSE(launch::detect_crossover(queries, "/home/u", cs2));
}

} // namespace
