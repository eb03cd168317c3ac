// A test's own folder goes with the test, also in a parameterised test, whose name holds a "/", and also when a death
// test's child, which runs the test anew and ends past every destructor, made it.
#include "base/tests/temp_folder.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TempFolderOfACase : public ::testing::TestWithParam<int> {};

TEST_P(TempFolderOfACase, StandsInTheTemporaryFolderAndGoesWithEverythingInIt)
{
    namespace fs = std::filesystem;
    fs::path kept;
    {
        base::testing::TempFolder folder("temp-folder");
        kept = folder.path();
        EXPECT_EQ(kept.parent_path(), fs::temp_directory_path()) << kept;
        EXPECT_TRUE(fs::is_directory(kept));
        std::ofstream(kept / "a.txt") << "a";
    }
    // Nothing is left under the temporary folder of what the name made, the folder itself or one it stood in.
    const fs::path first = fs::temp_directory_path() / *kept.lexically_relative(fs::temp_directory_path()).begin();
    EXPECT_FALSE(fs::exists(first)) << first;
}

INSTANTIATE_TEST_SUITE_P(Cases, TempFolderOfACase, ::testing::Values(1, 2));

// Its child, run anew, makes the folder again and ends before the folder's end.
TEST(TempFolderDeathTest, AChildEndsPastItsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    base::testing::TempFolder folder("death-test");
    EXPECT_EXIT(
        {
            std::ofstream(folder.path() / "kept") << "written by the child";
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TempFolder, ARunOfTheDeathTestsLeavesNothingInItsTemporaryFolder)
{
    base::testing::TempFolder tmp("run-again");
    const test_support::RunAgain run = test_support::run_again_in(tmp.path(), "*DeathTest.*");
    EXPECT_TRUE(run.passed);
    EXPECT_EQ(run.left, std::vector<std::string>{});
}

} // namespace
