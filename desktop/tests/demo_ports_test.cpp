#include "desktop/matches/demo_ports.h"

#include "replay/tests/demo_builder.h"
#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(DemoPorts, TheReaderConvertsWhatTheParserReadsForThePlayer)
{
    // The process id keeps test processes that run at the same time from writing to each other's
    // file.
    const fs::path demo = fs::temp_directory_path() / ("demo-ports-" + std::to_string(::getpid()) + ".dem");
    {
        // The inner block closes the stream, so that all bytes are in the file before the reader
        // opens it.
        std::ofstream out(demo, std::ios::binary);
        // The length is given because the text ends in a zero byte that belongs to the file. These
        // 8 bytes and the 64 below make the 72 the parser must be handed.
        out.write("PBDEMS2\0", 8);
        out << std::string(64, 'x');
    }
    demo_builder::MatchShape shape;
    shape.minutes = 4;
    shape.rounds = 4;
    shape.grenades = 4;
    cs2_demo::Demo built = demo_builder::full_match(shape);
    std::vector<std::size_t> sizes;
    // This parser notes how many bytes it got and returns the built demo whatever they are, so the
    // filler after the first 8 bytes never has to parse.
    desktop::matches::ConvertingDemoReader reader({[&](std::vector<std::uint8_t> bytes) {
        sizes.push_back(bytes.size());
        return base::Result<cs2_demo::Demo, cs2_demo::DemoError>(built);
    }});
    // The reader is asked for the player by Steam id, while the header names that player by index:
    // the id of players.at(1) has to come back as 1.
    auto read = reader.read(demo, built.players.at(1).steam_id);
    ASSERT_TRUE(read) << replay::describe_demo_error(read.error());
    // Checked before the second read below, so the list can hold only what the first one passed
    // on.
    EXPECT_EQ(sizes, std::vector<std::size_t>{72});
    EXPECT_EQ(read->header.me, 1u);
    EXPECT_EQ(read->header.rounds.size(), 4u);
    EXPECT_EQ(read->rounds.size(), 4u);
    // With no player asked for, the header names none, rather than falling back to the first.
    EXPECT_EQ(reader.read(demo, std::nullopt)->header.me, std::nullopt);

    fs::remove(demo);
}

TEST(DemoPorts, TheLaunchersParserReadsARealDemoAndRefusesADamagedOne)
{
    const fs::path demo = fs::temp_directory_path() / ("demo-ports-real-" + std::to_string(::getpid()) + ".dem");
    // Truncating matters for the second use: the halved demo is shorter, and the old tail would
    // otherwise stay behind it. The stream closes when the lambda returns, before any read.
    auto write = [&](const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(demo, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    desktop::matches::ConvertingDemoReader reader(desktop::matches::demo_parser());

    write(demo_writer::full_match(3));
    auto read = reader.read(demo, std::nullopt);
    ASSERT_TRUE(read) << replay::describe_demo_error(read.error());
    EXPECT_GE(read->header.rounds.size(), 3u);
    // The header and the converted rounds must agree, however many rounds above three the parser
    // finds.
    EXPECT_EQ(read->rounds.size(), read->header.rounds.size());

    std::vector<std::uint8_t> cut = demo_writer::full_match(3);
    // The first half stays as it was, so the demo still starts correctly and the refusal has to
    // come from the missing end.
    cut.resize(cut.size() / 2);
    write(cut);
    auto refused = reader.read(demo, std::nullopt);
    ASSERT_FALSE(refused);
    EXPECT_NE(replay::describe_demo_error(refused.error()).find("cut off"), std::string::npos)
        << replay::describe_demo_error(refused.error());
    fs::remove(demo);
}

// A read held to a share too small for the demo's tables is refused for that budget alone, and says so; the same
// demo reads with the reader's own budget, and a share that holds its tables reads it too.
TEST(DemoPorts, AReadHeldToAShareTooSmallForItsTablesSaysSoAndReadsWithTheWholeBudget)
{
    const fs::path demo = fs::temp_directory_path() / ("demo-ports-share-" + std::to_string(::getpid()) + ".dem");
    {
        std::vector<std::uint8_t> bytes = demo_writer::full_match(3);
        std::ofstream out(demo, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The first parser serves plain reads; the second argument makes a parser for the memory limit
    // it is given, which read_within needs.
    desktop::matches::ConvertingDemoReader reader(
        desktop::matches::demo_parser(),
        [](std::uint64_t most_memory) { return desktop::matches::demo_parser(most_memory); });
    // Starts as false, so the true expected below can only come from the call.
    bool over_budget = false;
    auto refused = reader.read_within(demo, std::nullopt, 4096, over_budget);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(over_budget) << replay::describe_demo_error(refused.error());
    EXPECT_NE(replay::describe_demo_error(refused.error()).find(cs2_demo::memory_budget_name), std::string::npos);

    // Both named ends are tried: even the floor has to hold this demo's tables.
    for (std::uint64_t budget : {cs2_demo::memory_floor, cs2_demo::memory_ceiling}) {
        SCOPED_TRACE(budget);
        // Set to true on purpose: a read that succeeds must clear the flag, not merely leave it
        // alone.
        over_budget = true;
        auto read = reader.read_within(demo, std::nullopt, budget, over_budget);
        ASSERT_TRUE(read) << replay::describe_demo_error(read.error());
        EXPECT_FALSE(over_budget);
        EXPECT_GE(read->header.rounds.size(), 3u);
    }
    // A damaged demo refused beside others is no fault of its share.
    std::vector<std::uint8_t> cut = demo_writer::full_match(3);
    cut.resize(cut.size() / 2);
    {
        std::ofstream out(demo, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    over_budget = true;
    // The floor was enough for the whole demo above, so this refusal is due to the cut, and the
    // flag must come back false.
    EXPECT_FALSE(reader.read_within(demo, std::nullopt, cs2_demo::memory_floor, over_budget));
    EXPECT_FALSE(over_budget);
    fs::remove(demo);
}

TEST(DemoPorts, ReplaysFoldersAreAskedForOnceAndLieBelowEachGameFolder)
{
    // This function takes the "game" folder itself, whereas the search below returns install
    // folders, to which "game" is still added.
    EXPECT_EQ(desktop::matches::replays_folder("/games/cs2/game"), fs::path("/games/cs2/game/csgo/replays"));
    int asked = 0;
    desktop::matches::DesktopReplayFolders folders(
        [&] {
            ++asked;
            return std::vector<fs::path>{"/a", "/b"};
        },
        nullptr, fs::path("/home/u/Downloads"));
    auto expected = std::vector<fs::path>{"/a/game/csgo/replays", "/b/game/csgo/replays"};
    EXPECT_EQ(folders.folders(), expected);
    // The second call must give the same list from the first search's result; the counter below
    // stays at 1.
    EXPECT_EQ(folders.folders(), expected);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(folders.downloads_folder(), fs::path("/home/u/Downloads"));
}

// The CS2 folder the player picked is scanned too, asked afresh on every call, and only once when the search found
// the same install under another name (here through a link to the library).
TEST(DemoPorts, TheChosenCs2FolderIsScannedBesideTheFoundInstalls)
{
    const fs::path top = fs::temp_directory_path() / ("demo-ports-chosen-" + std::to_string(::getpid()));
    const fs::path found = top / "steam/steamapps/common/Counter-Strike Global Offensive";
    const fs::path picked = top / "picked/cs2";
    fs::create_directories(found / "game/csgo/replays");
    fs::create_directories(picked / "game/csgo/replays");
    fs::create_directory_symlink(top / "steam", top / "steam-link");
    // Differs from the found path twice, by the link and by the slash at its end, so comparing the
    // texts alone would list the install twice.
    const fs::path found_by_link = top / "steam-link/steamapps/common/Counter-Strike Global Offensive/";

    struct Case {
        const char* name;
        std::optional<fs::path> chosen;
        std::vector<fs::path> expected;
    };
    const Case cases[] = {
        {"nothing chosen", std::nullopt, {found / "game/csgo/replays"}},
        {"a folder of its own", picked, {found / "game/csgo/replays", picked / "game/csgo/replays"}},
        {"the found install", found, {found / "game/csgo/replays"}},
        {"the found install through a link", found_by_link, {found / "game/csgo/replays"}},
    };
    for (const auto& c : cases) {
        std::optional<fs::path> chosen;
        // Made anew for each case, since an object keeps the installs it found. The choice is
        // captured by reference, so the assignment below reaches this same object.
        desktop::matches::DesktopReplayFolders folders([&] { return std::vector<fs::path>{found}; },
                                                       [&] { return chosen; }, std::nullopt);
        // This call runs the search while nothing is chosen; the next one must still notice the
        // choice.
        EXPECT_EQ(folders.folders(), std::vector<fs::path>{found / "game/csgo/replays"}) << c.name;
        // Picked while the launcher runs.
        chosen = c.chosen;
        // Found installs come first and keep the spelling of the search, also when the player
        // picked the same folder through the link.
        EXPECT_EQ(folders.folders(), c.expected) << c.name;
    }
    // Removes the link itself without following it, so the order in which the entries go does not
    // matter.
    fs::remove_all(top);
}

TEST(DemoPorts, TheDialogOffersTheFourDemoEndings)
{
    // Without a translation source the title is empty, while the filter still has its name.
    auto options = desktop::matches::demo_dialog_options(nullptr, "en");
    EXPECT_TRUE(options.multiple);
    EXPECT_EQ(options.title, "");
    ASSERT_EQ(options.filters.size(), 1u);
    EXPECT_EQ(options.filters[0].name, "CS2");
    // The packed forms are listed with both parts of their ending and without a leading dot.
    EXPECT_EQ(options.filters[0].extensions, (std::vector<std::string>{"dem", "dem.zst", "dem.gz", "dem.bz2"}));
}

} // namespace
