#include "contract/session_file.h"

#include "base/file.h"
#include "test-support/planted_files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(SessionFile, AWriteTakesAwayWhatProgramsThatCrashedMidWriteLeft)
{
    const fs::path folder = fs::temp_directory_path() / ("session-file-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const contract::session_file::StoreData data{"nightly", folder};
    // Two sign-ins cut short by a crash, and the temporary of a program that still runs.
    const fs::path crashed[] = {
        folder / (".session-nightly." + std::to_string(test_support::ended_process_id()) + ".tmp"),
        folder / (".session-nightly." + std::to_string(test_support::ended_process_id()) + ".tmp"),
    };
    const fs::path running = folder / ".session-nightly.1.tmp";
    const fs::path other_channel = folder / (".session-beta." + std::to_string(test_support::ended_process_id()) + ".tmp");
    for (const fs::path& file : {crashed[0], crashed[1], running, other_channel})
        std::ofstream(file) << "half";

    ASSERT_TRUE(contract::session_file::write(data, "token").has_value());
    EXPECT_EQ(contract::session_file::read(data).value(), "token");
    for (const fs::path& left : crashed)
        EXPECT_FALSE(fs::exists(left)) << left;
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other_channel)); // the beta launcher's next sign-in takes its own away
    EXPECT_FALSE(fs::exists(folder / contract::session_file::temporary_name(data)));
    fs::remove_all(folder);
}

// The sign-in file holds the session's token: no other user of the computer may read it, whatever the umask lets
// a new file be.
TEST(SessionFile, OnlyItsOwnerMayReadOrWriteTheFile)
{
    const fs::path folder = fs::temp_directory_path() / ("session-file-mode-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const contract::session_file::StoreData data{"nightly", folder};
    const mode_t umask_before = ::umask(0);
    auto written = contract::session_file::write(data, "token");
    ::umask(umask_before);
    ASSERT_TRUE(written.has_value());
    ASSERT_TRUE(*written);
    auto file = folder / contract::session_file::file_name(data);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contract::session_file::read(data).value(), "token");
    fs::remove_all(folder);
}

} // namespace
