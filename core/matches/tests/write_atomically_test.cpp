/*
 * Checks write_atomically against real files in a folder of the test's own. The fixture opens that
 * folder before a test, and file_count looks at what a write left in it. The tests go through a
 * replaced target, a folder that does not exist and a rename that fails, looking both at the
 * result and at the files on disk.
 */
#include "core/matches/write_atomically.h"

#include "base/file.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;

class WriteAtomically : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = temp_->path();
        fs::create_directories(folder_);
    }
    void TearDown() override { temp_.reset(); }
    std::size_t file_count() const
    {
        // Counts folders as well as files, one level deep, so a leftover temporary shows up as one
        // entry too many.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    std::optional<test_support::TempFolder> temp_{std::in_place, "write-atomically"};
    fs::path folder_;
};

TEST_F(WriteAtomically, ReplacesTheTargetWholeAndLeavesNoTemporary)
{
    ASSERT_TRUE(matches::write_atomically(folder_, "index.json", "{\"old\":true}").has_value());
    // A leftover temporary of this process is emptied and reused, never refused.
    {
        // The inner block closes the stream, which puts the text on disk before the next write.
        // Without truncation its tail would follow the two bytes of "{}".
        std::ofstream leftover(folder_ / matches::temporary_name("index.json"));
        leftover << "a much longer leftover that must not survive in the target";
    }
    ASSERT_TRUE(matches::write_atomically(folder_, "index.json", "{}").has_value());
    EXPECT_EQ(base::read_file(folder_ / "index.json", test_file_limit).value(), "{}");
    ASSERT_TRUE(matches::write_atomically(folder_, "index.json", "").has_value());
    EXPECT_EQ(base::read_file(folder_ / "index.json", test_file_limit).value(), "");
    EXPECT_EQ(file_count(), 1u);
    EXPECT_EQ(matches::temporary_name("index.json"), "index.json.tmp-" + std::to_string(::getpid()));
}

TEST_F(WriteAtomically, AMissingFolderFailsAndCreatesNothing)
{
    auto missing = folder_ / "gone";
    // The temporary belongs in the same missing folder, so the write fails before there is
    // anything to rename.
    auto result = matches::write_atomically(missing, "notes.json", "[]");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(WriteAtomically, AFailedRenameKeepsTheOldTargetAndRemovesTheTemporary)
{
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(folder_ / "notes.json");
    // Writing the temporary can succeed here; it is the rename of a file over a folder that the
    // system refuses.
    auto result = matches::write_atomically(folder_, "notes.json", "[]");
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(fs::is_directory(folder_ / "notes.json"));
    EXPECT_FALSE(fs::exists(folder_ / matches::temporary_name("notes.json")));
}

} // namespace
