// The disk use below a folder: files in nested folders count, links are not followed, a missing folder is 0.
#include "core/matches/folder_size.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(FolderSize, CountsFilesBelowTheFolderWithoutFollowingLinks)
{
    fs::path root = fs::temp_directory_path() / ("folder-size-" + std::to_string(::getpid()));
    // Links left by an unfinished run under the same process id would make their creation below
    // throw.
    fs::remove_all(root);
    fs::create_directories(root / "a" / "b");
    // The temporary stream closes as its statement ends, so the bytes are in the file before the
    // folder is measured.
    std::ofstream(root / "one.bin") << std::string(100, 'x');
    std::ofstream(root / "a" / "b" / "two.bin") << std::string(23, 'y');
    fs::path outside = root.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "big.bin") << std::string(5000, 'z');
    fs::create_directory_symlink(outside, root / "a" / "link");
    fs::create_symlink(outside / "big.bin", root / "file-link");

    // 100 + 23 bytes; following either link would add 5000 more.
    EXPECT_EQ(matches::folder_size(root), 123u);
    EXPECT_EQ(matches::folder_size(root / "missing"), 0u);
    EXPECT_EQ(matches::folder_size(root / "one.bin"), 0u) << "a file is no folder";
    // Removing the tree removes its links but not their targets, so the outside folder goes
    // separately.
    fs::remove_all(root);
    fs::remove_all(outside);
}

} // namespace
