// The uninstall switches, the copy's folder rule and the delayed removals.
#include "setup-shell/uninstall_copy.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace setup;

// Each test points TMPDIR at a temporary folder of its own, so temp_folder() answers with that
// folder. Members are destroyed in reverse order, so env_ goes before the folder that TMPDIR
// names.
class UninstallSwitches : public ::testing::Test {
protected:
    UninstallSwitches() { env_.set("TMPDIR", temp_.path().string()); }
    platform::testing::TempFolder temp_;
    platform::testing::ScopedEnv env_;
};

TEST_F(UninstallSwitches, ReadModeTable)
{
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::optional<UninstallMode> mode;
    };
    // The rows follow read_mode's order: the installer's switches first, then --silent, then the
    // plain uninstall. With "/S" ahead of "_?=/x" the part before the folder holds an unknown
    // switch, so the row falls through to CopyAndRelaunch. "/P" ahead of "--uninstall" gives
    // nothing, because the first argument alone picks the mode.
    const Case cases[] = {
        {"Nothing", {}, std::nullopt},
        {"PlainUninstall", {"--uninstall"}, CopyAndRelaunch{}},
        {"FolderOnly", {"--uninstall", "_?=/home/a b/tolvo"}, PassToNsis{{"_?=/home/a b/tolvo"}}},
        {"PromptAndFolder", {"--uninstall", "/P", "_?=/x"}, PassToNsis{{"/P", "_?=/x"}}},
        {"SwitchesInAnyCase", {"--uninstall", "/p", "/UPDATE", "_?=/x"}, PassToNsis{{"/p", "/UPDATE", "_?=/x"}}},
        {"UpdateAlone", {"--uninstall", "/update"}, PassToNsis{{"/update"}}},
        {"SilentSwitchBeforeTheFolderIsNotPassed", {"--uninstall", "/S", "_?=/x"}, CopyAndRelaunch{}},
        {"TooShortToNameAFolder", {"--uninstall", "_?"}, CopyAndRelaunch{}},
        {"SilentAfter", {"--uninstall", "--silent"}, std::nullopt},
        {"SilentBefore", {"--silent", "--uninstall"}, std::nullopt},
        {"AnyOtherArgument", {"--uninstall", "--purge"}, CopyAndRelaunch{}},
        {"UninstallLater", {"/P", "--uninstall"}, std::nullopt},
        {"CopyWithoutFolder", {"--uninstall-copy"}, TemporaryCopy{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uninstall_copy::read_mode(c.args), c.mode);
    }
}

TEST_F(UninstallSwitches, TheCopysFolderMustBeOursInTheTemporaryFolder)
{
    auto temp = uninstall_copy::temp_folder();
    // The rows are built on `temp`, the folders are made in temp_.path(). Were the two different,
    // lstat would find none of the folders and the refusals would pass for the wrong reason.
    ASSERT_EQ(temp, temp_.path());
    fs::create_directories(temp_.path() / "tolvo-uninstall-4711");
    fs::create_directories(temp_.path() / "tolvo-uninstall-");
    fs::create_directories(temp_.path() / "Tolvo-Uninstall-4711");
    fs::create_directories(temp_.path() / "other" / "tolvo-uninstall-4711");
    fs::create_directory_symlink(temp_.path() / "other", temp_.path() / "tolvo-uninstall-link");

    struct Case {
        std::string name;
        fs::path folder;
        bool accepted;
    };
    // Apart from the missing one, each refused row names something that exists and breaks a single
    // rule: the length, the prefix's letter case, the parent, or being a real folder.
    const Case cases[] = {
        {"PrefixAndDigits", temp / "tolvo-uninstall-4711", true},
        {"PrefixAlone", temp / "tolvo-uninstall-", false},
        {"OtherLetterCase", temp / "Tolvo-Uninstall-4711", false},
        {"OtherParent", temp / "other" / "tolvo-uninstall-4711", false},
        {"ALink", temp / "tolvo-uninstall-link", false},
        {"Missing", temp / "tolvo-uninstall-999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the argument right after the switch is read, so the trailing "ignored" must change
        // nothing.
        auto mode = uninstall_copy::read_mode({"--uninstall-copy", c.folder.string(), "ignored"});
        if (c.accepted)
            EXPECT_EQ(mode, UninstallMode(TemporaryCopy{c.folder, std::nullopt}));
        else
            EXPECT_EQ(mode, UninstallMode(TemporaryCopy{std::nullopt, c.folder}));
    }
}

// Looks every 50 ms until the path is gone or the limit has passed. A path that never existed
// counts as gone at once, so create it before scheduling its removal.
bool gone_within(const fs::path& path, std::chrono::seconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

TEST_F(UninstallSwitches, DelayedRemovalsTakeOnlyWhatTheyName)
{
    // Names a shell would read as more than one word or as an option.
    auto folder = temp_.path() / "tolvo-uninstall-1 $(touch pwned) -rf";
    fs::create_directories(folder / "webview");
    std::ofstream(folder / "tolvo-uninstall") << "copy";
    auto install = temp_.path() / "install -x";
    fs::create_directories(install);
    std::ofstream(install / "tolvo-uninstall") << "uninstaller";
    auto kept = temp_.path() / "kept";
    fs::create_directories(kept);
    std::ofstream(kept / "tolvo-uninstall") << "uninstaller";
    std::ofstream(kept / "other") << "stays";

    uninstall_copy::schedule_folder_removal(folder);
    uninstall_copy::schedule_removal(install / "tolvo-uninstall");
    uninstall_copy::schedule_removal(kept / "tolvo-uninstall");

    EXPECT_TRUE(gone_within(folder, 30s));
    EXPECT_TRUE(gone_within(install, 30s)) << "the emptied folder goes too";
    EXPECT_TRUE(gone_within(kept / "tolvo-uninstall", 30s));
    EXPECT_TRUE(fs::exists(kept / "other")) << "a folder that still holds something stays";
    // The command in the folder's name would leave "pwned" in the working folder of the process
    // that ran it: the temporary folder for the delayed shell, the current folder for the test.
    EXPECT_FALSE(fs::exists(temp_.path() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

} // namespace
