// The entry's choice of a way to run, followed through ports that record what the entry asks for: the window, the
// launcher installer's own window, the silent run against a real home, the uninstall hand-offs, the exit codes and
// the log lines.
#include "setup/entry.h"

#include "setup-core/linux_system.h"
#include "setup-core/tests/setup_home.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using setup::shell::WindowStart;

// Ports that answer from fields a test sets before run_entry and record what was asked of them.
// Only system() is real, so a silent run does change files in the test's home. Records add up and
// are not cleared, so the tests make a new object for each run.
class RecordingPorts : public setup::EntryPorts {
public:
    explicit RecordingPorts(std::optional<setup::testing::Carried> carried) : carried_(std::move(carried)) {}
    // init_logging replaces spdlog's default logger for the whole process, so the former one is
    // put back here. Where two of these objects are alive at once, the later one dies first and
    // restores the earlier one's logger, which then restores the original.
    ~RecordingPorts() override { spdlog::set_default_logger(previous_); }

    void init_logging(std::string_view file_name) override
    {
        // The name stays empty until the entry opens a log, which is how a test sees that none was
        // opened.
        log_name = std::string(file_name);
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        // Level, then text, with no time stamp: this is why the expected lines start with "info
        // setup:" or "warning setup.run:".
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    std::optional<setup::carried::Blobs> carried() override
    {
        if (!carried_)
            return std::nullopt;
        // The blobs come from carried_, which lives as long as this object, so a test can still
        // look at the recorded window's payloads after run_entry has returned.
        return setup::carried::Blobs{carried_->manifest, carried_->installer, carried_->editor};
    }
    std::unique_ptr<setup::SystemOps> system() override { return std::make_unique<setup::LinuxSystem>(); }
    bool webview_missing() override { return missing; }
    base::Result<void, setup::SetupError> nsis_window(setup::SystemOps&, const setup::Payload& launcher, bool update) override
    {
        // As nsis is optional, it tells "never asked" (empty) from "asked without an update"
        // (false).
        nsis = update;
        nsis_version = launcher.version;
        return {};
    }
    base::Result<void, std::string> run_window(const WindowStart& start) override
    {
        // The start is kept before the failure is decided, so a test can read it for a window that
        // failed too. No window runs; the call returns at once.
        window = start;
        if (window_fails)
            return base::unexpected(std::string("no display"));
        return {};
    }
    base::Result<void, base::IoError> relaunch_from_temp() override
    {
        // Counted before the outcome is chosen, so a failed relaunch counts as well.
        ++relaunches;
        if (relaunch_fails)
            return base::unexpected(base::IoError{"copy", "/tmp/x", std::make_error_code(std::errc::no_space_on_device)});
        return {};
    }
    base::Result<std::int32_t, base::IoError> run_nsis_uninstaller(const std::vector<std::string>& args) override
    {
        passed = args;
        // An empty code plays an uninstaller that could not be started; a number is the exit code
        // of one that ran. The arguments are recorded in both cases.
        if (!uninstaller_code)
            return base::unexpected(base::IoError{"start", "uninstall", std::make_error_code(std::errc::no_such_file_or_directory)});
        return *uninstaller_code;
    }
    std::optional<fs::path> current_program() override { return program; }
    void schedule_removal(const fs::path& file) override { removals.push_back(file); }
    void print(std::string_view text) override { printed += text; }

    std::vector<std::string> lines() const { return sink_->last_formatted(); }
    // True when the text occurs anywhere in one line. Text that spans two lines is not found, and
    // neither are lines pushed out of the sink, which holds the last 512.
    bool logged(std::string_view text) const
    {
        auto all = lines();
        return std::any_of(all.begin(), all.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // What the ports answer, to be set before run_entry. Left alone, everything succeeds: the
    // webview is there, the window and the relaunch work, and the uninstaller ends with 0. Only
    // the program's path is unknown.
    bool missing = false;
    bool window_fails = false;
    bool relaunch_fails = false;
    std::optional<std::int32_t> uninstaller_code = 0;
    std::optional<fs::path> program;

    // What the entry asked for, to be read after run_entry. An empty optional, string or list, or
    // a count of 0, means the port was not used.
    std::string log_name;
    std::optional<WindowStart> window;
    std::optional<bool> nsis;
    std::string nsis_version;
    int relaunches = 0;
    std::optional<std::vector<std::string>> passed;
    std::vector<fs::path> removals;
    std::string printed;

private:
    std::optional<setup::testing::Carried> carried_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
    // Taken when the object is made, before its own init_logging can replace the default logger.
    std::shared_ptr<spdlog::logger> previous_ = spdlog::default_logger();
};

// gtest makes a new fixture for each test, but the cases looped over inside one test share home_.
// What one case installs is still there for the next unless the case removes it.
class Entry : public ::testing::Test {
protected:
    setup::testing::SetupHome home_;
    setup::testing::Carried carried_ = setup::testing::carried({});
};

TEST_F(Entry, ArgsSwitchEndsTheOwnArgumentsInAnyLetterCase)
{
    EXPECT_EQ(setup::args_index({"/P", "/args", "x"}), 1u);
    EXPECT_EQ(setup::args_index({"/ARGS"}), 0u);
    // The first match counts: "/ArGs" at 1 wins over "/args" at 2.
    EXPECT_EQ(setup::args_index({"--silent", "/ArGs", "/args"}), 1u);
    // The whole argument must match, so neither of these is the switch and the result is the
    // list's length, 2.
    EXPECT_EQ(setup::args_index({"/argsx", "args"}), 2u);
    std::vector<std::string> mixed = {"/uPdAtE"};
    EXPECT_TRUE(setup::has_update_switch(mixed));
    std::vector<std::string> near = {"/updates", "update", "--update"};
    EXPECT_FALSE(setup::has_update_switch(near));
}

TEST_F(Entry, TheCommandLineAloneChoosesTheWindowAndItsUpdateFlag)
{
    struct Case {
        std::string name;
        std::vector<std::string> args;
        bool update;
        std::string logged;
        // The self-update's "/R": the launcher is started again, with the arguments after "/ARGS".
        bool restart = false;
        std::vector<std::string> launcher_args = {};
    };
    // "/ARGS" divides the list. In SelfUpdate it stands at index 3: the three arguments before it
    // are the setup's own and are logged as args, and the two after it go to the launcher, "two
    // words" still as one. A switch behind it has no effect on the setup, and "/R" counts only
    // together with "/UPDATE".
    const Case cases[] = {
        {"SelfUpdate", {"/P", "/R", "/UPDATE", "/ARGS", "--minimized", "two words"}, true,
         "update=true args=[\"/P\", \"/R\", \"/UPDATE\"] launcher_args=2", true, {"--minimized", "two words"}},
        {"RestartInAnyLetterCase", {"/update", "/r"}, true, "launcher_args=0", true},
        {"RestartWithoutUpdateStartsNothing", {"/R", "/ARGS", "x"}, false, "launcher_args=1", false, {"x"}},
        {"RestartAfterArgsIsTheLaunchers", {"/UPDATE", "/ARGS", "/R"}, true, "launcher_args=1", false, {"/R"}},
        {"UpdateAfterArgsIsTheLaunchers", {"/args", "/update"}, false, "update=false args=[] launcher_args=1", false,
         {"/update"}},
        {"SilentAfterArgsIsTheLaunchers", {"/ARGS", "--silent"}, false, "launcher_args=1", false, {"--silent"}},
        {"SilentWithACapitalIsNotSilent", {"--Silent"}, false, "args=[\"--Silent\"] launcher_args=0"},
        {"UnnamedSwitchesAreIgnored", {"/S", "/D=/somewhere"}, false, "launcher_args=0"},
        {"NothingAtAll", {}, false, "args=[] launcher_args=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPorts ports(carried_);
        EXPECT_EQ(setup::run_entry(c.args, ports), 0);
        EXPECT_EQ(ports.log_name, "tolvo-setup.log");
        // ASSERT rather than EXPECT, as the lines below dereference the optional and must not run
        // when it is empty.
        ASSERT_TRUE(ports.window.has_value());
        EXPECT_EQ(ports.window->mode, setup::WindowMode::Setup);
        EXPECT_EQ(ports.window->update, c.update);
        EXPECT_EQ(ports.window->restart, c.restart);
        EXPECT_EQ(ports.window->launcher_args, c.launcher_args);
        ASSERT_TRUE(ports.window->payloads.has_value());
        EXPECT_EQ(ports.window->payloads->launcher.version, "0.2.0-staging.127");
        // The two versions come from the fixture's carried payloads, not from the arguments, so
        // this part of the line is the same for every case.
        EXPECT_TRUE(ports.logged("info setup: setup starting version=0.2.0-staging.127 editor=0.1.0-nightly.127 "));
        EXPECT_TRUE(ports.logged(c.logged)) << ports.lines().back();
    }
}

TEST_F(Entry, AMissingWebviewRuntimeHandsTheUpdateToTheInstallersOwnWindow)
{
    RecordingPorts ports(carried_);
    ports.missing = true;
    EXPECT_EQ(setup::run_entry({"/P", "/UPDATE", "/ARGS"}, ports), 0);
    EXPECT_FALSE(ports.window.has_value());
    // Equal only if the port was called and was given update as true; an empty nsis fails as well.
    EXPECT_EQ(ports.nsis, true);
    EXPECT_EQ(ports.nsis_version, "0.2.0-staging.127");
    EXPECT_TRUE(ports.logged("info setup: WebView2 is missing; handing over to the NSIS window"));
}

TEST_F(Entry, ACutOffInstallIsToldToTheWindowOnceItsWorkFolderIsRemoved)
{
    {
        RecordingPorts ports(carried_);
        EXPECT_EQ(setup::run_entry({}, ports), 0);
        ASSERT_TRUE(ports.window.has_value());
        EXPECT_FALSE(ports.window->last_install_cut_off);
    }
    // No process has this id (above any pid_max), so its work folder is a killed run's.
    const fs::path left = home_.setup_folder() / "tolvo-setup-999999999";
    // The inner folder makes the leftover one non-empty, so removing it takes a recursive delete.
    fs::create_directories(left / "inner");
    // create_directories leaves the mode to the umask; this makes it exactly 0700 on any machine.
    fs::permissions(home_.setup_folder(), fs::perms::owner_all, fs::perm_options::replace);
    RecordingPorts ports(carried_);
    EXPECT_EQ(setup::run_entry({}, ports), 0);
    ASSERT_TRUE(ports.window.has_value());
    EXPECT_TRUE(ports.window->last_install_cut_off);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(ports.logged("warning setup.run: the last install was cut off; its work folder is removed"));
}

// A setup killed while it placed the editor, after the launcher's installer had registered the install, leaves the
// editor in its work folders only: a fresh editor cut off while it unpacked, an update cut off between its two
// renames. The next window says the last install was cut off (its Manage screen then offers the repair); the
// folders stay for the repair or the uninstall to clear, as another setup may be unpacking into them.
TEST_F(Entry, AnEditorCutOffWhileItWasPlacedIsToldToTheWindow)
{
    struct Case {
        std::string name;
        std::vector<std::string> left; // beside the editor folder, which is gone
    };
    const Case cases[] = {
        {"UnpackedOnly", {"editor.part"}},
        {"BetweenTheRenames", {"editor.part", "editor.old"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Each case starts from a whole silent install and ends with an uninstall, so the
            // second case does not find the first one's work folders.
            RecordingPorts install(carried_);
            ASSERT_EQ(setup::run_entry({"--silent"}, install), 0);
        }
        const fs::path editor = home_.default_folder() / "editor";
        ASSERT_TRUE(fs::is_directory(editor));
        {
            // The control run: with the editor folder in place the flag must stay false, so the
            // true below can only come from the changes made in between.
            RecordingPorts ports(carried_);
            EXPECT_EQ(setup::run_entry({}, ports), 0);
            ASSERT_TRUE(ports.window.has_value());
            EXPECT_FALSE(ports.window->last_install_cut_off) << "a whole install is not cut off";
        }
        // The copies are made while the editor folder still exists; it is removed only afterwards,
        // which leaves the editor in the work folders alone.
        for (const auto& name : c.left)
            fs::copy(editor, home_.default_folder() / name, fs::copy_options::recursive);
        fs::remove_all(editor);

        RecordingPorts ports(carried_);
        EXPECT_EQ(setup::run_entry({}, ports), 0);
        ASSERT_TRUE(ports.window.has_value());
        EXPECT_TRUE(ports.window->last_install_cut_off);
        EXPECT_TRUE(ports.logged("warning setup.run: the last install was cut off while it placed the editor"));
        for (const auto& name : c.left)
            EXPECT_TRUE(fs::exists(home_.default_folder() / name)) << name;

        RecordingPorts uninstall(carried_);
        EXPECT_EQ(setup::run_entry({"--uninstall", "--silent"}, uninstall), 0);
        EXPECT_FALSE(fs::exists(home_.default_folder())) << "the uninstall takes the work folders too";
    }
}

TEST_F(Entry, AskedForHelpItPrintsItsUsageAndDoesNothingElse)
{
    // Help wins wherever it stands and whatever stands beside it, even "--silent" or
    // "--uninstall", which would otherwise change the computer.
    const std::vector<std::vector<std::string>> asks = {{"--help"}, {"-h"}, {"--silent", "--help"},
                                                        {"--help", "--uninstall"}};
    for (const auto& args : asks) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        RecordingPorts ports(carried_);
        EXPECT_EQ(setup::run_entry(args, ports), 0);
        EXPECT_TRUE(ports.printed.starts_with("Usage: quarro_setup")) << ports.printed;
        for (const char* named :
             {"--silent", "--dir", "--no-desktop-shortcut", "--no-editor", "--uninstall", "--purge"})
            EXPECT_NE(ports.printed.find(named), std::string::npos) << named;
        EXPECT_FALSE(ports.window.has_value());
        EXPECT_EQ(ports.log_name, "") << "no log is opened, so none is emptied";
        EXPECT_EQ(ports.relaunches, 0);
        EXPECT_FALSE(fs::exists(home_.default_folder()));
    }
    // After the launcher's own arguments begin, it is theirs.
    RecordingPorts ports(carried_);
    EXPECT_EQ(setup::run_entry({"/args", "--help"}, ports), 0);
    EXPECT_EQ(ports.printed, "");
    EXPECT_TRUE(ports.window.has_value());
}

TEST_F(Entry, AWindowThatFailsEndsWithOne)
{
    RecordingPorts ports(carried_);
    ports.window_fails = true;
    EXPECT_EQ(setup::run_entry({}, ports), 1);
    EXPECT_TRUE(ports.logged("error setup: the installer window failed error=no display"));
}

TEST_F(Entry, AMissingOrBrokenManifestEndsWithFourBeforeAnythingRuns)
{
    // Three ways to have no usable payload: no blobs at all, a manifest cut off in the middle of
    // its JSON, and a whole manifest with an empty installer. All end with the same code and the
    // same log line, before the "setup starting" line is written.
    auto broken = carried_;
    broken.manifest = "{\"products\": [";
    auto no_installer = carried_;
    no_installer.installer.clear();
    for (const auto& carried : {std::optional<setup::testing::Carried>(), std::optional(broken), std::optional(no_installer)}) {
        RecordingPorts ports(carried);
        EXPECT_EQ(setup::run_entry({"--silent"}, ports), 4);
        EXPECT_FALSE(ports.window.has_value());
        EXPECT_TRUE(ports.logged("error setup: the embedded installer or its manifest is missing"));
        EXPECT_FALSE(ports.logged("setup starting"));
    }
}

TEST_F(Entry, ASilentUninstallRemovesOnlyTheUninstallerCopyByItsExactName)
{
    {
        // Nothing is installed in this home yet, so the uninstall ends with 3 and asks for no
        // removal. The two switches stand here in the other order than below; either order works.
        RecordingPorts ports(carried_);
        EXPECT_EQ(setup::run_entry({"--silent", "--uninstall"}, ports), 3) << "nothing is installed yet";
        EXPECT_TRUE(ports.removals.empty());
    }
    struct Case {
        std::string name;
        std::string program;
        bool removed;
    };
    // The name is compared exactly, unlike the switches, where letter case is ignored:
    // "Tolvo-Uninstall" is not taken for the copy.
    const Case cases[] = {
        {"TheCopy", "tolvo-uninstall", true},
        {"ALetterCaseApart", "Tolvo-Uninstall", false},
        {"AnotherName", "quarro_setup", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The uninstall at the end of each case takes the install away, so every case needs a new
        // one.
        RecordingPorts install(carried_);
        ASSERT_EQ(setup::run_entry({"--silent", "--no-editor"}, install), 0);
        EXPECT_FALSE(install.window.has_value());
        EXPECT_TRUE(install.removals.empty()) << "an install removes nothing";

        RecordingPorts ports(carried_);
        ports.program = home_.default_folder() / c.program;
        EXPECT_EQ(setup::run_entry({"--uninstall", "--silent"}, ports), 0);
        EXPECT_EQ(ports.relaunches, 0) << "a silent uninstall runs in place";
        // The whole list is compared: exactly the running program's path once, or nothing.
        EXPECT_EQ(ports.removals, c.removed ? std::vector<fs::path>{*ports.program} : std::vector<fs::path>{});
    }
}

TEST_F(Entry, UninstallModesLogToTheirOwnFileAndGiveTheirCodes)
{
    {
        RecordingPorts ports(carried_);
        // Without "--silent" the uninstall opens no window in this process. It relaunches from a
        // temporary folder, and this run ends with 0 once that has worked.
        EXPECT_EQ(setup::run_entry({"--uninstall"}, ports), 0);
        EXPECT_EQ(ports.log_name, "tolvo-uninstall.log");
        EXPECT_EQ(ports.relaunches, 1);
        EXPECT_FALSE(ports.window.has_value());
    }
    {
        RecordingPorts ports(carried_);
        ports.relaunch_fails = true;
        EXPECT_EQ(setup::run_entry({"--uninstall"}, ports), 1);
        EXPECT_TRUE(ports.logged("error setup: the uninstall window failed error="));
    }
    {
        // No blobs are carried here, yet the run does not end with 4 as an install would. The
        // uninstaller's own code, 2, becomes the exit code.
        RecordingPorts ports(std::nullopt);
        ports.uninstaller_code = 2;
        EXPECT_EQ(setup::run_entry({"--uninstall", "/P", "_?=/home/a folder/tolvo"}, ports), 2)
            << "the pass-through needs no payload";
        // "--uninstall" is taken off and the rest is passed on in order. The path with a space
        // stays one argument.
        EXPECT_EQ(ports.passed, (std::vector<std::string>{"/P", "_?=/home/a folder/tolvo"}));
        EXPECT_TRUE(ports.logged("info setup: uninstall.exe ended code=2"));
    }
    {
        RecordingPorts ports(std::nullopt);
        // An uninstaller that cannot be started counts as one that ended with 1, so both the error
        // and the usual "ended" line are logged. "_?=" alone, without "/P", is enough to get here.
        ports.uninstaller_code = std::nullopt;
        EXPECT_EQ(setup::run_entry({"--uninstall", "_?=/x"}, ports), 1);
        EXPECT_TRUE(ports.logged("error setup: could not run uninstall.exe error="));
        EXPECT_TRUE(ports.logged("info setup: uninstall.exe ended code=1"));
    }
    {
        RecordingPorts ports(std::nullopt);
        // This folder does not pass as a temporary uninstall folder. The window still opens, but
        // copy_folder stays empty, so it is given no folder to clear away.
        EXPECT_EQ(setup::run_entry({"--uninstall-copy", "/elsewhere/tolvo-uninstall-12"}, ports), 0);
        ASSERT_TRUE(ports.window.has_value());
        EXPECT_EQ(ports.window->mode, setup::WindowMode::Uninstall);
        EXPECT_EQ(ports.window->copy_folder, std::nullopt);
        ASSERT_FALSE(ports.lines().empty());
        // The whole line is compared here, not a part of it, so the newline that the formatter
        // adds belongs to the expected text.
        EXPECT_EQ(ports.lines().front(),
                  "warning setup.uninstall: not a temporary uninstall folder; it will be kept dir=/elsewhere/tolvo-uninstall-12\n");
    }
    {
        RecordingPorts ports(std::nullopt);
        ports.window_fails = true;
        // "--uninstall-copy" with no folder after it still gets as far as the window, whose
        // failure then gives 1.
        EXPECT_EQ(setup::run_entry({"--uninstall-copy"}, ports), 1);
        EXPECT_TRUE(ports.logged("error setup: the uninstall window failed error=no display"));
    }
}

} // namespace
