// A game layer beside the installation, for a home that hard links cannot reach the installation's volume from:
// its name, where it goes, how game-at names it, and its removal.
#include "cs2-local-server/play/game_layer.h"

#include <fmt/format.h>
#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
namespace play = local_server::play;
using local_server::Layer;

// Each test works in a temp tree of its own with the home at data/server-stable; the "/data/" in
// that path is what not_from_homes goes by.
class LinkFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        top_ = temp_->path();
        home_ = top_ / "data/server-stable";
        fs::create_directories(home_);
    }
    void TearDown() override { temp_.reset(); }

    void install(const fs::path& cs2)
    {
        fs::create_directories(cs2 / "game/csgo");
        std::ofstream(cs2 / "game/csgo/gameinfo.gi") << "x";
    }
    // Replaces the whole text, byte for byte; the stream closes at the end of the statement, so
    // game_dir can read the file on the next line.
    void write_game_at(std::string_view text) { std::ofstream(home_ / "game-at", std::ios::binary) << text; }

    std::optional<test_support::TempFolder> temp_{std::in_place, "link-folder"};
    fs::path top_;
    fs::path home_;
};

// Refuses every pair of folders, so that choose_game_layer finds no place at all.
bool never(const fs::path&, const fs::path&)
{
    return false;
}
// Hard links reach the installation from anywhere but the home's own volume.
bool not_from_homes(const fs::path&, const fs::path& folder)
{
    // Judges by the path's text alone: a folder under top_/data fails, one under top_/SteamLibrary
    // or top_/Games passes.
    return folder.string().find("/data/") == std::string::npos;
}

TEST(LinkFolderName, IsTheHomeNameAndTheHashOfItsKey)
{
    // The literal pins the hash: game_dir accepts only a folder of this name, so another hash
    // would cut homes off from the layers their game-at files name.
    EXPECT_EQ(play::link_folder_name("/srv/homes/server-stable"), "server-stable-99015dc572d3da61");
    EXPECT_EQ(play::link_folder_name("/srv/homes/server-stable/"), play::link_folder_name("/srv/homes/server-stable"));
    EXPECT_NE(play::link_folder_name("/srv/homes/Server-stable"), play::link_folder_name("/srv/homes/server-stable"));
}

TEST_F(LinkFolder, GoesIntoTheSteamLibraryOrBesideTheInstallation)
{
    auto library = top_ / "SteamLibrary";
    auto cs2 = library / "steamapps/common/Counter-Strike Global Offensive";
    install(cs2);
    auto name = *play::link_folder_name(home_);
    EXPECT_EQ(play::choose_game_layer(Layer::Linux, cs2, home_), home_ / "game") << "one volume: in the home";
    // With the home refused, the layer goes to the folder that holds steamapps, three levels above
    // the installation.
    EXPECT_EQ(play::choose_game_layer(Layer::Linux, cs2, home_, not_from_homes), library / "tolvo" / name / "game");
    // Choosing a place already makes the link folder, before a layer is built in it.
    EXPECT_TRUE(fs::is_directory(library / "tolvo" / name));

    auto games = top_ / "Games/CS2";
    install(games);
    // No steamapps lies above this installation, so the folder that holds it takes the tolvo
    // folder.
    EXPECT_EQ(play::choose_game_layer(Layer::Windows, games, home_, not_from_homes), top_ / "Games/tolvo" / name / "game");

    // No place at all: the folders made for it go again.
    EXPECT_FALSE(play::choose_game_layer(Layer::Linux, games, home_, never));
    EXPECT_FALSE(fs::exists(top_ / "Games/tolvo"));
}

TEST_F(LinkFolder, GameAtNamesOnlyThisHomesLinkFolder)
{
    auto name = *play::link_folder_name(home_);
    auto layer = top_ / "lib/tolvo" / name / "game";
    fs::create_directories(layer / "csgo");
    write_game_at(layer.string() + "\n");
    EXPECT_EQ(play::game_dir(home_), layer);

    // A parent step is refused even where the folder it reaches would have a layer's names.
    fs::create_directories(top_ / "elsewhere/tolvo" / name / "game/csgo");
    // In turn: a relative path, a detour through ".." back to the same folder, four steps up to
    // top_ and down into elsewhere, another hash, a parent not named tolvo, and the right path
    // with too many newlines after it.
    const std::string refused[] = {
        "game\n",
        (top_ / "lib/tolvo" / name / ".." / name / "game").string(),
        (layer / "../../../../elsewhere/tolvo" / name / "game").string(),
        (top_ / "lib/tolvo/server-stable-0000000000000000/game").string(),
        (top_ / "lib/other" / name / "game").string(),
        layer.string() + std::string(4097, '\n'),
    };
    for (const auto& text : refused) {
        SCOPED_TRACE(text.substr(0, 120));
        write_game_at(text);
        // A refusal is no error: game_dir falls back to the home's own game folder, which does not
        // even exist here.
        EXPECT_EQ(play::game_dir(home_), home_ / "game");
    }

    // A link above the layer makes it no layer of this home.
    write_game_at(layer.string() + "\n");
    fs::create_directories(top_ / "real");
    fs::rename(top_ / "lib/tolvo", top_ / "real/tolvo");
    // The text in game-at still reaches the same folders through this link, so only the link
    // itself can cause the fallback.
    fs::create_directory_symlink(top_ / "real/tolvo", top_ / "lib/tolvo");
    EXPECT_EQ(play::game_dir(home_), home_ / "game");
}

TEST_F(LinkFolder, DroppingTheLayerRemovesItsFoldersAndGameAt)
{
    auto name = *play::link_folder_name(home_);
    auto layer = top_ / "lib/tolvo" / name / "game";
    fs::create_directories(layer / "csgo");
    // A layer in the home and one beside the installation exist at once, and one call has to
    // remove both.
    fs::create_directories(home_ / "game/csgo");
    write_game_at(layer.string() + "\n");
    ASSERT_TRUE(play::drop_game_layer(home_, play::program_probe(Layer::Linux)));
    EXPECT_FALSE(fs::exists(top_ / "lib/tolvo"));
    EXPECT_FALSE(fs::exists(home_ / "game"));
    EXPECT_FALSE(fs::exists(home_ / "game-at"));
    EXPECT_TRUE(fs::exists(top_ / "lib"));
}

} // namespace
