/*
 * Drives Opener with small shell scripts written into a temporary folder, so what a handler
 * received, printed or returned can be checked without a desktop. The fixture's script records its
 * arguments in a file; the tests read that file back after open_url or open_path, or check that it
 * does not exist when nothing should have been started. Other scripts fail, linger or leave a
 * background process behind. The search for a system opener runs against a PATH made for the test,
 * and finds programs there without starting them.
 */
#include "platform/shell/opener.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::shell::LinkKind;
using platform::shell::Opener;
using platform::shell::OpenError;
using platform::shell::OpenerProgram;

// Writes an executable shell script.
void write_program(const fs::path& path, const std::string& body)
{
    // The mode gives the execute bits without which the script could not be started, and the #!
    // line is put in front here, so body holds only commands. A failed ASSERT_TRUE in this helper
    // returns from the helper alone; the calling test goes on.
    ASSERT_TRUE(base::write_file_atomic(path, "#!/bin/sh\n" + body, path.filename().string() + ".tmp",
                                        {.mode = 0755})
                    .has_value());
}

// The arguments the fake opener received, split at the NUL bytes it wrote after each.
std::vector<std::string> recorded_args(const fs::path& file)
{
    // A record that cannot be read counts as empty text and gives an empty list, which then
    // differs from the arguments the caller expects.
    std::string text = base::read_file(file, test_file_limit).value_or("");
    std::vector<std::string> args;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\0', start);
        // For "open", NUL, "x", NUL the first turn finds the NUL at 4, stores "open" and goes on
        // at 5. Two NUL bytes in a row give an empty argument, so that one is kept too.
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

// Gives each test its own folder with a recording handler in it, so no record of one test can be
// seen by another.
class OpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        record_ = folder_.path() / "args";
        // printf repeats its format for each argument, and the quoted "$@" keeps an argument with
        // spaces whole. The redirection empties the file first, so the record shows the latest
        // call only.
        write_program(folder_.path() / "fake-gio", "printf '%s\\0' \"$@\" > '" + record_.string() + "'\n");
    }

    // The word "open" goes in front of the target, as gio needs it. The wait is how long the
    // opener watches the handler; the fake ends at once, so 5 s is just an upper bound.
    Opener fake(std::chrono::milliseconds wait = 5s) const
    {
        return Opener(OpenerProgram{folder_.path() / "fake-gio", {"open"}}, wait);
    }

    platform::testing::TempFolder folder_;
    // Exists only after fake-gio has run, so its absence shows that no handler was started.
    fs::path record_;
};

// Calls url_arguments alone, so no case starts a program, not even the accepted ones.
TEST_F(OpenerTest, BuildsOneArgumentHoldingExactlyTheCheckedText)
{
    struct Case {
        const char* text;
        LinkKind kind;
        std::string expected; // the argument, or the error's text
    };
    const Case cases[] = {
        {"https://example.com/a b?q=1;rm -rf ~&x=$(id)", LinkKind::web, "https://example.com/a b?q=1;rm -rf ~&x=$(id)"},
        {"HTTP://Example.COM", LinkKind::web, "HTTP://Example.COM"},
        {"steam://connect/203.0.113.5:27015/pass_word-1", LinkKind::steam, "steam://connect/203.0.113.5:27015/pass_word-1"},
        {"steam://install/730", LinkKind::web, "refusing to open a steam address"},
        {"https://example.com/", LinkKind::steam, "refusing to open a https address"},
        {"file:///etc/passwd", LinkKind::web, "refusing to open a file address"},
        {"mailto:someone@example.com", LinkKind::web, "refusing to open a mailto address"},
        {"ftp://example.com/", LinkKind::web, "refusing to open a ftp address"},
        {"example.com/page", LinkKind::web, "not an address: relative URL without a base"},
        {"", LinkKind::web, "not an address: white space or control characters around or inside it"},
        {" https://example.com/", LinkKind::web, "not an address: white space or control characters around or inside it"},
        {"https://example.com/\n--help", LinkKind::web, "not an address: white space or control characters around or inside it"},
        {"http://exa mple.com/", LinkKind::web, "not an address: invalid domain character"},
    };
    Opener opener = fake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto args = opener.url_arguments(c.text, c.kind);
        // A case that should be refused but is accepted fails here as well, because its expected
        // string is then an error text and not the address.
        if (args)
            EXPECT_EQ(*args, (std::vector<std::string>{"open", c.expected}));
        else
            EXPECT_EQ(platform::shell::to_string(args.error()), c.expected);
    }
}

TEST_F(OpenerTest, StartsTheHandlerWithTheTargetAsOneArgument)
{
    // Quotes, an ampersand and a pipe would split the address or start tee if a shell ever read it
    // as a command; arriving unchanged shows that none did.
    const std::string url = "https://example.com/a b?x=\"1\"&y='2' | tee /tmp/x";
    ASSERT_TRUE(fake().open_url(url, LinkKind::web).has_value());
    EXPECT_EQ(recorded_args(record_), (std::vector<std::string>{"open", url}));

    fs::path folder = folder_.path() / "logs $HOME; x";
    fs::create_directory(folder);
    ASSERT_TRUE(fake().open_path(folder).has_value());
    EXPECT_EQ(recorded_args(record_), (std::vector<std::string>{"open", folder.string()}));

    // The record of the calls above has to go first, or the checks for its absence below would
    // prove nothing.
    fs::remove(record_);
    auto refused = fake().open_url("file:///etc/passwd", LinkKind::web);
    ASSERT_FALSE(refused.has_value());
    EXPECT_FALSE(fs::exists(record_)) << "a refused address never reaches the handler";
    // A relative path and an absolute path to nothing give the same error, and neither reaches the
    // handler.
    EXPECT_TRUE(std::holds_alternative<platform::shell::NotAPath>(fake().open_path("relative/folder").error()));
    EXPECT_TRUE(std::holds_alternative<platform::shell::NotAPath>(fake().open_path(folder_.path() / "missing").error()));
    EXPECT_FALSE(fs::exists(record_));
}

TEST_F(OpenerTest, ReportsAHandlerThatFailsOrCannotStart)
{
    // The handler's stderr becomes part of the error text, after its exit code, which is why the
    // script sets both.
    write_program(folder_.path() / "failing", "echo 'gio: steam://install/730: no handler for steam' >&2\nexit 4\n");
    Opener failing(OpenerProgram{folder_.path() / "failing", {"open"}});
    auto failed = failing.open_url("steam://install/730", LinkKind::steam);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(platform::shell::to_string(failed.error()),
              "the opener ended with exit code 4: gio: steam://install/730: no handler for steam");

    // The program itself cannot be started here, so the answer is the system's own error text and
    // not an exit code.
    Opener missing(OpenerProgram{folder_.path() / "no-such-program", {}});
    auto not_started = missing.open_url("https://example.com/", LinkKind::web);
    ASSERT_FALSE(not_started.has_value());
    EXPECT_EQ(platform::shell::to_string(not_started.error()), "No such file or directory");
}

TEST_F(OpenerTest, AHandlerThatStaysRunningCountsAsStarted)
{
    // Writing to stderr is no failure by itself: the script does so and then outlives the 200 ms
    // wait.
    write_program(folder_.path() / "lingering", "echo started >&2\nsleep 20\n");
    Opener lingering(OpenerProgram{folder_.path() / "lingering", {}}, 200ms);
    auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(lingering.open_url("https://example.com/", LinkKind::web).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s); // far from the handler's own 20 s
}

// gio hands the link to a browser and ends at once; the browser keeps the error stream gio had and writes to it for
// as long as it runs. That stream must outlive the opener, or the browser's first warning kills it.
TEST_F(OpenerTest, AProgramTheOpenerStartedKeepsItsErrorStreamAfterTheOpenerEnded)
{
    const fs::path survived = folder_.path() / "browser-survived";
    // The 0.3 s pause lets quick-gio end before the first write. The loop then writes 2000 lines,
    // and only a script that lived through all of them reaches the line that creates the file.
    write_program(folder_.path() / "browser",
                  "sleep 0.3\ni=0\nwhile [ $i -lt 2000 ]; do echo 'browser: a warning' >&2; i=$((i+1)); done\n"
                  "echo done > '" + survived.string() + "'\n");
    // The & leaves the browser running in the background while the script itself ends with 0 at
    // once.
    write_program(folder_.path() / "quick-gio", "'" + (folder_.path() / "browser").string() + "' &\nexit 0\n");
    Opener quick(OpenerProgram{folder_.path() / "quick-gio", {"open"}});
    ASSERT_TRUE(quick.open_url("https://example.com/", LinkKind::web).has_value());
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Nothing reports the background script's end, so the test polls for its file, for at most 20
    // s.
    while (!fs::exists(survived) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(fs::exists(survived)) << "the browser the opener started died writing to its error stream";
}

TEST_F(OpenerTest, PrefersGioAndFallsBackToXdgOpen)
{
    platform::testing::ScopedEnv env;
    fs::path bin = folder_.path() / "bin";
    fs::create_directory(bin);
    // With bin still empty and the other entry relative, there is nothing to find. The steps below
    // then add xdg-open, add gio and take xdg-open away, so each answer follows from one change.
    env.set("PATH", "relative/bin:" + bin.string());
    EXPECT_TRUE(std::holds_alternative<platform::shell::NoOpener>(platform::shell::find_system_opener().error()));

    write_program(bin / "xdg-open", "exit 0\n");
    auto found = platform::shell::find_system_opener();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->program, bin / "xdg-open");
    // xdg-open takes the target as its only argument, while gio needs the word "open" before it.
    EXPECT_TRUE(found->leading_args.empty());

    write_program(bin / "gio", "exit 0\n");
    found = platform::shell::find_system_opener();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->program, bin / "gio");
    EXPECT_EQ(found->leading_args, std::vector<std::string>{"open"});
    EXPECT_EQ(found->fallback, bin / "xdg-open");

    fs::remove(bin / "xdg-open");
    found = platform::shell::find_system_opener();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->program, bin / "gio");
    EXPECT_FALSE(found->fallback);
}

// On a bare desktop gio may know no browser while xdg-open reaches one: when gio fails or cannot start, xdg-open
// gets the same target, without gio's own leading words; when both fail, the last failure is the answer.
TEST_F(OpenerTest, WhenGioFailsXdgOpenIsTried)
{
    fs::path xdg_record = folder_.path() / "xdg-args";
    write_program(folder_.path() / "failing-gio", "echo 'gio: no browser' >&2\nexit 2\n");
    write_program(folder_.path() / "xdg-open", "printf '%s\\0' \"$@\" > '" + xdg_record.string() + "'\n");
    write_program(folder_.path() / "failing-xdg-open", "echo 'xdg-open: no method available' >&2\nexit 3\n");

    const std::string url = "https://example.com/page";
    // The third member is the fallback, tried here after failing-gio has ended with 2.
    Opener both(OpenerProgram{folder_.path() / "failing-gio", {"open"}, folder_.path() / "xdg-open"});
    ASSERT_TRUE(both.open_url(url, LinkKind::web).has_value());
    EXPECT_EQ(recorded_args(xdg_record), std::vector<std::string>{url});
    ASSERT_TRUE(both.open_path(folder_.path()).has_value());
    EXPECT_EQ(recorded_args(xdg_record), std::vector<std::string>{folder_.path().string()});

    // This gio cannot even be started, the other way for the first program to fail.
    Opener no_gio(OpenerProgram{folder_.path() / "no-such-gio", {"open"}, folder_.path() / "xdg-open"});
    fs::remove(xdg_record);
    ASSERT_TRUE(no_gio.open_url(url, LinkKind::web).has_value());
    EXPECT_EQ(recorded_args(xdg_record), std::vector<std::string>{url});

    // A gio that works is the only one asked.
    fs::remove(xdg_record);
    Opener gio_works(OpenerProgram{folder_.path() / "fake-gio", {"open"}, folder_.path() / "xdg-open"});
    ASSERT_TRUE(gio_works.open_url(url, LinkKind::web).has_value());
    EXPECT_EQ(recorded_args(record_), (std::vector<std::string>{"open", url}));
    EXPECT_FALSE(fs::exists(xdg_record));

    Opener neither(OpenerProgram{folder_.path() / "failing-gio", {"open"}, folder_.path() / "failing-xdg-open"});
    auto failed = neither.open_url(url, LinkKind::web);
    ASSERT_FALSE(failed.has_value());
    // Exit code 3 and this text belong to failing-xdg-open; the first program's code 2 is not
    // reported.
    EXPECT_EQ(platform::shell::to_string(failed.error()), "the opener ended with exit code 3: xdg-open: no method available");
    // A refused address reaches neither.
    EXPECT_TRUE(std::holds_alternative<platform::shell::RefusedScheme>(both.open_url("file:///etc/passwd", LinkKind::web).error()));
    // The record was removed before gio_works ran, and no later call may have brought it back.
    EXPECT_FALSE(fs::exists(xdg_record));
}

} // namespace
