// A test's folder goes with the test, also when a death test's child, which runs the test anew and ends past every
// destructor, made it.
#include "replay/tests/temp_folder.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Its child, run anew, makes the folder again and ends before the folder's end.
TEST(ReplayTempFolderDeathTest, AChildEndsPastItsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    replay_test::TempFolder folder;
    EXPECT_EXIT(
        {
            std::ofstream(folder / "kept") << "written by the child";
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ReplayTempFolder, ARunOfTheDeathTestsLeavesNothingInItsTemporaryFolder)
{
    replay_test::TempFolder tmp;
    const test_support::RunAgain run = test_support::run_again_in(tmp.path(), "*DeathTest.*");
    EXPECT_TRUE(run.passed);
    EXPECT_EQ(run.left, std::vector<std::string>{});
}

} // namespace
