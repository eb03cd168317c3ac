#include "platform/shell/single_instance.h"

#include "platform/process.h"
#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include "base/hex.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Process;
using platform::shell::SingleInstance;

const fs::path peer_program = fs::path(SHELL_TEST_PROGRAMS) / "platform_shell_instance_peer";

// Reads one line from a child's stdout, waiting at most `timeout`; empty at end of file or on time-out.
std::string read_line(platform::UniqueFd& fd, std::chrono::milliseconds timeout = 10s)
{
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watch{fd.get(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watch, 1, int(left.count())) <= 0)
            return line;
        char c = 0;
        if (::read(fd.get(), &c, 1) != 1 || c == '\n')
            return line;
        line.push_back(c);
    }
}

std::string unhex(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int high = base::hex_digit_value(text[i]);
        int low = base::hex_digit_value(text[i + 1]);
        if (high < 0 || low < 0)
            return "<not hex>";
        bytes += static_cast<char>(high << 4 | low);
    }
    return text.size() % 2 == 0 ? bytes : "<not hex>";
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(root_.path() / "run");
        fs::permissions(root_.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
        env_.set("XDG_RUNTIME_DIR", (root_.path() / "run").string());
    }

    Process start_peer(std::vector<std::string> args, std::optional<fs::path> folder = std::nullopt)
    {
        args.insert(args.begin(), "marrowfin-test");
        auto process = Process::start(peer_program, {.args = std::move(args),
                                                     .working_folder = std::move(folder),
                                                     .stdout_mode = platform::Stdio::pipe});
        if (!process)
            throw std::runtime_error(process.error().to_string());
        return std::move(process).value();
    }

    fs::path instance_folder() const { return root_.path() / "run" / "marrowfin-test"; }

    platform::testing::TempFolder root_;
    platform::testing::ScopedEnv env_;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsArgumentsToTheFirstAndEnds)
{
    Process first = start_peer({});
    ASSERT_EQ(read_line(first.stdout_pipe()), "first");
    struct stat st {};
    ASSERT_EQ(::stat(instance_folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::vector<std::string> args = {"tolvo://auth?code=a+b", "two words", "line\nbreak", "", "--render-helper"};
    fs::create_directory(root_.path() / "elsewhere");
    Process second = start_peer(args, root_.path() / "elsewhere");
    EXPECT_EQ(read_line(second.stdout_pipe()), "handed-over");
    auto second_status = second.wait_for(10s);
    ASSERT_TRUE(second_status.has_value() && second_status->has_value());
    EXPECT_EQ(**second_status, platform::ExitStatus::exited(0));

    std::string folder_line = read_line(first.stdout_pipe());
    ASSERT_TRUE(folder_line.starts_with("folder ")) << folder_line;
    EXPECT_EQ(unhex(folder_line.substr(7)), (root_.path() / "elsewhere").string());
    std::vector<std::string> received;
    for (std::string line = read_line(first.stdout_pipe()); line.starts_with("arg "); line = read_line(first.stdout_pipe()))
        received.push_back(unhex(line.substr(4)));
    EXPECT_EQ(received, args);
    auto first_status = first.wait_for(10s);
    ASSERT_TRUE(first_status.has_value() && first_status->has_value());
    EXPECT_EQ(**first_status, platform::ExitStatus::exited(0));
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledCopyIsTakenOver)
{
    Process crashed = start_peer({});
    ASSERT_EQ(read_line(crashed.stdout_pipe()), "first");
    ASSERT_TRUE(crashed.kill().has_value());
    ASSERT_TRUE(crashed.wait().has_value());
    ASSERT_TRUE(fs::exists(instance_folder() / "instance.sock")) << "a killed copy cannot clean up";

    Process next = start_peer({});
    EXPECT_EQ(read_line(next.stdout_pipe()), "first");
    Process later = start_peer({"again"});
    EXPECT_EQ(read_line(later.stdout_pipe()), "handed-over");
    EXPECT_EQ(later.wait().value(), platform::ExitStatus::exited(0));
    EXPECT_EQ(next.wait().value(), platform::ExitStatus::exited(0));
}

TEST_F(SingleInstanceTest, TheFirstCopyCleansUpAndTheNextStartIsFirstAgain)
{
    platform::shell::SingleInstanceOptions options{.app_id = "marrowfin-test"};
    {
        auto outcome = SingleInstance::acquire(options);
        ASSERT_TRUE(outcome.has_value()) << platform::shell::to_string(outcome.error());
        ASSERT_TRUE(std::holds_alternative<SingleInstance>(*outcome));
        EXPECT_TRUE(fs::exists(instance_folder() / "instance.sock"));
    }
    EXPECT_FALSE(fs::exists(instance_folder() / "instance.sock"));
    auto again = SingleInstance::acquire(options);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(std::holds_alternative<SingleInstance>(*again));
}

TEST_F(SingleInstanceTest, RefusesUnsafeFoldersAndNames)
{
    fs::create_directory(instance_folder());
    fs::permissions(instance_folder(), fs::perms(0755), fs::perm_options::replace);
    auto open_folder = SingleInstance::acquire({.app_id = "marrowfin-test"});
    ASSERT_FALSE(open_folder.has_value());
    EXPECT_EQ(platform::shell::to_string(open_folder.error()),
              "refusing to use " + instance_folder().string() + ": other users can reach it");

    fs::create_symlink(root_.path(), root_.path() / "run" / "linked");
    auto linked = SingleInstance::acquire({.app_id = "linked"});
    ASSERT_FALSE(linked.has_value());
    EXPECT_NE(platform::shell::to_string(linked.error()).find("it is not a folder"), std::string::npos);

    for (const char* name : {"", "..", "a/b", "a b", "café"}) {
        SCOPED_TRACE(name);
        auto bad = SingleInstance::acquire({.app_id = name});
        ASSERT_FALSE(bad.has_value());
        EXPECT_TRUE(std::holds_alternative<platform::shell::BadInstanceName>(bad.error()));
    }
    EXPECT_FALSE(fs::exists(root_.path() / "run" / "a"));
}

TEST_F(SingleInstanceTest, ALaterStartGivesUpWhenTheFirstCopyNeverAnswers)
{
    auto outcome = SingleInstance::acquire({.app_id = "marrowfin-test"});
    ASSERT_TRUE(outcome.has_value());
    // The first copy holds the claim but never calls listen(): the later start is queued and nobody confirms.
    auto waiting = SingleInstance::acquire({.app_id = "marrowfin-test", .args = {"x"}, .timeout = 300ms});
    ASSERT_FALSE(waiting.has_value());
    EXPECT_TRUE(std::holds_alternative<platform::shell::NoAnswer>(waiting.error()));
}

} // namespace
