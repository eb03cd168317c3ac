#include "desktop/matches/demo_ports.h"

#include "replay/tests/demo_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(DemoPorts, TheReaderConvertsWhatTheParserReadsForThePlayer)
{
    const fs::path demo = fs::temp_directory_path() / ("demo-ports-" + std::to_string(::getpid()) + ".dem");
    {
        std::ofstream out(demo, std::ios::binary);
        out.write("PBDEMS2\0", 8);
        out << std::string(64, 'x');
    }
    demo_builder::MatchShape shape;
    shape.minutes = 4;
    shape.rounds = 4;
    shape.grenades = 4;
    cs2_demo::Demo built = demo_builder::full_match(shape);
    std::vector<std::size_t> sizes;
    desktop::matches::ConvertingDemoReader reader([&](std::vector<std::uint8_t> bytes) {
        sizes.push_back(bytes.size());
        return base::Result<cs2_demo::Demo, cs2_demo::DemoError>(built);
    });
    auto read = reader.read(demo, built.players.at(1).steam_id);
    ASSERT_TRUE(read) << replay::describe_demo_error(read.error());
    EXPECT_EQ(sizes, std::vector<std::size_t>{72});
    EXPECT_EQ(read->header.me, 1u);
    EXPECT_EQ(read->header.rounds.size(), 4u);
    EXPECT_EQ(read->rounds.size(), 4u);
    EXPECT_EQ(reader.read(demo, std::nullopt)->header.me, std::nullopt);

    desktop::matches::ConvertingDemoReader none(desktop::matches::no_demo_parser());
    auto refused = none.read(demo, 1);
    ASSERT_FALSE(refused);
    EXPECT_NE(replay::describe_demo_error(refused.error()).find("this launcher has no demo reader"), std::string::npos);
    fs::remove(demo);
}

TEST(DemoPorts, ReplaysFoldersAreAskedForOnceAndLieBelowEachGameFolder)
{
    EXPECT_EQ(desktop::matches::replays_folder("/games/cs2/game"), fs::path("/games/cs2/game/csgo/replays"));
    int asked = 0;
    desktop::matches::DesktopReplayFolders folders(
        [&] {
            ++asked;
            return std::vector<fs::path>{"/a", "/b"};
        },
        fs::path("/home/u/Downloads"));
    auto expected = std::vector<fs::path>{"/a/game/csgo/replays", "/b/game/csgo/replays"};
    EXPECT_EQ(folders.folders(), expected);
    EXPECT_EQ(folders.folders(), expected);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(folders.downloads_folder(), fs::path("/home/u/Downloads"));
}

TEST(DemoPorts, TheDialogOffersTheFourDemoEndings)
{
    auto options = desktop::matches::demo_dialog_options(nullptr, "en");
    EXPECT_TRUE(options.multiple);
    EXPECT_EQ(options.title, "");
    ASSERT_EQ(options.filters.size(), 1u);
    EXPECT_EQ(options.filters[0].name, "CS2");
    EXPECT_EQ(options.filters[0].extensions, (std::vector<std::string>{"dem", "dem.zst", "dem.gz", "dem.bz2"}));
}

} // namespace
