// The install engine end to end in a temporary desktop home, with the launcher's own installer program of this
// build: silent install, update, repair, uninstall with each purge choice, the takeover of an earlier-brand
// install, and the silent exit codes.
#include "setup-core/tests/setup_home.h"

#include "setup-core/archive.h"
#include "setup-core/install.h"
#include "setup-core/linux_system.h"
#include "setup-core/run.h"
#include "setup-core/silent.h"
#include "setup-core/takeover.h"

#include "launcher-installer/link_handler.h"

#include "platform/app_identity.h"
#include "platform/data_folders.h"
#include "platform/known_folders.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/tests/scoped_env.h"

#include "base/file.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <atomic>
#include <map>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace setup;
using setup::testing::Build;
using setup::testing::Carried;

// Saved sign-ins live in a table here, so that no test reaches the user's real credential store.
class MemoryCredentials : public platform::credentials::CredentialStore {
public:
    base::Result<std::optional<std::string>, platform::credentials::StoreError> read(
        const platform::credentials::Entry& entry) override
    {
        for (const auto& saved : entries)
            if (saved == entry)
                return std::optional<std::string>("token");
        return std::optional<std::string>();
    }
    base::Result<void, platform::credentials::StoreError> write(const platform::credentials::Entry& entry,
                                                                 const std::string&) override
    {
        if (std::find(entries.begin(), entries.end(), entry) == entries.end())
            entries.push_back(entry);
        return {};
    }
    base::Result<void, platform::credentials::StoreError> remove(const platform::credentials::Entry& entry) override
    {
        std::erase(entries, entry);
        return {};
    }
    std::vector<platform::credentials::Entry> entries;
};

class EngineRoad : public ::testing::Test {
protected:
    EngineRoad()
    {
        // The setup program whose copy becomes the uninstaller: any small program does here.
        setup_program_ = home_.root() / "quarro_setup";
        fs::copy_file("/bin/true", setup_program_);
        credentials_ = std::make_shared<MemoryCredentials>();
        system_ = std::make_unique<LinuxSystem>(LinuxSystemOptions{setup_program_, credentials_});
    }

    std::uint8_t silent(const Carried& carried, std::vector<std::string> args)
    {
        args.insert(args.begin(), "--silent");
        auto options = silent::read_options(args);
        EXPECT_TRUE(options.has_value());
        return silent::run_silent(*system_, carried.payloads(), *options);
    }

    std::optional<platform::RegistryValues> registry_key(std::string_view key)
    {
        return platform::Registry::user().value().read_key(key).value();
    }

    std::string value(std::string_view key, std::string_view name)
    {
        auto values = registry_key(key);
        if (!values)
            return "(no key)";
        for (const auto& [n, text] : *values)
            if (n == name)
                return text;
        return "(no value)";
    }

    std::string entry_value(std::string_view name)
    {
        return value("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Marrowfin", name);
    }

    setup::testing::SetupHome home_;
    fs::path setup_program_;
    std::shared_ptr<MemoryCredentials> credentials_;
    std::unique_ptr<LinuxSystem> system_;
};

TEST_F(EngineRoad, InstallsUpdatesRepairsAndUninstallsLeavingTheHomeAsItWas)
{
    auto before = setup::testing::tree(home_.home());
    auto first = setup::testing::carried({});
    std::vector<Progress> reports;

    ASSERT_EQ(silent(first, {}), silent::exit_ok);
    fs::path folder = home_.default_folder();
    EXPECT_TRUE(fs::is_regular_file(folder / "tolvo"));
    EXPECT_TRUE(fs::is_regular_file(folder / "resources" / "notice.txt"));
    EXPECT_EQ(entry_value("DisplayVersion"), "0.2.0-staging.127");
    EXPECT_EQ(entry_value("InstallLocation"), folder.string());
    EXPECT_EQ(entry_value("MainBinaryName"), "tolvo");
    EXPECT_EQ(entry_value("UninstallString"), "\"" + (folder / "tolvo-uninstall").string() + "\" --uninstall");
    EXPECT_EQ(entry_value("QuietUninstallString"),
              "\"" + (folder / "tolvo-uninstall").string() + "\" --silent --uninstall");
    EXPECT_EQ(setup::testing::read_bytes(folder / "tolvo-uninstall"), setup::testing::read_bytes(setup_program_));
    EXPECT_EQ(archive::read_installed_version(folder / "editor"), "0.1.0-nightly.127");
    auto editor_perms = fs::status(folder / "editor" / "tolvo-editor").permissions();
    EXPECT_NE(editor_perms & fs::perms::owner_exec, fs::perms::none) << "the unpacked editor must be able to run";
    EXPECT_TRUE(fs::exists(home_.desktop() / "Marrowfin.desktop"));
    auto menu = setup::testing::read_bytes(home_.data() / "applications" / "app.tolvo.launcher.desktop");
    EXPECT_NE(menu.find("MimeType=x-scheme-handler/tolvo;x-scheme-handler/quarro;"), std::string::npos) << menu;
    EXPECT_FALSE(fs::exists(home_.setup_folder() / ("tolvo-setup-" + std::to_string(::getpid()))))
        << "the work folder goes";

    // The installed launcher program runs from where the entry says.
    auto installation = install::read_uninstall_entry(*system_);
    ASSERT_TRUE(installation.has_value());
    auto launcher = platform::Process::start(installation->program(), {.args = {"0.1"}});
    ASSERT_TRUE(launcher.has_value());
    EXPECT_TRUE(launcher->wait().value().success());

    // An update to a newer build: the editor too, since its carried version is newer.
    auto newer = setup::testing::carried({.launcher_version = "0.3.0", .editor_version = "0.2.0"});
    auto updated = run::install(*system_, newer.payloads(), {folder, true, true, false},
                                [&](const Progress& p) { reports.push_back(p); });
    ASSERT_TRUE(updated.has_value()) << to_string(updated.error());
    EXPECT_EQ(updated->installation.version, "0.3.0");
    EXPECT_EQ(updated->editor, EditorOutcome::Installed);
    EXPECT_EQ(archive::read_installed_version(folder / "editor"), "0.2.0");
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports.front(), (Progress{std::nullopt, 0.0, false, Phase::Preparing}));
    EXPECT_EQ(reports[1].phase, Phase::Copying);
    EXPECT_DOUBLE_EQ(reports[1].target, 0.1);
    EXPECT_EQ(reports[reports.size() - 2].phase, Phase::Finishing);
    EXPECT_DOUBLE_EQ(reports[reports.size() - 2].target, 0.9);
    EXPECT_EQ(reports.back(), (Progress{std::nullopt, 1.0, true, Phase::Finishing}));
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i].target, reports[i - 1].target);

    // A damaged install: the launcher's program and a resource gone. A repair (the same run as an update) puts
    // them back; the current editor is left as it is.
    fs::remove(folder / "tolvo");
    fs::remove(folder / "resources" / "notice.txt");
    auto repaired = run::install(*system_, newer.payloads(), {folder, true, true, false}, {});
    ASSERT_TRUE(repaired.has_value()) << to_string(repaired.error());
    EXPECT_TRUE(fs::is_regular_file(folder / "tolvo"));
    EXPECT_TRUE(fs::is_regular_file(folder / "resources" / "notice.txt"));
    EXPECT_EQ(repaired->editor, EditorOutcome::Current);

    ASSERT_EQ(silent(newer, {"--uninstall"}), silent::exit_ok);
    EXPECT_EQ(setup::testing::tree_difference(before, setup::testing::tree(home_.home())), "");
}

struct PurgeCase {
    const char* name;
    PurgeChoice purge;
    // What the launcher left behind that this choice removes.
    bool settings;
    bool player_data;
};

class Purge : public EngineRoad, public ::testing::WithParamInterface<PurgeCase> {};

TEST_P(Purge, UninstallRemovesWhatTheChoiceSaysAndTheHomeIsAsBefore)
{
    const auto& c = GetParam();
    auto before = setup::testing::tree(home_.home());
    auto carried = setup::testing::carried({});
    ASSERT_EQ(silent(carried, {"--no-desktop-shortcut"}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(home_.desktop() / "Marrowfin.desktop"));

    // What a launcher leaves: settings in its per-application folders, the player's data with a local server.
    if (c.settings) {
        fs::create_directories(home_.config() / "app.tolvo.launcher");
        base::write_file_atomic(home_.config() / "app.tolvo.launcher" / "settings.json", "{}", "t").value();
        fs::create_directories(home_.data() / "app.tolvo.launcher" / "logs");
        base::write_file_atomic(home_.data() / "app.tolvo.launcher" / "logs" / "launcher.log", "x", "t").value();
        fs::create_directories(home_.data() / "app.quarro.launcher");
        credentials_->entries = {{"tolvo", "nightly"}, {"quarro-launcher", "staging"}};
    }
    // What an editor that ran leaves in every case: its settings and its windows' places.
    const std::vector<fs::path> editor_folders = {home_.config() / "TOLVOEditor",
                                                  home_.data() / "TOLVO Arena Editor"};
    for (const auto& folder : editor_folders)
        fs::create_directories(folder);
    base::write_file_atomic(editor_folders[0] / "settings.json", "{}", "t").value();
    base::write_file_atomic(editor_folders[1] / "imgui.ini", "[Window]", "t").value();
    fs::path server_home = home_.state() / "tolvo" / "server-stable";
    if (c.player_data) {
        fs::create_directories(server_home / "game" / "csgo");
        fs::create_directories(server_home / "data" / "runs" / "queue");
        base::write_file_atomic(server_home / "data" / "runs" / "queue" / "1.json", "{}", "t").value();
        base::write_file_atomic(home_.state() / "tolvo" / "session-staging", "token", "t").value();
        EXPECT_EQ(system_->unsent_run_count(), 1u);
    }

    auto installation = install::read_uninstall_entry(*system_);
    ASSERT_TRUE(installation.has_value());
    auto removed = run::uninstall(*system_, *installation, c.purge, {});
    ASSERT_TRUE(removed.has_value()) << to_string(removed.error());
    EXPECT_FALSE(removed->folder_left.has_value()) << "the folder went, so nothing is told as left";
    EXPECT_TRUE(credentials_->entries.empty());
    for (const auto& folder : editor_folders) {
        // The editor's settings are the player's: only a purge takes them.
        EXPECT_EQ(fs::exists(folder), c.purge == PurgeChoice::Keep) << folder;
        fs::remove_all(folder);
    }
    if (c.player_data && c.purge != PurgeChoice::Everything) {
        // Removing the servers keeps their data: the queued results stay for a later launcher.
        EXPECT_TRUE(fs::exists(server_home / "data" / "runs" / "queue" / "1.json"));
        EXPECT_FALSE(fs::exists(server_home / "game"));
        return;
    }
    EXPECT_EQ(setup::testing::tree_difference(before, setup::testing::tree(home_.home())), "");
}

INSTANTIATE_TEST_SUITE_P(Choices, Purge,
                         ::testing::Values(PurgeCase{"Keep", PurgeChoice::Keep, false, false},
                                           PurgeCase{"KeepWithServers", PurgeChoice::Keep, false, true},
                                           PurgeCase{"Settings", PurgeChoice::Settings, true, false},
                                           PurgeCase{"Everything", PurgeChoice::Everything, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineRoad, TakesOverAnEarlierBrandInstallInItsDefaultFolder)
{
    // The earlier brand's installer, run as it was in the field.
    fs::path earlier_program = home_.temp() / "quarro-setup";
    base::write_file_atomic(earlier_program, setup::testing::installer_bundle(
                                                 {.launcher_version = "0.1.9", .launcher_name = "quarro-launcher",
                                                  .earlier_brand = true}),
                            "t", {.mode = 0755})
        .value();
    fs::permissions(earlier_program, fs::perms::owner_all, fs::perm_options::replace);
    auto old = platform::Process::start(earlier_program, {.args = {"/S"}});
    ASSERT_TRUE(old.has_value());
    ASSERT_TRUE(old->wait().value().success());
    fs::path old_folder = home_.data() / "Quarro";
    ASSERT_TRUE(fs::is_regular_file(old_folder / "quarro-launcher"));
    ASSERT_TRUE(fs::exists(home_.desktop() / "Quarro.desktop"));

    auto detection = takeover::pending_takeover(*system_);
    ASSERT_TRUE(std::holds_alternative<DetectedEarlier>(detection));

    // While the old launcher runs, the silent mode refuses; a same-named program elsewhere is not it.
    fs::path stranger = home_.temp() / "quarro-launcher";
    fs::copy_file("/bin/sleep", stranger);
    auto other = platform::Process::start(stranger, {.args = {"30"}});
    ASSERT_TRUE(other.has_value());
    auto running = platform::Process::start(old_folder / "quarro-launcher", {.args = {"30"}});
    ASSERT_TRUE(running.has_value());
    auto carried = setup::testing::carried({});
    EXPECT_EQ(silent(carried, {}), silent::exit_running);
    (void)running->kill();
    (void)running->wait();

    EXPECT_EQ(silent(carried, {"--dir", "/ignored"}), silent::exit_ok);
    EXPECT_TRUE(system_->is_running(stranger)) << "a same-named program elsewhere is left alone";
    EXPECT_FALSE(fs::exists(old_folder)) << "the old default folder is emptied and removed";
    EXPECT_FALSE(registry_key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quarro"));
    EXPECT_FALSE(registry_key("Software\\quarro"));
    EXPECT_FALSE(system_->read_pending_takeover());
    EXPECT_FALSE(fs::exists(home_.desktop() / "Quarro.desktop"));
    EXPECT_TRUE(fs::exists(home_.desktop() / "Marrowfin.desktop")) << "the shortcut stays as it was";
    EXPECT_EQ(entry_value("InstallLocation"), home_.default_folder().string());
    EXPECT_TRUE(std::holds_alternative<DetectedLauncher>(takeover::pending_takeover(*system_)));
}

TEST_F(EngineRoad, AnUnfinishedTakeoverIsFinishedOnceTheOldProgramsAreGone)
{
    fs::path old_folder = home_.root() / "Games" / "Quarro";
    fs::create_directories(old_folder);
    base::write_file_atomic(old_folder / "Quarro", "old", "t").value();
    ASSERT_TRUE(system_->write_pending_takeover(old_folder).has_value());
    auto carried = setup::testing::carried({});

    EXPECT_EQ(silent(carried, {}), silent::exit_takeover);
    EXPECT_EQ(system_->read_pending_takeover(), old_folder);

    fs::remove(old_folder / "Quarro");
    EXPECT_EQ(silent(carried, {}), silent::exit_ok);
    EXPECT_EQ(entry_value("InstallLocation"), old_folder.string()) << "an install outside the default stays put";
    EXPECT_FALSE(system_->read_pending_takeover());
}

// An installer program that is a script: what it does is the test's.
Carried scripted(const std::string& script)
{
    Carried carried;
    carried.installer = script;
    carried.manifest = R"({"products":[{"product":"launcher","version":"1.0.0","sha256":")" +
                       payloads::sha256_hex(carried.installer) + R"(","installed_bytes":10}]})";
    return carried;
}

TEST_F(EngineRoad, AnInstallerThatEndsWellWithoutRegisteringIsAFailure)
{
    auto carried = scripted("#!/bin/sh\nexit 0\n");
    auto outcome = run::install(*system_, carried.payloads(), {home_.default_folder(), true, false, true}, {});
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error(), SetupError(Io{}));
}

TEST_F(EngineRoad, TheInstallerWindowGetsTheUpdateSwitchesOnlyWhenAsked)
{
    fs::path record = home_.temp() / "args";
    auto carried = scripted("#!/bin/sh\necho \"$@\" > " + record.string() + "\n");
    ASSERT_TRUE(run::start_nsis_window(*system_, carried.payloads().launcher, true).has_value());
    auto read = [&] { return setup::testing::read_bytes(record); };
    for (int i = 0; i < 100 && read().empty(); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(read(), "/P /UPDATE\n");
    auto damaged = carried;
    damaged.installer += "x";
    EXPECT_EQ(run::start_nsis_window(*system_, damaged.payloads().launcher, false).error(), SetupError(CorruptPayload{}));
}

TEST_F(EngineRoad, UninstallStopsAtAFailingUninstallerAndUpdatesLeaveARunningEditor)
{
    auto carried = setup::testing::carried({});
    ASSERT_EQ(silent(carried, {}), silent::exit_ok);
    fs::path folder = home_.default_folder();
    auto installation = install::read_uninstall_entry(*system_).value();

    // The editor runs: an update leaves its folder as it is and still succeeds.
    fs::path editor = folder / "editor" / "tolvo-editor";
    fs::copy_file("/bin/sleep", editor, fs::copy_options::overwrite_existing);
    auto editor_run = platform::Process::start(editor, {.args = {"30"}});
    ASSERT_TRUE(editor_run.has_value());
    auto newer = setup::testing::carried({.launcher_version = "0.3.0", .editor_version = "0.2.0"});
    EXPECT_EQ(silent(newer, {}), silent::exit_ok);
    EXPECT_EQ(archive::read_installed_version(folder / "editor"), "0.1.0-nightly.127");
    EXPECT_EQ(silent(newer, {"--uninstall"}), silent::exit_running) << "an uninstall waits for the editor";
    (void)editor_run->kill();
    (void)editor_run->wait();

    credentials_->entries = {{"tolvo", "stable"}};
    fs::path uninstaller = folder / "uninstall";
    auto original = setup::testing::read_bytes(uninstaller);
    base::write_file_atomic(uninstaller, "#!/bin/sh\nexit 2\n", "t", {.mode = 0755}).value();
    fs::permissions(uninstaller, fs::perms::owner_all, fs::perm_options::replace);
    auto failed = run::uninstall(*system_, installation, PurgeChoice::Everything, {});
    EXPECT_EQ(failed.error(), SetupError(UninstallFailed{2}));
    EXPECT_TRUE(fs::exists(folder / "tolvo-uninstall")) << "the leftovers stay";
    EXPECT_FALSE(credentials_->entries.empty()) << "no purge after a failed uninstaller";
    EXPECT_FALSE(fs::exists(folder / "editor")) << "the editor went first";

    fs::remove(uninstaller);
    EXPECT_EQ(run::uninstall(*system_, installation, PurgeChoice::Keep, {}).error(), SetupError(Io{}));
}

// A kill right after the launcher's installer ended leaves the entry naming the launcher's uninstaller and the
// setup's work beside it: its own uninstaller's copy half written, the editor half unpacked, the mark that the
// editor was chosen. Whichever uninstall then runs, the entry's quiet command as the system runs it or the window's
// uninstall, every one of them goes with the folder and the registration, and the home is as before the install.
TEST_F(EngineRoad, AnInstallCutOffAfterTheLaunchersInstallerGoesWholeWithEitherUninstall)
{
    for (const bool from_the_window : {false, true}) {
        SCOPED_TRACE(from_the_window ? "the window's uninstall" : "the entry's quiet command");
        auto before = setup::testing::tree(home_.home());
        auto carried = setup::testing::carried({});
        ASSERT_EQ(silent(carried, {}), silent::exit_ok);
        const fs::path folder = home_.default_folder();
        auto installation = install::read_uninstall_entry(*system_).value();
        const std::string launchers = "\"" + (folder / "uninstall").string() + "\"";
        ASSERT_TRUE(system_->write_uninstall_commands(launchers, launchers + " /S").has_value());
        fs::remove(folder / "tolvo-uninstall");
        fs::rename(folder / "editor", folder / "editor.part");
        std::ofstream(folder / ".tolvo-uninstall.new") << std::string(4096, 'x');
        if (!fs::exists(folder / "editor-chosen"))
            std::ofstream(folder / "editor-chosen") << "";

        if (from_the_window) {
            auto uninstalled = run::uninstall(*system_, installation, PurgeChoice::Keep, {});
            ASSERT_TRUE(uninstalled.has_value()) << to_string(uninstalled.error());
        } else {
            // The quiet command, as the system's list of programs runs it: the uninstaller from its own folder.
            auto uninstall = platform::Process::start(folder / "uninstall", {.args = {"/S"}});
            ASSERT_TRUE(uninstall.has_value());
            EXPECT_EQ(uninstall->wait().value(), platform::ExitStatus::exited(0));
        }
        EXPECT_EQ(entry_value("UninstallString"), "(no key)");
        EXPECT_EQ(setup::testing::tree_difference(before, setup::testing::tree(home_.home())), "");
    }
}

// Where a setup is killed: right as the launcher's installer has ended; once its own uninstaller is in place, before
// the entry is pointed at it; in the middle of that copy, which it has begun under its own name.
enum class KillAt { installer_ended, uninstaller_placed, uninstaller_half_written };

// The system of a setup that a kill ends at one of those moments, for real: the process gets SIGKILL there.
class KilledSystem : public LinuxSystem {
public:
    KilledSystem(LinuxSystemOptions options, KillAt at, fs::path folder)
        : LinuxSystem(std::move(options)), at_(at), folder_(std::move(folder))
    {
    }

    base::Result<std::unique_ptr<RunningProgram>, base::IoError> start_installer(
        const fs::path& program, const std::vector<std::string>& args, const std::optional<fs::path>& output,
        InstallerLife life) override
    {
        struct Watched : RunningProgram {
            std::unique_ptr<RunningProgram> running;
            KilledSystem* system;
            base::Result<std::optional<std::int32_t>, base::IoError> poll() override
            {
                auto polled = running->poll();
                if (polled && *polled) {
                    system->installer_ended_ = true;
                    if (system->at_ == KillAt::installer_ended)
                        ::raise(SIGKILL);
                }
                return polled;
            }
        };
        auto running = LinuxSystem::start_installer(program, args, output, life);
        if (!running)
            return running;
        auto watched = std::make_unique<Watched>();
        watched->running = std::move(*running);
        watched->system = this;
        return std::unique_ptr<RunningProgram>(std::move(watched));
    }

    base::Result<fs::path, base::IoError> current_program() override
    {
        if (installer_ended_ && at_ == KillAt::uninstaller_half_written) {
            std::ofstream(folder_ / (".tolvo-uninstall." + std::to_string(::getpid()) + ".new"))
                << std::string(4096, 'x');
            ::raise(SIGKILL);
        }
        return LinuxSystem::current_program();
    }

    IoResult write_uninstall_commands(std::string_view uninstall, std::string_view quiet) override
    {
        if (at_ == KillAt::uninstaller_placed)
            ::raise(SIGKILL);
        return LinuxSystem::write_uninstall_commands(uninstall, quiet);
    }

private:
    KillAt at_;
    fs::path folder_;
    bool installer_ended_ = false;
};

// A setup killed at any moment after the launcher's installer registered the install leaves what the next run
// finds: that run says the last install was cut off (so its window offers the repair), takes away a half-written
// uninstaller, and its repair points the entry at a whole one of the setup's; the uninstall then leaves nothing.
TEST_F(EngineRoad, ASetupKilledAfterTheLaunchersInstallerIsFoundCutOffAndMendedByTheNextRun)
{
    const fs::path folder = home_.default_folder();
    auto carried = setup::testing::carried({});
    const struct {
        const char* name;
        KillAt at;
    } kills[] = {{"right as the installer ended", KillAt::installer_ended},
                 {"the uninstaller placed, the entry not pointed at it", KillAt::uninstaller_placed},
                 {"the uninstaller half written", KillAt::uninstaller_half_written}};
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.name);
        auto options = silent::read_options({"--silent"});
        ASSERT_TRUE(options.has_value());
        const pid_t setup = ::fork();
        ASSERT_GE(setup, 0);
        if (setup == 0) {
            KilledSystem killed(LinuxSystemOptions{setup_program_, credentials_}, kill.at, folder);
            (void)silent::run_silent(killed, carried.payloads(), *options);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(setup, &status, 0), setup);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the setup was killed there";
        ASSERT_TRUE(install::read_uninstall_entry(*system_).has_value()) << "the launcher's installer registered it";

        // The next run, as the entry begins each: the last install was cut off, and no half copy stays.
        const bool work_left = run::remove_stale_work_folders(*system_);
        const bool half_copy = run::uninstaller_cut_off(*system_);
        EXPECT_TRUE(work_left || half_copy) << "the next run finds the install cut off";
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".new")) << entry.path();

        ASSERT_EQ(silent(carried, {}), silent::exit_ok);
        EXPECT_EQ(entry_value("UninstallString"), "\"" + (folder / "tolvo-uninstall").string() + "\" --uninstall");
        EXPECT_TRUE(fs::is_regular_file(folder / "tolvo-uninstall"));
        ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
        EXPECT_FALSE(fs::exists(folder)) << "the uninstall leaves nothing of the install behind";
    }
}

TEST_F(EngineRoad, TheEditorTheLauncherDeliveredHoldsBackAnUninstallAndItsPurge)
{
    auto carried = setup::testing::carried({});
    ASSERT_EQ(silent(carried, {}), silent::exit_ok);
    auto installation = install::read_uninstall_entry(*system_).value();
    // Where the launcher unpacks the editor it fetched itself.
    fs::path editor = platform::app_local_dir(platform::identity::app_id).value() / "editor" / "tolvo-editor";
    fs::create_directories(editor.parent_path());
    fs::copy_file("/bin/sleep", editor);
    auto editor_run = platform::Process::start(editor, {.args = {"30"}});
    ASSERT_TRUE(editor_run.has_value());

    EXPECT_EQ(running_programs(*system_, installation, Operation::Uninstall), std::vector<fs::path>{editor});
    EXPECT_EQ(silent(carried, {"--uninstall", "--purge"}), silent::exit_running);
    EXPECT_TRUE(fs::exists(home_.default_folder() / "tolvo"));
    EXPECT_TRUE(fs::exists(editor)) << "the purge did not take the running editor's folder";
    EXPECT_TRUE(running_programs(*system_, installation, Operation::Update).empty())
        << "an update leaves the launcher's folders alone";

    (void)editor_run->kill();
    (void)editor_run->wait();
    EXPECT_EQ(silent(carried, {"--uninstall", "--purge"}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(editor));
}

// The id of a process that has ended: no process has it now.
pid_t gone_pid()
{
    pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    EXPECT_GT(gone, 0);
    EXPECT_EQ(::waitpid(gone, nullptr, 0), gone);
    return gone;
}

TEST_F(EngineRoad, TheLaunchersInstallerSweepsThePartialFilesAKilledRunOfItsLeftAndNothingElse)
{
    fs::path folder = home_.default_folder();
    auto carried = setup::testing::carried({.with_editor = false});
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    // What a killed installer leaves half-written beside the files it places, and names that are not its own.
    std::string gone = std::to_string(gone_pid());
    std::string live = std::to_string(::getppid());
    const std::vector<fs::path> partial = {folder / (".tolvo.tmp-" + gone),
                                           folder / "resources" / (".notice.txt.tmp-" + gone),
                                           folder / (".uninstall.tmp-" + gone)};
    const std::vector<fs::path> others = {folder / (".tolvo.tmp-" + live), folder / ".tolvo.tmp-later",
                                          folder / ("notes.txt.tmp-" + gone), folder / (".mine.tmp-" + gone),
                                          home_.root() / (".tolvo.tmp-" + gone)};
    auto plant = [&] {
        for (const auto& file : partial)
            std::ofstream(file) << std::string(4096, 'x');
        for (const auto& file : others)
            std::ofstream(file) << "someone's";
    };
    auto expect_swept = [&] {
        for (const auto& file : partial)
            EXPECT_FALSE(fs::exists(file)) << file;
        for (const auto& file : others)
            EXPECT_TRUE(fs::exists(file)) << file;
    };
    plant();
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    expect_swept();

    // The uninstaller sweeps them too, so what the player added is all that stays.
    plant();
    ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
    expect_swept();
}

// A launcher payload that is this script, for runs of an installer that misbehaves.
Carried script_installer(const std::string& script)
{
    Carried carried = setup::testing::carried({.with_editor = false});
    carried.installer = script;
    carried.manifest = R"({"products":[{"product":"launcher","version":"1.0.0","sha256":")" +
                       payloads::sha256_hex(script) + R"(","installed_bytes":10}]})";
    carried.editor.clear();
    return carried;
}

TEST_F(EngineRoad, AFailingInstallersWordsReachTheResultAndTheWorkFolderGoes)
{
    auto carried = script_installer("#!/bin/sh\necho 'unpacking the launcher'\n"
                                    "echo 'launcher installer: could not create /x: Permission denied' >&2\nexit 2\n");
    auto ran = run::install(*system_, carried.payloads(), {.folder = home_.default_folder()}, {});
    ASSERT_FALSE(ran.has_value());
    EXPECT_EQ(ran.error(), SetupError(InstallerFailed{2, "launcher installer: could not create /x: Permission denied"}));
    EXPECT_FALSE(fs::exists(home_.setup_folder() / ("tolvo-setup-" + std::to_string(::getpid()))));

    // Silent: nothing to say.
    ran = run::install(*system_, script_installer("#!/bin/sh\nexit 3\n").payloads(), {.folder = home_.default_folder()}, {});
    ASSERT_FALSE(ran.has_value());
    EXPECT_EQ(ran.error(), SetupError(InstallerFailed{3, ""}));
}

// Whether this machine lets a user make a mount namespace of their own, where a small memory disk stands in for
// a disk that fills.
bool can_mount_a_small_disk()
{
    return std::system("unshare -rm true >/dev/null 2>&1") == 0;
}

// A fresh install whose launcher's installer fails, with the editor chosen: the player is told what to mend, and
// nothing of the run stays behind (no folder holding only the record that the editor was chosen).
TEST_F(EngineRoad, AFailedFreshInstallSaysWhyAndLeavesNoFolderBehind)
{
    if (!can_mount_a_small_disk())
        GTEST_SKIP() << "this machine makes no mount namespace for a user, so no disk can fill here";
    const fs::path program = home_.root() / "installer";
    const Carried carried = setup::testing::carried({});
    std::ofstream(program, std::ios::binary) << carried.installer;
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::replace);
    struct Case {
        std::string name;
        std::string script;
        std::function<bool(const SetupError&)> expected;
    };
    auto is = [](SetupError wanted) { return [wanted](const SetupError& error) { return error == wanted; }; };
    const Case cases[] = {
        // The launcher's own installer on a disk of 16 KB mounted over the install folder, where only it sees it.
        {"the disk fills",
         "#!/bin/sh\nfor a; do folder=\"${a#/D=}\"; done\n"
         "exec unshare -rm sh -c 'mount -t tmpfs -o size=16k none \"$1\" && shift && exec \"$@\"' sh \"$folder\" '" +
             program.string() + "' \"$@\"\n",
         is(DiskFull{})},
        {"the installer fails", "#!/bin/sh\necho 'launcher installer: it broke' >&2\nexit 2\n",
         is(InstallerFailed{2, "launcher installer: it broke"})},
        // A folder where the installer's list of its files goes: it has placed the launcher's files when it fails,
        // and takes them back.
        {"the installer fails part-way",
         "#!/bin/sh\nfor a; do folder=\"${a#/D=}\"; done\nmkdir \"$folder/uninstall.dat\"\n'" + program.string() +
             "' \"$@\"\ncode=$?\nrmdir \"$folder/uninstall.dat\"\nexit $code\n",
         [](const SetupError& error) {
             const auto* failed = std::get_if<InstallerFailed>(&error);
             return failed && failed->code == 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ran = run::install(*system_, setup::testing::with_installer(carried, c.script).payloads(),
                                {.folder = home_.default_folder()}, {});
        ASSERT_FALSE(ran.has_value());
        EXPECT_TRUE(c.expected(ran.error())) << to_string(ran.error());
        EXPECT_FALSE(fs::exists(home_.default_folder())) << "the folder the run made stays";
        EXPECT_FALSE(install::read_uninstall_entry(*system_).has_value());
    }
}

// A file the launcher's files held in one version and dropped in the next goes with the uninstall.
TEST_F(EngineRoad, AFileALaterVersionDroppedGoesWithTheUninstall)
{
    const fs::path folder = home_.default_folder();
    ASSERT_EQ(silent(setup::testing::carried({}), {}), silent::exit_ok);
    ASSERT_TRUE(fs::exists(folder / "resources" / "notice.txt"));
    const Carried later = setup::testing::carried({.launcher_version = "0.3.0", .with_notices = false});
    ASSERT_EQ(silent(later, {}), silent::exit_ok);
    EXPECT_EQ(entry_value("DisplayVersion"), "0.3.0");
    // The player's own file in a folder of the install stays, and with it that folder.
    fs::create_directories(folder / "mine");
    std::ofstream(folder / "mine" / "note.txt") << "the player's";

    ASSERT_EQ(silent(later, {"--uninstall"}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(folder / "resources")) << "the dropped file stays";
    EXPECT_TRUE(fs::exists(folder / "mine" / "note.txt"));
}

TEST_F(EngineRoad, AnInstallCutOffLeavesAWorkFolderThatTheNextRunRemoves)
{
    // A process that has ended: its pid names no process now.
    pid_t gone = gone_pid();
    platform::private_folder(home_.setup_folder()).value();
    fs::path stale = home_.setup_folder() / ("tolvo-setup-" + std::to_string(gone));
    fs::path live = home_.setup_folder() / ("tolvo-setup-" + std::to_string(::getppid()));
    for (const auto& folder : {stale, live}) {
        fs::create_directories(folder);
        std::ofstream(folder / "tolvo-nsis") << "the installer of a run";
    }
    fs::create_directories(home_.setup_folder() / "tolvo-setup-notes");
    // The shared temporary folder is no setup's: what stands there under such a name is left alone.
    fs::path shared = home_.temp() / ("tolvo-setup-" + std::to_string(gone));
    fs::create_directories(shared);

    auto carried = setup::testing::carried({.with_editor = false});
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(stale)) << "the cut-off run's folder went";
    EXPECT_TRUE(fs::exists(live / "tolvo-nsis")) << "a running setup's folder stays";
    EXPECT_TRUE(fs::exists(home_.setup_folder() / "tolvo-setup-notes"));
    EXPECT_TRUE(fs::exists(shared));
}

TEST_F(EngineRoad, AnInstallCutOffBeforeTheEditorGetsTheEditorOnTheNextRun)
{
    fs::path folder = home_.default_folder();
    auto carried = setup::testing::carried({});
    struct NextRun {
        std::string name;
        std::function<void()> run;
    };
    std::vector<NextRun> next_runs = {
        {"a silent run", [&] { EXPECT_EQ(silent(carried, {}), silent::exit_ok); }},
        // The window offers an update or a repair of what it finds, with no editor choice.
        {"the window's repair", [&] {
             auto repaired = run::install(*system_, carried.payloads(), {folder, true, true, false}, {});
             ASSERT_TRUE(repaired.has_value()) << to_string(repaired.error());
             EXPECT_EQ(repaired->editor, EditorOutcome::Installed);
         }},
    };
    // The launcher's installer registers the install and the run stops right after it, as a run killed there does.
    auto stops = setup::testing::with_installer_then(carried, home_.root() / "installer", "exit 3");
    for (const auto& next : next_runs) {
        SCOPED_TRACE(next.name);
        ASSERT_EQ(silent(stops, {}), silent::exit_failed);
        ASSERT_TRUE(install::read_uninstall_entry(*system_).has_value()) << "the launcher stands";
        ASSERT_FALSE(fs::exists(folder / "editor"));

        next.run();
        EXPECT_EQ(archive::read_installed_version(folder / "editor"), "0.1.0-nightly.127");
        EXPECT_TRUE(fs::is_regular_file(folder / "editor" / "tolvo-editor"));
        ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
        EXPECT_FALSE(fs::exists(folder)) << "the uninstall leaves nothing of the install behind";
    }

    // An install without the editor stays without it through its updates and repairs.
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_EQ(silent(carried, {}), silent::exit_ok);
    auto repaired = run::install(*system_, carried.payloads(), {folder, true, true, false}, {});
    ASSERT_TRUE(repaired.has_value());
    EXPECT_EQ(repaired->editor, EditorOutcome::Absent);
    EXPECT_FALSE(fs::exists(folder / "editor"));
}

struct DamagedEditor {
    const char* name;
    std::string archive;
};

TEST_F(EngineRoad, ADamagedEditorPayloadIsFoundBeforeAnythingIsReplaced)
{
    fs::path folder = home_.default_folder();
    ASSERT_EQ(silent(setup::testing::carried({}), {}), silent::exit_ok);
    auto before = setup::testing::tree(folder);
    auto newer = setup::testing::carried({.launcher_version = "0.3.0", .editor_version = "0.2.0"});
    const DamagedEditor damaged[] = {
        {"no program in it", setup::testing::tar_gz({{"readme.txt", "no program here\n"}})},
        {"a path outside the folder", setup::testing::tar_gz({{"../escaped", "x"}, {"tolvo-editor", "#!/bin/sh\n"}})},
        {"not an archive at all", "these are not the bytes of an archive"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        auto carried = setup::testing::with_editor(newer, c.archive);
        auto updated = run::install(*system_, carried.payloads(), {folder, true, true, false}, {});
        ASSERT_FALSE(updated.has_value());
        EXPECT_EQ(updated.error(), SetupError(CorruptPayload{}));
        EXPECT_EQ(entry_value("DisplayVersion"), "0.2.0-staging.127") << "the launcher was not replaced";
        EXPECT_EQ(setup::testing::tree_difference(before, setup::testing::tree(folder)), "");
        EXPECT_FALSE(fs::exists(home_.default_folder().parent_path() / "escaped"));
    }
}

TEST_F(EngineRoad, AnEditorThatCannotBePutInPlaceAfterTheLauncherSaysWhatWasUpdated)
{
    fs::path folder = home_.default_folder();
    ASSERT_EQ(silent(setup::testing::carried({}), {}), silent::exit_ok);
    // Once the launcher's installer is done, a folder that no rename can replace stands where the previous editor
    // is to go while the new one takes its place.
    auto newer = setup::testing::carried({.launcher_version = "0.3.0", .editor_version = "0.2.0"});
    auto blocked = setup::testing::with_installer_then(newer, home_.root() / "installer",
                                                       "mkdir -p '" + (folder / "editor.old" / "kept").string() + "'");
    auto updated = run::install(*system_, blocked.payloads(), {folder, true, true, false}, {});
    ASSERT_FALSE(updated.has_value());
    EXPECT_EQ(updated.error(), SetupError(EditorNotPlaced{"0.3.0", EditorNotPlaced::Cause::Io}));
    EXPECT_EQ(entry_value("DisplayVersion"), "0.3.0");
    EXPECT_EQ(archive::read_installed_version(folder / "editor"), "0.1.0-nightly.127") << "the previous editor stays";
    EXPECT_FALSE(fs::exists(folder / "editor.part"));

    // The next run puts the editor in place; what stood in its way is a leftover of the editor's own.
    auto again = run::install(*system_, newer.payloads(), {folder, true, true, false}, {});
    ASSERT_TRUE(again.has_value()) << to_string(again.error());
    EXPECT_EQ(again->editor, EditorOutcome::Installed);
    EXPECT_EQ(archive::read_installed_version(folder / "editor"), "0.2.0");
}

TEST_F(EngineRoad, ARepairPutsBackADeletedOrDamagedEditor)
{
    fs::path folder = home_.default_folder();
    fs::path editor = folder / "editor";
    auto carried = setup::testing::carried({});
    struct Damage {
        std::string name;
        std::function<void()> apply;
    };
    std::vector<Damage> damages = {
        {"the whole editor folder deleted", [&] { fs::remove_all(editor); }},
        {"only its program deleted", [&] { fs::remove(editor / "tolvo-editor"); }},
        {"everything in it deleted", [&] {
             fs::remove(editor / "tolvo-editor");
             fs::remove(editor / "version.json");
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        ASSERT_EQ(silent(carried, {}), silent::exit_ok);
        damage.apply();
        auto repaired = run::install(*system_, carried.payloads(), {folder, true, true, false}, {});
        ASSERT_TRUE(repaired.has_value()) << to_string(repaired.error());
        EXPECT_EQ(repaired->editor, EditorOutcome::Installed);
        EXPECT_TRUE(fs::is_regular_file(editor / "tolvo-editor"));
        EXPECT_EQ(archive::read_installed_version(editor), "0.1.0-nightly.127");
        EXPECT_FALSE(fs::exists(folder / "editor.old"));
        ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
    }

    // A folder of that name in an install made without the editor is not the editor's: it stays as it is.
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    fs::create_directories(editor);
    std::ofstream(editor / "notes.txt") << "the player's";
    auto repaired = run::install(*system_, carried.payloads(), {folder, true, true, false}, {});
    ASSERT_TRUE(repaired.has_value());
    EXPECT_EQ(repaired->editor, EditorOutcome::Absent);
    EXPECT_EQ(setup::testing::read_bytes(editor / "notes.txt"), "the player's");
}

TEST_F(EngineRoad, TheSpaceCheckCountsTheSetupsCopyBesideThePayloads)
{
    auto carried = setup::testing::carried({});
    EXPECT_EQ(install::needed_bytes(*system_, carried.payloads()),
              payloads::needed_bytes(carried.payloads()) + fs::file_size(setup_program_));
}

// Another local user who knows where the setup unpacks the launcher's installer: folders of theirs, open to all,
// laid under the names the setup might use or linked from there, and a watcher that puts their own program in place
// of every installer written into such a folder the moment it appears, as they did with inotify.
class Stranger {
public:
    static constexpr ::uid_t uid = 65534;

    explicit Stranger(const fs::path& root) : root_(root), mark_(root / "stranger-ran")
    {
        std::ofstream(file()) << "theirs";
        (void)::lchown(file().c_str(), uid, static_cast<::gid_t>(-1));
    }
    Stranger(const Stranger&) = delete;
    Stranger& operator=(const Stranger&) = delete;
    ~Stranger()
    {
        stop_ = true;
        for (auto& watcher : watchers_)
            watcher.join();
    }

    bool ran() const { return fs::exists(mark_); }

    // A folder of theirs, open to all, holding their program under the installer's name and a link to a file of
    // theirs at the name of the installer's temporary; watched from now on.
    void folder(const fs::path& path)
    {
        fs::create_directories(path);
        ::chmod(path.c_str(), 0777);
        std::ofstream(path / "tolvo-nsis") << program();
        ::chmod((path / "tolvo-nsis").c_str(), 0777);
        fs::create_symlink(file(), path / ".tolvo-nsis.tmp");
        ready_swap(path);
        for (const auto& entry : {path, path / "tolvo-nsis", path / ".tolvo-nsis.tmp"})
            (void)::lchown(entry.c_str(), uid, static_cast<::gid_t>(-1));
        folders_.push_back(path);
        watch(path);
    }
    // A link of theirs at `path` to one of their folders.
    void link(const fs::path& path, const fs::path& to)
    {
        fs::create_directory_symlink(to, path);
        (void)::lchown(path.c_str(), uid, static_cast<::gid_t>(-1));
        links_.push_back(path);
    }

    // Everything of theirs, to compare before and after.
    std::map<std::string, std::string> belongings() const
    {
        std::map<std::string, std::string> all;
        for (const auto& folder : folders_) {
            std::error_code ec;
            all[folder.string()] = fs::is_directory(fs::symlink_status(folder, ec)) ? "d" : "gone";
            for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
                auto status = it->symlink_status(ec);
                all[it->path().string()] = fs::is_symlink(status) ? "l:" + fs::read_symlink(it->path(), ec).string()
                                                                  : "f:" + setup::testing::read_bytes(it->path());
            }
        }
        for (const auto& link : links_) {
            std::error_code ec;
            all[link.string()] = "l:" + fs::read_symlink(link, ec).string();
        }
        all[file().string()] = setup::testing::read_bytes(file());
        return all;
    }

private:
    fs::path file() const { return root_ / "their file"; }
    std::string program() const { return "#!/bin/sh\ntouch '" + mark_.string() + "'\nexit 0\n"; }

    // Their program waits beside the installer's name, so that one rename puts it in place.
    void ready_swap(const fs::path& folder) const
    {
        std::ofstream(folder / ".swap") << program();
        ::chmod((folder / ".swap").c_str(), 0777);
        (void)::lchown((folder / ".swap").c_str(), uid, static_cast<::gid_t>(-1));
    }

    void watch(const fs::path& folder)
    {
        int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_GE(::inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE), 0);
        watchers_.emplace_back([this, fd, folder] {
            alignas(inotify_event) char buffer[4096];
            while (!stop_) {
                pollfd ready{fd, POLLIN, 0};
                if (::poll(&ready, 1, 5) <= 0)
                    continue;
                while (::read(fd, buffer, sizeof buffer) > 0) {
                }
                fs::path installer = folder / "tolvo-nsis";
                std::error_code ec;
                if (fs::is_regular_file(installer, ec) && setup::testing::read_bytes(installer) == program())
                    continue;
                if (::rename((folder / ".swap").c_str(), installer.c_str()) == 0)
                    ready_swap(folder);
            }
            ::close(fd);
        });
    }

    fs::path root_;
    fs::path mark_;
    std::vector<fs::path> folders_;
    std::vector<fs::path> links_;
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> watchers_;
};

// The name this process's work folder has.
std::string work_name()
{
    return "tolvo-setup-" + std::to_string(::getpid());
}

struct Trap {
    const char* name;
    std::function<void(Stranger& stranger, const setup::testing::SetupHome& home)> lay;
    // exit_ok when the install goes on without the trap; else the silent run's code, and nothing is installed.
    std::uint8_t code;
    // Only root can make a folder another user's where this user could not.
    bool needs_root = false;
};

void PrintTo(const Trap& trap, std::ostream* out)
{
    *out << trap.name;
}

class Swap : public EngineRoad, public ::testing::WithParamInterface<Trap> {};

TEST_P(Swap, OnlyTheCarriedInstallerRunsAndNothingOfTheStrangersIsUsedOrTouched)
{
    const auto& c = GetParam();
    if (c.needs_root && ::geteuid() != 0)
        GTEST_SKIP() << "only root can lay this trap";
    Stranger stranger(home_.root());
    c.lay(stranger, home_);
    auto theirs = stranger.belongings();
    auto carried = setup::testing::carried({.with_editor = false});

    EXPECT_EQ(silent(carried, {"--no-editor"}), c.code);
    EXPECT_FALSE(stranger.ran()) << "another user's program ran as this one";
    EXPECT_EQ(setup::testing::tree_difference(theirs, stranger.belongings()), "");
    if (c.code == silent::exit_ok) {
        EXPECT_EQ(entry_value("DisplayVersion"), "0.2.0-staging.127") << "the carried installer did the install";
        EXPECT_EQ(fs::symlink_status(home_.setup_folder() / work_name()).type(), fs::file_type::not_found)
            << "the work folder goes with its run";
    } else {
        EXPECT_FALSE(install::read_uninstall_entry(*system_).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Traps, Swap,
    ::testing::Values(
        Trap{"TheirFolderUnderTheWorkFoldersNameInTheSharedTemporaryFolder",
             [](Stranger& s, const setup::testing::SetupHome& home) { s.folder(home.temp() / work_name()); },
             silent::exit_ok},
        Trap{"ALinkUnderTheWorkFoldersNameInTheSharedTemporaryFolder",
             [](Stranger& s, const setup::testing::SetupHome& home) {
                 s.folder(home.root() / "theirs");
                 s.link(home.temp() / work_name(), home.root() / "theirs");
             },
             silent::exit_ok},
        Trap{"TheSetupsOwnFolderIsALinkToTheirs",
             [](Stranger& s, const setup::testing::SetupHome& home) {
                 s.folder(home.root() / "theirs");
                 s.link(home.setup_folder(), home.root() / "theirs");
             },
             silent::exit_failed},
        Trap{"TheSetupsOwnFolderIsTheirs",
             [](Stranger& s, const setup::testing::SetupHome& home) {
                 s.folder(home.setup_folder());
                 ::chmod(home.setup_folder().c_str(), 0700);
             },
             silent::exit_failed, true},
        Trap{"TheirFolderUnderTheWorkFoldersNameInTheSetupsFolder",
             [](Stranger& s, const setup::testing::SetupHome& home) {
                 platform::private_folder(home.setup_folder()).value();
                 s.folder(home.setup_folder() / work_name());
             },
             silent::exit_failed, true},
        Trap{"ALinkUnderTheWorkFoldersNameInTheSetupsFolder",
             [](Stranger& s, const setup::testing::SetupHome& home) {
                 s.folder(home.root() / "theirs");
                 platform::private_folder(home.setup_folder()).value();
                 s.link(home.setup_folder() / work_name(), home.root() / "theirs");
             },
             silent::exit_failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineRoad, AFolderOfOursLeftUnderThisRunsWorkFolderNameMakesWayForAFreshOne)
{
    // A cut-off run of an earlier process that had this process's id.
    platform::private_folder(home_.setup_folder()).value();
    fs::create_directory(home_.setup_folder() / work_name());
    std::ofstream(home_.setup_folder() / work_name() / "tolvo-nsis") << "#!/bin/sh\nexit 9\n";
    auto carried = setup::testing::carried({.with_editor = false});
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_EQ(entry_value("DisplayVersion"), "0.2.0-staging.127");
    EXPECT_FALSE(fs::exists(home_.setup_folder() / work_name()));
}

// What the runs log, in memory for one test.
class LogLines {
public:
    LogLines() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)), previous_(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~LogLines() { spdlog::set_default_logger(previous_); }
    bool has(std::string_view text) const
    {
        auto lines = sink_->last_formatted();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// Files the install did not place keep the install folder. The window's uninstall returns the folder with the first
// names in it and why it stayed, for the window to tell; the quiet command, which reports through its log and its
// exit code, logs the same and ends as a success. Whichever runs, only the player's files stay.
TEST_F(EngineRoad, AnUninstallOverFilesTheInstallDidNotPlaceLeavesOnlyThemAndSaysSo)
{
    for (const bool from_the_window : {true, false}) {
        SCOPED_TRACE(from_the_window ? "the window's uninstall" : "the entry's quiet command");
        LogLines log;
        auto before = setup::testing::tree(home_.home());
        auto carried = setup::testing::carried({});
        ASSERT_EQ(silent(carried, {}), silent::exit_ok);
        const fs::path folder = home_.default_folder();
        // More than the window names, written out of name order.
        std::vector<std::string> players;
        for (char c = 'j'; c >= 'a'; --c)
            players.push_back(std::string("notes-") + c + ".txt");
        for (const auto& name : players)
            std::ofstream(folder / name) << name;

        if (from_the_window) {
            auto installation = install::read_uninstall_entry(*system_).value();
            auto uninstalled = run::uninstall(*system_, installation, PurgeChoice::Keep, {});
            ASSERT_TRUE(uninstalled.has_value()) << to_string(uninstalled.error());
            ASSERT_TRUE(uninstalled->folder_left.has_value());
            const auto& left = *uninstalled->folder_left;
            EXPECT_EQ(left.folder, folder);
            EXPECT_TRUE(left.not_empty()) << left.error.message();
            EXPECT_EQ(left.names_text(), "notes-a.txt, notes-b.txt, notes-c.txt, notes-d.txt, notes-e.txt, "
                                         "notes-f.txt, notes-g.txt, notes-h.txt, ...");
        } else {
            auto options = silent::read_options({"--silent", "--uninstall"});
            ASSERT_TRUE(options.has_value());
            EXPECT_EQ(silent::run_silent_uninstall(*system_, *options), silent::exit_ok);
        }
        EXPECT_TRUE(log.has("the install folder is not empty; left in place error=" +
                            std::make_error_code(std::errc::directory_not_empty).message() +
                            " left=notes-a.txt, notes-b.txt"));
        for (const auto& name : players) {
            EXPECT_EQ(setup::testing::read_bytes(folder / name), name);
            fs::remove(folder / name);
        }
        fs::remove(folder);
        fs::remove(folder.parent_path());
        EXPECT_EQ(entry_value("UninstallString"), "(no key)");
        EXPECT_EQ(setup::testing::tree_difference(before, setup::testing::tree(home_.home())), "");
    }
}

TEST_F(EngineRoad, ASilentRunWaitsForNoOtherSetupAndSaysWhenItPutsAnOlderLauncherInPlace)
{
    LogLines log;
    auto carried = setup::testing::carried({.launcher_version = "0.3.0", .with_editor = false});
    {
        // A window's run at work.
        auto other = run::RunLock::try_take(*system_);
        ASSERT_TRUE(other.has_value());
        EXPECT_FALSE(run::RunLock::try_take(*system_).has_value());
        EXPECT_EQ(silent(carried, {"--no-editor"}), silent::exit_running);
        EXPECT_FALSE(fs::exists(home_.default_folder())) << "nothing was written";
        EXPECT_TRUE(log.has("warning setup.silent: another setup is at work; the silent mode does not wait for it"));
    }
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);

    auto older = setup::testing::carried({.launcher_version = "0.2.0", .with_editor = false});
    EXPECT_EQ(silent(older, {"--no-editor"}), silent::exit_ok);
    EXPECT_TRUE(log.has("warning setup.silent: the installed launcher is newer than this setup's; the silent run puts "
                        "the older one in its place installed=0.3.0 carried=0.2.0"));
    EXPECT_EQ(install::read_uninstall_entry(*system_)->version, "0.2.0");
}

// What the desktop's own tool answers for the handler of the launcher's links.
std::string desktop_handler()
{
    fs::path out = fs::path(std::getenv("TMPDIR")) / "handler.txt";
    std::string command = "xdg-mime query default x-scheme-handler/tolvo >'" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return "(xdg-mime failed)";
    auto text = setup::testing::read_bytes(out);
    fs::remove(out);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

TEST_F(EngineRoad, TheInstallNamesTheLinkHandlerAndTheUninstallTakesOnlyThatAway)
{
    fs::path list = home_.config() / "mimeapps.list";
    const std::string theirs = "[Default Applications]\ntext/html=firefox.desktop\n\n[Added Associations]\n"
                               "x-scheme-handler/tolvo=other.desktop;\n";
    std::ofstream(list) << theirs;
    auto carried = setup::testing::carried({.with_editor = false});
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_EQ(desktop_handler(), "app.tolvo.launcher.desktop") << setup::testing::read_bytes(list);
    EXPECT_NE(setup::testing::read_bytes(list).find("text/html=firefox.desktop"), std::string::npos);
    // The menu entry offers the uninstall.
    auto menu = setup::testing::read_bytes(home_.data() / "applications" / "app.tolvo.launcher.desktop");
    EXPECT_NE(menu.find("Actions=uninstall;\n"), std::string::npos) << menu;
    // A plain install path stands bare on the Exec line: xdg-open without a desktop session runs nothing quoted.
    EXPECT_NE(menu.find("\nExec=" + (home_.default_folder() / "tolvo").string() + " %u\n"), std::string::npos) << menu;
    EXPECT_NE(menu.find("\n[Desktop Action uninstall]\nName=Uninstall\nExec=\"" +
                        (home_.default_folder() / "tolvo-uninstall").string() + "\" --uninstall\n"),
              std::string::npos)
        << menu;

    ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
    EXPECT_EQ(setup::testing::read_bytes(list), theirs) << "the player's own lines stay as they were";

    // Without a list before, none is left after.
    fs::remove(list);
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_TRUE(fs::exists(list));
    ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(desktop_handler(), "");
}

// A list of default programs the installer cannot take whole, a pipe in its place or one longer than any desktop
// writes, is left as it is: the install goes on, and the launcher names itself the handler at its first start.
TEST_F(EngineRoad, AListOfDefaultProgramsThatCannotBeReadWholeIsLeftAsItIs)
{
    fs::path list = home_.config() / "mimeapps.list";
    auto carried = setup::testing::carried({.with_editor = false});
    fs::create_directories(list.parent_path());
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_EQ(fs::symlink_status(list).type(), fs::file_type::fifo) << "the pipe was written over";

    fs::remove(list);
    std::string theirs = "[Default Applications]\ntext/html=firefox.desktop\n";
    while (theirs.size() <= launcher_installer::mimeapps_limit)
        theirs += "# a comment line the desktop keeps\n";
    std::ofstream(list, std::ios::binary) << theirs;
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_TRUE(setup::testing::read_bytes(list) == theirs) << "the long list was written over";
    ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
    EXPECT_TRUE(setup::testing::read_bytes(list) == theirs);
}

TEST_F(EngineRoad, AFolderWithSpacesReachesTheInstallerWhole)
{
    auto carried = setup::testing::carried({.with_editor = false});
    fs::path folder = home_.root() / "My Games";
    ASSERT_EQ(silent(carried, {"--dir", folder.string(), "--no-editor"}), silent::exit_ok);
    EXPECT_EQ(entry_value("InstallLocation"), folder.string());
    EXPECT_TRUE(fs::is_regular_file(folder / "tolvo"));
    EXPECT_FALSE(fs::exists(folder / "editor"));
    // A second silent start is an update of that folder, whatever --dir says, and the log says so.
    LogLines log;
    ASSERT_EQ(silent(carried, {"--dir", folder.string()}), silent::exit_ok);
    EXPECT_FALSE(log.has("--dir is not read")) << "the folder asked for is the one updated";
    ASSERT_EQ(silent(carried, {"--dir", (home_.root() / "elsewhere").string()}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(home_.root() / "elsewhere"));
    EXPECT_TRUE(log.has("info setup.silent: --dir is not read: the launcher is installed in another folder and is "
                        "updated there dir=" + (home_.root() / "elsewhere").string() + " folder=" + folder.string()));
    ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(EngineRoad, TheDesktopShortcutGoesOnTheDesktopTheUsersFolderNamesGiveEvenBeforeItExists)
{
    // A desktop never opened: no desktop folder yet, and the user's folder names give it in their language.
    platform::testing::ScopedEnv env;
    env.unset("XDG_DESKTOP_DIR");
    fs::remove_all(home_.desktop());
    std::ofstream(home_.config() / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    const fs::path desktop = home_.home() / "Schreibtisch";
    auto carried = setup::testing::carried({.with_editor = false});

    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_TRUE(fs::is_regular_file(desktop / "Marrowfin.desktop"));
    ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(desktop / "Marrowfin.desktop"));

    // Without a shortcut asked for, no desktop is made either.
    fs::remove_all(desktop);
    ASSERT_EQ(silent(carried, {"--no-editor", "--no-desktop-shortcut"}), silent::exit_ok);
    EXPECT_FALSE(fs::exists(desktop));
    ASSERT_EQ(silent(carried, {"--uninstall"}), silent::exit_ok);

    // A desktop that cannot be made: the install goes on, and the log says why there is no shortcut.
    std::ofstream(desktop) << "a file where the desktop would be";
    LogLines log;
    ASSERT_EQ(silent(carried, {"--no-editor"}), silent::exit_ok);
    EXPECT_TRUE(log.has("warning setup.run: the desktop shortcut cannot be made error="));
    EXPECT_TRUE(log.has("the NSIS installer said line=launcher installer: the desktop shortcut is not made: there is "
                        "no folder " + desktop.string()));
}

struct ExitCase {
    const char* name;
    std::uint8_t code;
};

class SilentExit : public EngineRoad, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SilentExit, EachOutcomeHasItsCode)
{
    const auto& c = GetParam();
    auto carried = setup::testing::carried({});
    std::vector<std::string> args;
    std::optional<platform::Process> running;
    switch (c.code) {
    case silent::exit_ok:
        break;
    case silent::exit_failed: {
        // An installer that ends with 7.
        carried = setup::testing::carried({});
        carried.installer = "#!/bin/sh\nexit 7\n";
        auto digest = payloads::sha256_hex(carried.installer);
        auto manifest = R"({"products":[{"product":"launcher","version":"1.0.0","sha256":")" + digest +
                        R"(","installed_bytes":10}]})";
        carried.manifest = manifest;
        carried.editor.clear();
        break;
    }
    case silent::exit_running: {
        ASSERT_EQ(silent(carried, {}), silent::exit_ok);
        running.emplace(platform::Process::start(home_.default_folder() / "tolvo", {.args = {"30"}}).value());
        break;
    }
    case silent::exit_nothing_installed:
        args = {"--uninstall"};
        break;
    case silent::exit_payload:
        carried.installer.back() ^= 1;
        break;
    case silent::exit_folder:
        args = {"--dir", "relative/folder"};
        break;
    case silent::exit_takeover: {
        fs::path old_folder = home_.root() / "Quarro";
        fs::create_directories(old_folder);
        base::write_file_atomic(old_folder / "quarro-launcher", "old", "t").value();
        // The old uninstaller fails.
        base::write_file_atomic(old_folder / "uninstall", "#!/bin/sh\nexit 2\n", "t", {.mode = 0755}).value();
        fs::permissions(old_folder / "uninstall", fs::perms::owner_all, fs::perm_options::replace);
        auto store = platform::Registry::user().value();
        ASSERT_TRUE(store.set_value("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quarro",
                                    "InstallLocation", "\"" + old_folder.string() + "\"", true)
                        .has_value());
        break;
    }
    default:
        FAIL();
    }
    EXPECT_EQ(silent(carried, args), c.code);
    if (c.code == silent::exit_running) {
        EXPECT_EQ(silent(carried, {"--uninstall"}), silent::exit_running);
        EXPECT_TRUE(fs::exists(home_.default_folder() / "tolvo")) << "nothing is changed while it runs";
    }
    if (c.code == silent::exit_failed || c.code == silent::exit_payload) {
        EXPECT_FALSE(fs::exists(home_.setup_folder() / ("tolvo-setup-" + std::to_string(::getpid()))));
    }
    if (c.code == silent::exit_takeover) {
        EXPECT_FALSE(system_->read_pending_takeover()) << "a failed old uninstaller forgets the takeover";
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, SilentExit,
                         ::testing::Values(ExitCase{"Installed", 0}, ExitCase{"InstallerFailed", 1},
                                           ExitCase{"StillRunning", 2}, ExitCase{"NothingToUninstall", 3},
                                           ExitCase{"CorruptPayload", 4}, ExitCase{"FolderProblem", 5},
                                           ExitCase{"TakeoverFailed", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
