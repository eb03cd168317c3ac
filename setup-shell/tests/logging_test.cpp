// The setup's log file: a start empties it, but not while another run of the setup still writes it.
#include "setup-shell/logging.h"

#include "setup-core/tests/setup_home.h"

#include "base/log_entry.h"
#include "test-support/log_lines.h"

#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string log_text(const fs::path& file)
{
    spdlog::default_logger()->flush();
    return setup::testing::read_bytes(file);
}

TEST(SetupLog, ASecondStartKeepsTheRunningSetupsLinesAndALaterStartEmptiesIt)
{
    setup::testing::SetupHome home;
    auto path = setup::shell::log_path("tolvo-setup.log");
    ASSERT_EQ(path, home.setup_folder() / "tolvo-setup.log");
    const fs::path file = *path;
    std::ofstream(file) << "the last run's line\n";

    // A later start, the last run being over: its log begins afresh. The child is that start and ends.
    pid_t child = ::fork();
    if (child == 0) {
        setup::shell::init_logging("tolvo-setup.log");
        spdlog::info("setup: the earlier run");
        spdlog::default_logger()->flush();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    auto first = log_text(file);
    EXPECT_EQ(first.find("the last run's line"), std::string::npos) << first;
    EXPECT_NE(first.find("setup: the earlier run"), std::string::npos) << first;

    // This process is the running setup; a second start while it runs adds to its log.
    setup::shell::init_logging("tolvo-setup.log");
    spdlog::info("setup: the window starts");
    child = ::fork();
    if (child == 0) {
        setup::shell::init_logging("tolvo-setup.log");
        spdlog::info("setup: a second start");
        spdlog::default_logger()->flush();
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    spdlog::info("setup: the running window goes on");
    auto text = log_text(file);
    EXPECT_EQ(text.find("setup: the earlier run"), std::string::npos) << "this start emptied it: " << text;
    auto running = text.find("setup: the window starts");
    auto second = text.find("setup: a second start");
    auto after = text.find("setup: the running window goes on");
    EXPECT_NE(running, std::string::npos) << text;
    EXPECT_NE(second, std::string::npos) << text;
    EXPECT_NE(after, std::string::npos) << text;
    // Later tests log nowhere rather than into this test's folder.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test"));
}

TEST(SetupLog, TheLogIsWrittenOnlyIntoTheUsersOwnFolderAndNeverThroughAnotherUsersLink)
{
    setup::testing::SetupHome home;
    // Another user's links where the log once was, in the shared temporary folder, and a folder of theirs open to
    // all where the setup's own folder belongs.
    const fs::path victim = home.root() / "their file";
    std::ofstream(victim) << "theirs";
    fs::create_symlink(victim, home.temp() / "tolvo-setup.log");

    setup::shell::init_logging("tolvo-setup.log");
    spdlog::info("setup: a line of this run");
    EXPECT_NE(log_text(home.setup_folder() / "tolvo-setup.log").find("setup: a line of this run"), std::string::npos);
    EXPECT_EQ(setup::testing::read_bytes(victim), "theirs");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test"));

    fs::remove_all(home.setup_folder());
    const fs::path theirs = home.root() / "theirs";
    fs::create_directory(theirs);
    fs::permissions(theirs, fs::perms::all);
    fs::create_directory_symlink(theirs, home.setup_folder());
    EXPECT_FALSE(setup::shell::log_path("tolvo-setup.log").has_value());
    setup::shell::init_logging("tolvo-setup.log");
    spdlog::info("setup: a line with nowhere to go");
    spdlog::default_logger()->flush();
    EXPECT_TRUE(fs::is_empty(theirs)) << "nothing goes into a folder another user can reach";
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test"));
}

// The setup's log goes out with a support ticket too: a folder name, a process's output or an answer written into
// an entry never makes it more than one line.
TEST(SetupLog, EachEntryIsOneLineOfUtf8UnderTheCutWhateverItsOutsideTextsHold)
{
    setup::testing::SetupHome home;
    setup::shell::init_logging("tolvo-setup.log");
    const auto texts = test_support::crafted_outside_texts();
    for (const auto& crafted : texts)
        spdlog::warn("setup.copy: a file could not be copied path={}", crafted.text);
    const std::string text = log_text(home.setup_folder() / "tolvo-setup.log");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test"));
    EXPECT_EQ(test_support::log_lines(text).size(), texts.size()) << text.substr(0, 2000);
    EXPECT_EQ(test_support::one_line_faults(text, base::log_entry_limit + 64), "");
}

} // namespace
