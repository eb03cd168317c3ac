// The setup program itself, started as a process: without its payload, silently installing and uninstalling
// (the installed uninstaller then removes itself), handing the launcher installer's uninstall arguments over, and
// relaunching the uninstaller from a temporary copy.
#include "setup/carried.h"

#include "setup-core/tests/setup_home.h"

#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that does not exist reads as an empty string, because the stream then yields no
// characters. The log helpers below can therefore be called before any setup has written a log.
std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits for effects of processes the tests cannot wait on directly. The condition is checked
// before the deadline, so one that already holds returns without sleeping, and the last sleep is
// still followed by one more check.
bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = 60s)
{
    // The steady clock keeps the limit right even if the system time is changed while a test
    // waits.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

class SetupProgram : public ::testing::Test {
protected:
    // Writes a startable setup at the given path: the bare program's bytes with the manifest,
    // installer and editor blobs packed on. The stream is a temporary, so the file is flushed and
    // closed at the end of that statement. Linux refuses to execute a file that is still open for
    // writing.
    fs::path packed(const fs::path& file, const setup::testing::Carried& carried = setup::testing::carried({}))
    {
        std::ofstream(file, std::ios::binary)
            << setup::carried::pack(setup::testing::read_bytes(SETUP_PROGRAM), {carried.manifest, carried.installer, carried.editor});
        // A newly written file has no execute permission, so without this the process could not be
        // started.
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }
    // Runs the program without a display, so that any window it tries fails instead of opening.
    int run(const fs::path& program, std::vector<std::string> args)
    {
        auto process = platform::Process::start(program, {.args = std::move(args),
                                                          .env = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                                                          .stdin_mode = platform::Stdio::null});
        EXPECT_TRUE(process.has_value());
        // A fatal gtest assertion needs a function returning void, so the failure is recorded
        // above and the function returns by hand before the missing process is used.
        if (!process)
            return -1;
        auto status = process->wait();
        // A process ended by a signal has no exit code and gives -1. No real exit code can be
        // mistaken for it, since those lie between 0 and 255; the tests that kill the setup rely
        // on this.
        return status && status->code() ? *status->code() : -1;
    }
    std::string setup_log() const { return read_text(home_.setup_folder() / "tolvo-setup.log"); }
    std::string uninstall_log() const { return read_text(home_.setup_folder() / "tolvo-uninstall.log"); }

    setup::testing::SetupHome home_;
};

TEST_F(SetupProgram, HelpPrintsTheUsageInsteadOfOpeningAWindow)
{
    auto program = packed(home_.root() / "quarro_setup");
    auto process = platform::Process::start(
        program, {.args = {"--help"},
                  .env = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                  .stdin_mode = platform::Stdio::null,
                  .stdout_mode = platform::Stdio::pipe});
    ASSERT_TRUE(process.has_value());
    std::string out;
    char buffer[4096];
    // The pipe is read to its end before the wait. In the other order, a program that filled the
    // pipe would block on writing while the test blocked on its exit.
    for (ssize_t n; (n = ::read(process->stdout_pipe().get(), buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    auto status = process->wait();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code(), 0);
    EXPECT_TRUE(out.starts_with("Usage: quarro_setup")) << out;
    EXPECT_EQ(setup_log().find("the installer window failed"), std::string::npos) << setup_log();
}

TEST_F(SetupProgram, WithoutItsPayloadItEndsWithFour)
{
    // The program is started as built, without going through packed(), so nothing has been added
    // to it.
    EXPECT_EQ(run(SETUP_PROGRAM, {}), 4);
    EXPECT_NE(setup_log().find("error setup: the embedded installer or its manifest is missing"), std::string::npos)
        << setup_log();
    // The payload is looked for before the start is logged, so a setup that cannot install leaves
    // the error without a starting line.
    EXPECT_EQ(setup_log().find("setup starting"), std::string::npos);
    auto broken = home_.root() / "broken";
    // The file ends in the mark, but the bytes in front of it are the word junk and the program's
    // own tail, not lengths that pack wrote.
    std::ofstream(broken, std::ios::binary) << setup::testing::read_bytes(SETUP_PROGRAM) << "junk"
                                            << setup::carried::mark;
    fs::permissions(broken, fs::perms::owner_all);
    EXPECT_EQ(run(broken, {"--silent"}), 4) << "lengths that do not fit read as no payload";
}

TEST_F(SetupProgram, TheInstalledUninstallerRunsSilentlyAndThenRemovesItself)
{
    auto program = packed(home_.root() / "quarro_setup");
    ASSERT_EQ(run(program, {"--silent", "--no-desktop-shortcut"}), 0) << setup_log();
    EXPECT_NE(setup_log().find("info setup: setup starting version=0.2.0-staging.127"), std::string::npos);
    auto uninstaller = home_.default_folder() / "tolvo-uninstall";
    ASSERT_TRUE(fs::exists(uninstaller));
    // The copy kept for uninstalling is the bare program: it installs nothing, so it carries no payload.
    auto copy = setup::testing::read_bytes(uninstaller);
    EXPECT_FALSE(setup::carried::read(copy)) << "the uninstaller carries the payloads";
    // Comparing every byte also shows that nothing else was added to or cut from the program,
    // which the failed read alone would not.
    EXPECT_EQ(copy, setup::testing::read_bytes(SETUP_PROGRAM));

    ASSERT_EQ(run(uninstaller, {"--silent", "--uninstall"}), 0) << setup_log();
    // The uninstaller's exit does not mean its own file is gone already, so the folder is polled
    // for instead of checked once.
    EXPECT_TRUE(eventually([&] { return !fs::exists(home_.default_folder()); })) << "the copy and its folder go";
    // The packed setup is used here because the installed uninstaller has just removed itself.
    EXPECT_EQ(run(program, {"--silent", "--uninstall"}), 3) << "nothing is installed any more";
}

TEST_F(SetupProgram, AnInstallKilledDuringTheLaunchersInstallerGetsItsEditorOnTheNextRun)
{
    // The launcher's installer registers the install, and then the setup that started it is killed.
    auto killed = packed(home_.root() / "killed_setup",
                         setup::testing::with_installer_then(setup::testing::carried({}), home_.root() / "installer",
                                                             "kill -9 $PPID"));
    // In the installer's script $PPID is the setup that started it. Signal 9 cannot be caught, so
    // the setup neither cleans up nor reaches the editor, and run() sees no exit code.
    EXPECT_EQ(run(killed, {"--silent"}), -1) << setup_log();
    ASSERT_TRUE(fs::is_regular_file(home_.default_folder() / "tolvo")) << "the launcher stands";
    // This half-finished state is what the next run has to repair; if the editor were already
    // here, the checks after the second run would prove nothing.
    ASSERT_FALSE(fs::exists(home_.default_folder() / "editor" / "tolvo-editor"));

    // A repair, as the window or a silent run offers it for the install it finds.
    auto program = packed(home_.root() / "quarro_setup");
    ASSERT_EQ(run(program, {"--silent"}), 0) << setup_log();
    EXPECT_TRUE(fs::is_regular_file(home_.default_folder() / "editor" / "tolvo-editor")) << setup_log();
    EXPECT_NE(setup_log().find("info setup.run: installed editor=Installed"), std::string::npos) << setup_log();
}

// A setup killed while its launcher's installer still works takes that installer with it: left running, it would go
// on writing the folder a new setup may already be writing.
TEST_F(SetupProgram, TheLaunchersInstallerEndsWithTheSetupThatStartedIt)
{
    // The name holds spaces, so the script below puts the path in single quotes.
    const fs::path went_on = home_.root() / "the installer went on";
    auto killed = packed(home_.root() / "killed_setup",
                         setup::testing::with_installer_then(setup::testing::carried({}), home_.root() / "installer",
                                                             "kill -9 $PPID; sleep 2; echo on > '" + went_on.string() +
                                                                 "'"));
    EXPECT_EQ(run(killed, {"--silent"}), -1) << setup_log();
    // The script would write its file 2 seconds after the kill. Waiting 4 leaves 2 to spare; a
    // wait under 2 seconds would pass even with the installer still alive.
    std::this_thread::sleep_for(4s);
    EXPECT_FALSE(fs::exists(went_on)) << "the installer outlived its setup";
}

// A setup cut off while it unpacked the editor leaves the editor's work folders in the install; the uninstall takes
// them with the rest, so that it leaves nothing behind.
TEST_F(SetupProgram, AnUninstallTakesTheEditorsWorkFoldersACutOffSetupLeft)
{
    auto program = packed(home_.root() / "quarro_setup");
    ASSERT_EQ(run(program, {"--silent", "--no-desktop-shortcut"}), 0) << setup_log();
    const fs::path folder = home_.default_folder();
    // The finished editor is replaced by the two work folders, each with a partial program inside,
    // so the uninstall must remove folders that are not empty.
    fs::remove_all(folder / "editor");
    for (const char* left : {"editor.part", "editor.old"}) {
        fs::create_directories(folder / left / "bin");
        std::ofstream(folder / left / "bin" / "tolvo-editor") << "half an editor";
    }

    ASSERT_EQ(run(folder / "tolvo-uninstall", {"--silent", "--uninstall"}), 0) << uninstall_log();
    // On a timeout the message lists what is left in the folder, by comparing it with an empty
    // tree.
    EXPECT_TRUE(eventually([&] { return !fs::exists(folder); }))
        << setup::testing::tree_difference({}, setup::testing::tree(folder));
}

TEST_F(SetupProgram, InstallerStyleUninstallArgumentsGoToTheLauncherUninstallerUnchanged)
{
    // The space in the folder name shows that the argument carrying it arrives as one piece.
    auto folder = home_.root() / "install folder";
    fs::create_directories(folder);
    auto program = packed(folder / "tolvo-uninstall");
    auto record = home_.root() / "record.txt";
    // A script stands in for the launcher's uninstaller. It writes each argument on a line of its
    // own, so a split or joined argument would show, and ends with 2, a code that can be
    // recognised when the setup passes it on.
    std::ofstream(folder / "uninstall") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << record.string()
                                        << "'\nexit 2\n";
    fs::permissions(folder / "uninstall", fs::perms::owner_all);

    EXPECT_EQ(run(program, {"--uninstall", "/P", "_?=" + folder.string()}), 2);
    // The setup's own --uninstall is taken off; the other two arguments arrive in their order.
    EXPECT_EQ(read_text(record), "/P\n_?=" + folder.string() + "\n");
    EXPECT_NE(uninstall_log().find("info setup: uninstall.exe ended code=2"), std::string::npos) << uninstall_log();

    // With the script gone there is nothing to hand over to, and the setup ends with a code of its
    // own, 1.
    fs::remove(folder / "uninstall");
    EXPECT_EQ(run(program, {"--uninstall", "_?=" + folder.string()}), 1);
    EXPECT_NE(uninstall_log().find("error setup: could not run uninstall.exe"), std::string::npos) << uninstall_log();
}

TEST_F(SetupProgram, ThePlainUninstallRelaunchesFromATemporaryCopy)
{
    auto folder = home_.root() / "installed";
    fs::create_directories(folder);
    auto program = packed(folder / "tolvo-uninstall");
    // The first process ends with 0 once it has handed over, whatever becomes of the copy's
    // window, so the copy's progress can be followed only through the log.
    ASSERT_EQ(run(program, {"--uninstall"}), 0) << uninstall_log();

    // The copy runs the uninstall window, which cannot open without a display here.
    ASSERT_TRUE(eventually([&] { return uninstall_log().find("the uninstall window failed") != std::string::npos; }))
        << uninstall_log();
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(home_.temp()))
        if (entry.path().filename().string().starts_with("tolvo-uninstall-"))
            copies.push_back(entry.path());
    // Exactly one copy is expected, and the assertion is fatal because the checks below index the
    // first element.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(setup::testing::read_bytes(copies[0] / "tolvo-uninstall"), setup::testing::read_bytes(program));
    // The mask keeps the group and other bits alone: a folder with mode 0700 gives 0, while 0755
    // would leave 0055 and fail.
    EXPECT_EQ((fs::status(copies[0]).permissions() & (fs::perms::group_all | fs::perms::others_all)), fs::perms::none)
        << "the copy's folder is closed to others";
}

} // namespace
