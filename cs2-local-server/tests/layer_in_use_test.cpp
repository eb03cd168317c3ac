// Clearing a game layer: a layer whose server program still runs stays untouched, and stale layers set aside
// earlier go with the next clear.
#include "cs2-local-server/play/game_layer.h"

#include <fmt/format.h>
#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;
namespace play = local_server::play;

// Each test gets its own home folder with a small layer in it: one program and one crash dump
// beside it, so a test can tell a layer left whole from one that was cleared.
class LayerInUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = temp_->path();
        layer_ = home_ / "game";
        fs::create_directories(layer_ / "bin/linuxsteamrt64");
        // A real executable stands in as the server program, since the first test has to start it
        // from inside the layer.
        fs::copy_file("/bin/sleep", layer_ / "bin/linuxsteamrt64/cs2");
        std::ofstream(layer_ / "bin/linuxsteamrt64/crash_0001.mdmp") << "dump";
    }
    void TearDown() override { temp_.reset(); }

    std::optional<test_support::TempFolder> temp_{std::in_place, "layer-use"};
    fs::path home_;
    fs::path layer_;
};

TEST_F(LayerInUse, ARunningProgramKeepsItsLayerUntilItEnds)
{
    auto program = (layer_ / "bin/linuxsteamrt64/cs2").string();
    // The argument list must end in a null pointer; 60 is the seconds the program sleeps, long
    // enough to outlast the clear.
    char* argv[] = {program.data(), const_cast<char*>("60"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
    // The result is only stored here: a failed ASSERT leaves the test at once, so the child is
    // killed and reaped before anything is checked.
    auto cleared = play::clear_game_layer(layer_, play::program_probe(local_server::Layer::Linux), home_ / "crashes");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_FALSE(cleared);
    EXPECT_EQ(cleared.error().code, std::make_error_code(std::errc::device_or_resource_busy));
    EXPECT_TRUE(fs::exists(layer_ / "bin/linuxsteamrt64/cs2"));
    EXPECT_TRUE(fs::exists(layer_ / "bin/linuxsteamrt64/crash_0001.mdmp")) << "nothing of a layer in use is touched";

    // With the child reaped, the same call on the same layer now succeeds.
    ASSERT_TRUE(play::clear_game_layer(layer_, play::program_probe(local_server::Layer::Linux), home_ / "crashes"));
    EXPECT_FALSE(fs::exists(layer_));
}

TEST_F(LayerInUse, StaleLayersBesideItGoAndAsideNamesSkipTakenOnes)
{
    auto first = play::aside_name(layer_);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), fmt::format("game.old-{}-0", ::getpid()));
    // aside_name only proposes a name, so the test creates the folders itself; with 0 and 1 taken
    // the next proposal is 2.
    fs::create_directories(*first / "csgo");
    fs::create_directories(home_ / fmt::format("game.old-{}-1", ::getpid()));
    EXPECT_EQ(play::aside_name(layer_)->filename(), fmt::format("game.old-{}-2", ::getpid()));

    ASSERT_TRUE(play::drop_game_layer(home_, play::program_probe(local_server::Layer::Linux)));
    EXPECT_FALSE(fs::exists(layer_));
    EXPECT_FALSE(fs::exists(*first));
    // Number 0 is proposed again because its folder is gone.
    EXPECT_EQ(play::aside_name(layer_)->filename(), fmt::format("game.old-{}-0", ::getpid()));
    EXPECT_TRUE(fs::exists(home_ / "crashes/crash_0001.mdmp")) << "the layer's crash dump was rescued first";
}

} // namespace
