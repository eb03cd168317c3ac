// A test's own folder goes with the test, also in a parameterised test, whose name holds a "/".
#include "base/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

} // namespace
