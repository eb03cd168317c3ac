// A data folder that takes no file (here a file stands at its name; a read-only or full disk is the same to the
// launcher): the window still opens, and its first page says that the sign-in, the set-up and the language of this
// run will not be kept, before the player finds out by losing them.
#include "desktop/tests/gui/road_launcher.h"

#include "base/file.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;

class UnwritableDataFolderRoad : public RoadLauncher {
protected:
    UnwritableDataFolderRoad() : RoadLauncher("unwritable-data-folder-") {}

    void SetUp() override
    {
        // The launcher's shared data folder, by the Windows rule that the test's LOCALAPPDATA selects.
        ASSERT_TRUE(base::write_new_file(home_.root() / "local" / "tolvo", "not a folder\n", 0600).has_value());
        RoadLauncher::SetUp();
    }
};

TEST_F(UnwritableDataFolderRoad, TheFirstPageSaysNothingOfTheRunIsKept)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    auto flash = session->wait_for_element(".flash.flash-error[role=status]", 30s);
    ASSERT_TRUE(flash.has_value()) << diagnostics();
    EXPECT_EQ(session->text(*flash).value_or("?"),
              "The launcher's data folder cannot be written: your sign-in, set-up and chosen language are not kept "
              "after the launcher closes.");
    EXPECT_EQ(home_.count("launcher.start: the data folder takes no files; the sign-in, set-up and language of this "
                          "run are not kept error="),
              1u)
        << diagnostics();
    shot(*session, "first-page");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
