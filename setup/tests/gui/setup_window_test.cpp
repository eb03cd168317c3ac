// The setup window driven like a player: a first install through the options, the progress and the done screen;
// an update started the way the launcher's self-update starts it while the launcher still runs; manage, repair and
// an uninstall with the purge box. Each screen is saved as a picture in build/artifacts.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/webdriver.h"
#include "desktop/updates/http_updater.h"
#include "setup-core/install.h"
#include "setup-core/linux_system.h"
#include "setup-core/tests/setup_home.h"
#include "setup/carried.h"

#include "base/hex.h"
#include "base/sha256.h"
#include "platform/data_folders.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::Element;
using desktop::testing::Session;
using desktop::testing::WebDriver;

std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SetupWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto driver = WebDriver::start({.env = {{"LANGUAGE", "en"},
                                                {"SPDLOG_LEVEL", "debug"},
                                                // The setup chooses how its pages are drawn, as on a player's
                                                // machine.
                                                {"WEBKIT_DISABLE_COMPOSITING_MODE", std::nullopt}}});
        ASSERT_TRUE(driver.has_value()) << driver.error().message;
        driver_.emplace(std::move(*driver));
    }
    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "setup log:\n" << read_text(home_.setup_folder() / "tolvo-setup.log") << "\n";
            std::cerr << "driver output:\n" << driver_->output() << "\n";
        }
        driver_.reset();
    }

    // A setup program carrying a launcher of that version.
    fs::path setup_program(const std::string& version)
    {
        auto carried = setup::testing::carried({.launcher_version = version, .launcher_program = {}, .with_editor = true});
        auto packed = setup::carried::pack(setup::testing::read_bytes(SETUP_PROGRAM),
                                           {carried.manifest, carried.installer, carried.editor});
        fs::path file = home_.root() / ("quarro_setup-" + version);
        std::ofstream(file, std::ios::binary) << packed;
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }

    // A setup program whose launcher installer waits until the test opens its gate, so the run's progress screen
    // stands still long enough to be looked at.
    fs::path gated_setup_program(const std::string& version, const fs::path& gate)
    {
        setup::testing::Build build;
        build.launcher_version = version;
        fs::path real = home_.root() / "real-installer";
        std::ofstream(real, std::ios::binary) << setup::testing::installer_bundle(build);
        fs::permissions(real, fs::perms::owner_all);
        std::string script = "#!/bin/sh\nwhile [ ! -e '" + gate.string() + "' ]; do sleep 0.05; done\nexec '" +
                             real.string() + "' \"$@\"\n";
        std::string manifest = "{\"products\": [{\"product\": \"launcher\", \"version\": \"" + version +
                               "\", \"sha256\": \"" + base::hex_encode(base::sha256(script)) +
                               "\", \"installed_bytes\": " + std::to_string(fs::file_size(real)) + "}]}";
        fs::path file = home_.root() / ("quarro_setup-gated-" + version);
        std::ofstream(file, std::ios::binary)
            << setup::carried::pack(setup::testing::read_bytes(SETUP_PROGRAM), {manifest, script, {}});
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }

    void install_silently(const fs::path& program)
    {
        auto process = platform::Process::start(program, {.args = {"--silent"}});
        ASSERT_TRUE(process.has_value());
        auto status = process->wait();
        ASSERT_TRUE(status.has_value());
        ASSERT_EQ(status->code(), 0) << read_text(home_.setup_folder() / "tolvo-setup.log");
    }

    desktop::testing::WebDriverResult<Session> open(const fs::path& program, std::vector<std::string> args = {})
    {
        args.insert(args.begin(), "--automation");
        return driver_->new_session(program, std::move(args));
    }

    // The screen on the stage once it is `name` (and not leaving). The failure screen ends the wait at once: the run
    // it reports reaches no other screen, and a full disk would otherwise read as a window that timed out.
    void wait_for_screen(Session& session, std::string_view name, std::chrono::milliseconds timeout = 60s)
    {
        auto screen = [](std::string_view shown) {
            return ".screen[data-screen='" + std::string(shown) + "']:not(.leaving)";
        };
        auto found = session.wait_for_element(screen(name) + ", " + screen("failed"), timeout);
        ASSERT_TRUE(found.has_value()) << "screen " << name << ": " << found.error().message;
        auto shown = session.attribute(*found, "data-screen");
        ASSERT_TRUE(shown.has_value()) << shown.error().message;
        ASSERT_EQ(shown->value_or(""), name) << text_of(session, "[data-v='error-body']") << "\n" << setup_log();
    }

    // The element's text as the page set it, once it has some (a screen's texts may arrive after it stands).
    std::string text_of(Session& session, std::string_view css)
    {
        std::string text;
        (void)desktop::testing::wait_until(std::string(css), 10s, [&]() -> desktop::testing::WebDriverResult<bool> {
            auto value = TRY(session.execute("const el = document.querySelector(arguments[0]); return el ? el.textContent : null;",
                                             {base::json::Value(std::string(css))}));
            const auto* found = value.get_if<std::string>();
            text = found != nullptr ? *found : "(missing " + std::string(css) + ")";
            return found != nullptr && !found->empty();
        });
        return text;
    }

    void click(Session& session, std::string_view css)
    {
        auto element = session.wait_for_element(css, 30s);
        ASSERT_TRUE(element.has_value()) << css << ": " << element.error().message;
        // The screen slides in; a click lands once it stands.
        ASSERT_TRUE(desktop::testing::wait_until("a click on " + std::string(css), 30s, [&]() -> desktop::testing::WebDriverResult<bool> {
                        auto moving = session.execute("return document.getAnimations().some(a => a.playState === 'running' && a.effect && a.effect.target && a.effect.target.classList && a.effect.target.classList.contains('screen'));");
                        if (!moving)
                            return base::unexpected(moving.error());
                        return !(moving->get_if<bool>() && *moving->get_if<bool>());
                    }).has_value());
        auto clicked = session.click(*element);
        ASSERT_TRUE(clicked.has_value()) << css << ": " << clicked.error().message;
    }

    void shot(Session& session, const std::string& name)
    {
        // The entering screen's animations end before the picture is taken.
        auto still = desktop::testing::wait_until("still screen", 30s, [&]() -> desktop::testing::WebDriverResult<bool> {
            // The frame fades in once after boot; the entering screen slides and rises in.
            auto moving = session.execute(
                "const frame = document.getElementById('frame');"
                "if (!frame.classList.contains('ready') || getComputedStyle(frame).opacity !== '1') return 1;"
                "return document.getAnimations().filter(a => a.playState === 'running' && a.effect && a.effect.getTiming().iterations !== Infinity).length;");
            if (!moving)
                return base::unexpected(moving.error());
            const auto* count = moving->get_if<std::uint64_t>();
            return count != nullptr && *count == 0;
        });
        EXPECT_TRUE(still.has_value()) << name << ": " << still.error().message;
        auto saved = session.save_screenshot(fs::path(SETUP_ARTIFACTS) / "setup" / (name + ".png"));
        EXPECT_TRUE(saved.has_value()) << saved.error().message;
    }

    std::string setup_log() const { return read_text(home_.setup_folder() / "tolvo-setup.log"); }

    std::optional<setup::Installation> installed()
    {
        setup::LinuxSystem system;
        return setup::install::read_uninstall_entry(system);
    }

    setup::testing::SetupHome home_;
    std::optional<WebDriver> driver_;
};

TEST_F(SetupWindow, AFirstInstallGoesThroughTheOptionsAndTheProgressToDone)
{
    auto gate = home_.root() / "gate";
    auto program = gated_setup_program("0.3.0", gate);
    auto session = open(program);
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "welcome"));
    EXPECT_EQ(text_of(*session, "[data-screen='welcome'] h1"), "Welcome to Marrowfin");
    EXPECT_EQ(session->title().value_or("?"), "Marrowfin installer");
    EXPECT_EQ(text_of(*session, "#version"), "v0.3.0");
    shot(*session, "install-1-welcome");

    click(*session, "[data-action='next']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "options"));
    // The default folder's check fills the field and its space line.
    ASSERT_TRUE(desktop::testing::wait_until("the folder check", 60s, [&]() -> desktop::testing::WebDriverResult<bool> {
                    auto value = TRY(session->execute("return document.querySelector('#folder').value;"));
                    const auto* text = value.get_if<std::string>();
                    return text != nullptr && *text == home_.default_folder().string();
                }).has_value());
    EXPECT_EQ(text_of(*session, "[data-f='folder-space']").rfind("Needs ", 0), 0u);
    // The editor stays out of this install.
    // The switch shows its new state once the setup has taken the choice, which may be after the click returns.
    click(*session, "#switch-editor");
    EXPECT_TRUE(desktop::testing::wait_until("the editor switched off", 30s, [&]() -> desktop::testing::WebDriverResult<bool> {
                    auto element = TRY(session->find("#switch-editor"));
                    return TRY(session->attribute(element, "aria-checked")) == std::optional<std::string>("false");
                }).has_value());
    shot(*session, "install-2-options");

    click(*session, "[data-action='install']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "installing"));
    EXPECT_EQ(text_of(*session, "[data-v='installing-title']"), "Installing");
    // The run reports its first phases (the screen may still show the one before); the bar shows the share it
    // reached.
    EXPECT_TRUE(desktop::testing::wait_until("the copying phase", 60s, [&]() -> desktop::testing::WebDriverResult<bool> {
                    return text_of(*session, "[data-p='phase']") == "Copying files…";
                }).has_value())
        << text_of(*session, "[data-p='phase']");
    ASSERT_TRUE(desktop::testing::wait_until("the bar at the reported share", 60s, [&]() -> desktop::testing::WebDriverResult<bool> {
                    return text_of(*session, "[data-p='percent']") == "10";
                }).has_value());
    shot(*session, "install-3-progress");
    std::ofstream(gate) << "open";
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "done", 120s));
    EXPECT_EQ(text_of(*session, "[data-v='done-body']"), "tolvo is installed.");
    shot(*session, "install-4-done");

    auto log = setup_log();
    EXPECT_NE(log.find("setup.shell: screen after=Installing { operation: Install, back: Options }"), std::string::npos) << log;
    EXPECT_NE(log.find("setup.shell: screen after=Done { operation: Install }"), std::string::npos);
    auto installation = installed();
    ASSERT_TRUE(installation.has_value());
    EXPECT_EQ(installation->version, "0.3.0");
    EXPECT_EQ(installation->folder, home_.default_folder());
    EXPECT_FALSE(fs::exists(home_.default_folder() / "editor")) << "the editor was switched off, and this setup carries none";
    EXPECT_TRUE(fs::exists(home_.default_folder() / "tolvo-uninstall")) << "the setup placed its uninstaller";

    // The progress the run reported reached the page: the installing screen counted up to 100.
    EXPECT_NE(log.find("setup.shell: progress mark state=1 percent=100"), std::string::npos);
}

TEST_F(SetupWindow, TheSelfUpdateWaitsForTheRunningLauncherThatThePlayerHasClosed)
{
    ASSERT_NO_FATAL_FAILURE(install_silently(setup_program("0.2.0")));
    auto launcher = platform::Process::start(home_.default_folder() / "tolvo", {.args = {"600"}});
    ASSERT_TRUE(launcher.has_value());

    // The arguments the launcher's self-update gives the setup it downloaded.
    auto session = open(setup_program("0.3.0"), desktop::updates::setup_arguments({"--minimized"}));
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "app_running", 90s));
    EXPECT_EQ(text_of(*session, "[data-screen='app_running'] h1"), "Marrowfin is running");
    EXPECT_EQ(text_of(*session, "[data-action='close-app']"), "Close tolvo for me");
    shot(*session, "update-1-app-running");
    EXPECT_NE(setup_log().find("update=true args=[\"/P\", \"/UPDATE\", \"/R\"] launcher_args=1"), std::string::npos);

    click(*session, "[data-action='close-app']");
    auto ended = launcher->wait_for(30s);
    ASSERT_TRUE(ended.has_value() && ended->has_value()) << "the setup closed the launcher";
    // Asked to start the launcher again ("/R"), the window does so once the update is installed, and ends.
    ASSERT_TRUE(desktop::testing::poll_until([&] { return driver_->started_processes().empty(); }, 120s))
        << setup_log();

    auto log = setup_log();
    EXPECT_NE(log.find("screen after=AppRunning { then: Update, back: Manage { relation: Newer } }"), std::string::npos) << log;
    EXPECT_NE(log.find("screen after=Installing { operation: Update, back: Manage { relation: Newer } }"), std::string::npos);
    EXPECT_NE(log.find("screen after=Done { operation: Update }"), std::string::npos);
    EXPECT_NE(log.find("setup.shell: the update is installed; the launcher starts again args=1"), std::string::npos);
    auto installation = installed();
    ASSERT_TRUE(installation.has_value());
    EXPECT_EQ(installation->version, "0.3.0");
}

TEST_F(SetupWindow, ManageRepairsAndUninstallsWithThePurgeBox)
{
    auto program = setup_program("0.3.0");
    ASSERT_NO_FATAL_FAILURE(install_silently(program));
    fs::remove(home_.default_folder() / "resources" / "notice.txt");
    auto data = platform::data_dir();
    ASSERT_TRUE(data.has_value());
    fs::create_directories(*data);
    std::ofstream(*data / "session-staging") << "signed in";
    // The work folder of a run killed half-way (no process has this id): the window says so.
    const fs::path cut_off = home_.setup_folder() / "tolvo-setup-999999999";
    fs::create_directories(cut_off);
    fs::permissions(home_.setup_folder(), fs::perms::owner_all, fs::perm_options::replace);

    {
        auto session = open(program);
        ASSERT_TRUE(session.has_value()) << session.error().message;
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
        EXPECT_EQ(text_of(*session, "[data-v='manage-cut-off']"),
                  "The last install was cut off before it finished. Repair mends it.");
        EXPECT_FALSE(fs::exists(cut_off));
        EXPECT_EQ(text_of(*session, "[data-v='manage-installed']"), "0.3.0");
        EXPECT_EQ(text_of(*session, "[data-v='manage-folder']"), home_.default_folder().string());
        EXPECT_EQ(text_of(*session, "[data-v='manage-primary']"), "Launch");
        shot(*session, "manage-1-same-version");

        click(*session, "[data-action='repair']");
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "done", 120s));
        EXPECT_EQ(text_of(*session, "[data-v='done-body']"), "tolvo is repaired.");
        shot(*session, "manage-2-repaired");
        EXPECT_TRUE(fs::exists(home_.default_folder() / "resources" / "notice.txt")) << "the repair put the file back";
    }
    ASSERT_TRUE(desktop::testing::poll_until([&] { return driver_->started_processes().empty(); }, 60s));

    auto session = open(program);
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
    click(*session, "[data-action='ask-uninstall']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "confirm_uninstall"));
    EXPECT_EQ(text_of(*session, "[data-v='uninstall-purge']"),
              "Also remove my data: the sign-in, the setup and the server's data. Training results not yet uploaded: 0.");
    click(*session, "#purge");
    // The box is a box to tick beside its long text, not a few pixels squeezed by it.
    auto size = session->execute("const r = document.querySelector('#purge').getBoundingClientRect();"
                                 "return Math.round(Math.min(r.width, r.height));");
    ASSERT_TRUE(size.has_value()) << size.error().message;
    ASSERT_NE(size->get_if<std::uint64_t>(), nullptr);
    EXPECT_GE(*size->get_if<std::uint64_t>(), 16u) << "the purge box's side in pixels";
    shot(*session, "manage-3-confirm-uninstall-with-purge");
    click(*session, "[data-action='uninstall']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "uninstalled", 120s));
    shot(*session, "manage-4-uninstalled");

    EXPECT_FALSE(installed().has_value());
    EXPECT_FALSE(fs::exists(home_.default_folder()));
    EXPECT_FALSE(fs::exists(*data)) << "the purge box removed the player's data";
    auto log = setup_log();
    EXPECT_NE(log.find("screen after=Installing { operation: Uninstall, back: ConfirmUninstall { back: Some(Manage { relation: Same }) } }"),
              std::string::npos) << log;
}

// A damaged install (the launcher cut short, the editor deleted) is named on the Manage screen, which offers Repair
// first; a Launch into it says in the window that nothing started, and once repaired the install launches.
TEST_F(SetupWindow, ADamagedInstallIsNamedAndRepairedBeforeItLaunches)
{
    auto program = setup_program("0.3.0");
    ASSERT_NO_FATAL_FAILURE(install_silently(program));
    const fs::path launcher = home_.default_folder() / "tolvo";
    const auto whole_size = fs::file_size(launcher);
    fs::resize_file(launcher, whole_size / 2);
    fs::remove_all(home_.default_folder() / "editor");

    auto session = open(program);
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
    EXPECT_EQ(text_of(*session, "[data-v='manage-damage']"),
              "The launcher of this install is damaged. The editor of this install is missing. Repair mends it.");
    // The buttons as drawn: Repair is the primary one, Launch stands beside it.
    auto drawn = [&](std::string_view css) -> std::string {
        auto value = session->execute(
            "const el = document.querySelector(arguments[0]);"
            "return el && !el.hidden && el.offsetParent !== null ? el.textContent : null;",
            {base::json::Value(std::string(css))});
        if (!value)
            return "(" + value.error().message + ")";
        const auto* text = value->get_if<std::string>();
        return text != nullptr ? *text : "(not shown)";
    };
    EXPECT_EQ(drawn(".screen:not(.leaving) .manage-head h1"), "The tolvo install is damaged");
    EXPECT_EQ(drawn(".screen:not(.leaving) [data-primary]:not([hidden])"), "Repair");
    EXPECT_EQ(drawn("[data-action='launch'][data-v='manage-launch']"), "Launch");
    EXPECT_EQ(drawn("[data-v='manage-primary']"), "(not shown)");
    EXPECT_EQ(drawn("[data-v='manage-repair']"), "(not shown)");
    shot(*session, "damaged-1-manage");

    click(*session, "[data-v='manage-launch']");
    EXPECT_EQ(text_of(*session, "[data-v='launch-problem']"), "tolvo did not start.");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
    EXPECT_FALSE(driver_->started_processes().empty()) << "the window stays";
    shot(*session, "damaged-2-launch-did-not-start");
    // The same line as for a launcher the system refused to start, with the reason as its error.
    EXPECT_NE(setup_log().find("setup.shell: could not start the launcher error=the program is damaged program=" +
                               launcher.string()),
              std::string::npos)
        << setup_log();

    click(*session, "[data-v='manage-repair-first']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "done", 120s));
    EXPECT_EQ(text_of(*session, "[data-v='done-body']"), "tolvo is repaired.");
    EXPECT_EQ(drawn("[data-v='launch-problem']"), "(not shown)");
    shot(*session, "damaged-3-repaired");
    EXPECT_EQ(fs::file_size(launcher), whole_size);
    EXPECT_TRUE(fs::exists(home_.default_folder() / "editor" / "tolvo-editor"));

    // The window ends with the click, so the click's own answer may never come.
    (void)session->execute("document.querySelector(\".screen:not(.leaving) [data-action='launch']\").click();");
    ASSERT_TRUE(desktop::testing::poll_until([&] { return driver_->started_processes().empty(); }, 60s))
        << "the launcher started and the window ended\n" << setup_log();
    EXPECT_NE(setup_log().find("setup.shell: the launcher started program=" + launcher.string()), std::string::npos)
        << setup_log();
}

// The Manage screen holds two primary buttons of which its texts draw one: the focus, Enter and a view that hides
// the focused button follow the one drawn, with the launcher whole and once it is found damaged.
TEST_F(SetupWindow, TheManageScreensFocusAndEnterFollowThePrimaryItDraws)
{
    auto program = setup_program("0.3.0");
    ASSERT_NO_FATAL_FAILURE(install_silently(program));
    const fs::path launcher = home_.default_folder() / "tolvo";
    auto focused_on = [&](Session& session, std::string_view slot) {
        std::string seen;
        auto found = desktop::testing::wait_until("the focus on " + std::string(slot), 30s,
                                                  [&]() -> desktop::testing::WebDriverResult<bool> {
            auto value = TRY(session.execute("const el = document.activeElement;"
                                             "return el && el.dataset && el.dataset.v ? el.dataset.v : null;"));
            const auto* text = value.get_if<std::string>();
            seen = text != nullptr ? *text : "(no slot)";
            return seen == slot;
        });
        return found.has_value() ? std::string(slot) : seen;
    };
    auto enter = [&](Session& session) {
        auto sent = session.execute("document.activeElement.blur();"
                                    "document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));"
                                    "return null;");
        ASSERT_TRUE(sent.has_value()) << sent.error().message;
    };

    {
        auto session = open(program);
        ASSERT_TRUE(session.has_value()) << session.error().message;
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
        EXPECT_EQ(text_of(*session, ".screen:not(.leaving) .manage-head h1"), "tolvo is installed");
        EXPECT_EQ(focused_on(*session, "manage-primary"), "manage-primary") << "the drawn Launch takes the focus";
        // The launcher is cut short while the window stands: the focused Launch, pressed, starts nothing, and the
        // Repair that now stands first takes the focus from the Launch the view hides.
        fs::resize_file(launcher, fs::file_size(launcher) / 2);
        auto pressed = session->execute("document.activeElement.click(); return null;");
        ASSERT_TRUE(pressed.has_value()) << pressed.error().message;
        EXPECT_EQ(text_of(*session, "[data-v='launch-problem']"), "tolvo did not start.");
        EXPECT_EQ(focused_on(*session, "manage-repair-first"), "manage-repair-first");
        EXPECT_EQ(text_of(*session, ".screen:not(.leaving) .manage-head h1"), "The tolvo install is damaged")
            << "the headline follows the damage found while the window stands";
        ASSERT_NO_FATAL_FAILURE(enter(*session));
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "done", 120s));
        EXPECT_EQ(text_of(*session, "[data-v='done-body']"), "tolvo is repaired.");
        // The window ends with the click, so the click's own answer may never come.
        (void)session->execute("document.querySelector(\".screen:not(.leaving) [data-action='quit']\").click();");
    }

    // Repaired, the install opens on a Manage screen whose Enter presses the drawn Launch: cut short meanwhile, the
    // launcher is not started and the window says so.
    ASSERT_TRUE(desktop::testing::poll_until([&] { return driver_->started_processes().empty(); }, 60s));
    auto session = open(program);
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
    EXPECT_EQ(focused_on(*session, "manage-primary"), "manage-primary");
    fs::resize_file(launcher, fs::file_size(launcher) / 2);
    ASSERT_NO_FATAL_FAILURE(enter(*session));
    EXPECT_EQ(text_of(*session, "[data-v='launch-problem']"), "tolvo did not start.");
    EXPECT_EQ(text_of(*session, "[data-v='manage-damage']"), "The launcher of this install is damaged. Repair mends it.");
}

// The options screen's space lines for a disk without room: the figures the player reads add up.
TEST_F(SetupWindow, TheSpaceLinesOfAFullDiskAddUp)
{
    auto carried = setup::testing::carried({.launcher_version = "0.3.0", .launcher_program = {}, .with_editor = true});
    // A launcher that takes a pebibyte: no disk of the test's has room for it.
    const std::string size = "\"installed_bytes\": " + std::to_string(carried.installer.size());
    ASSERT_NE(carried.manifest.find(size), std::string::npos);
    carried.manifest.replace(carried.manifest.find(size), size.size(), "\"installed_bytes\": 1125899906842624");
    fs::path program = home_.root() / "quarro_setup-huge";
    std::ofstream(program, std::ios::binary)
        << setup::carried::pack(setup::testing::read_bytes(SETUP_PROGRAM), {carried.manifest, carried.installer, carried.editor});
    fs::permissions(program, fs::perms::owner_all);

    auto session = open(program);
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "welcome"));
    click(*session, "[data-action='next']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "options"));
    std::string problem = text_of(*session, "[data-f='folder-problem']");
    std::string space = text_of(*session, "[data-f='folder-space']");
    shot(*session, "space-1-no-room");
    std::smatch line;
    const std::regex space_line(R"(^Needs ([\d,]+) MB plus (\d+) MB kept free · ([\d,]+) MB free$)");
    const std::regex problem_line(R"(^This disk needs ([\d,]+) MB more\. Free up space or pick another folder\.$)");
    auto number = [](std::string text) {
        std::erase(text, ',');
        return std::stoull(text);
    };
    ASSERT_TRUE(std::regex_match(space, line, space_line)) << space;
    const auto needed = number(line[1]), kept = number(line[2]), free = number(line[3]);
    ASSERT_TRUE(std::regex_match(problem, line, problem_line)) << problem;
    const auto missing = number(line[1]);
    EXPECT_EQ(kept, 50u);
    EXPECT_GE(needed, 1125899906842624ull >> 20);
    EXPECT_EQ(needed + kept, free + missing) << space << " / " << problem;
}

} // namespace

namespace {

TEST_F(SetupWindow, TheUninstallerCopyConfirmsWithoutAWayBackAndLeavesNoTrace)
{
    ASSERT_NO_FATAL_FAILURE(install_silently(setup_program("0.3.0")));
    auto data = platform::data_dir();
    ASSERT_TRUE(data.has_value());
    fs::create_directories(*data);
    std::ofstream(*data / "session-staging") << "signed in";
    // As the installed uninstaller leaves it: its copy in a temporary folder of its own.
    auto folder = home_.temp() / "tolvo-uninstall-4242";
    fs::create_directories(folder);
    fs::copy_file(home_.default_folder() / "tolvo-uninstall", folder / "tolvo-uninstall");

    auto session = open(folder / "tolvo-uninstall", {"--uninstall-copy", folder.string()});
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "confirm_uninstall"));
    auto cancel = session->execute("return document.querySelector('[data-action=cancel]').textContent;");
    ASSERT_TRUE(cancel.has_value());
    EXPECT_EQ(cancel->get_if<std::string>() ? *cancel->get_if<std::string>() : "", "Cancel");
    EXPECT_EQ(text_of(*session, "#version"), "v0.3.0") << "the uninstaller carries no payload and names the installed version";
    shot(*session, "uninstaller-1-confirm");

    click(*session, "[data-action='uninstall']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "uninstalled", 120s));
    shot(*session, "uninstaller-2-uninstalled");
    EXPECT_FALSE(fs::exists(home_.default_folder()));
    EXPECT_TRUE(fs::exists(*data / "session-staging")) << "without the purge box the player's data stays";

    // The program ends with the click, so the driver may not see the click's end: its answer is not read.
    (void)session->execute("setTimeout(() => document.querySelector(\"[data-action='quit']\").click(), 0); return null;");
    EXPECT_TRUE(desktop::testing::poll_until([&] { return driver_->started_processes().empty(); }, 60s));
    EXPECT_TRUE(desktop::testing::poll_until([&] { return !fs::exists(folder); }, 60s))
        << "the copy's folder goes once the window has ended";
    auto log = read_text(home_.setup_folder() / "tolvo-uninstall.log");
    EXPECT_NE(log.find("screen after=Installing { operation: Uninstall, back: ConfirmUninstall { back: None } }"),
              std::string::npos) << log;
}

} // namespace

namespace {

// A file the install did not place keeps the install folder: the window says so with the folder and the file,
// instead of only that the launcher is uninstalled, and nothing the install placed stays beside it.
TEST_F(SetupWindow, AnUninstallThatLeavesTheFolderSaysWhatStaysAndWhy)
{
    auto program = setup_program("0.3.0");
    // The window's own drawing caches in the home are not the install's.
    auto placed = [&] {
        std::map<std::string, std::string> both;
        for (const auto& [path, entry] : setup::testing::tree(home_.data()))
            both["data/" + path] = entry;
        for (const auto& [path, entry] : setup::testing::tree(home_.config()))
            both["config/" + path] = entry;
        return both;
    };
    auto before = placed();
    ASSERT_NO_FATAL_FAILURE(install_silently(program));
    const fs::path folder = home_.default_folder();
    std::ofstream(folder / "my-notes.txt") << "the player's own";

    auto session = open(program);
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
    click(*session, "[data-action='ask-uninstall']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "confirm_uninstall"));
    click(*session, "[data-action='uninstall']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "uninstalled", 120s));
    EXPECT_EQ(text_of(*session, "[data-v='uninstalled-left']"),
              "tolvo's folder " + folder.string() +
                  " stays: it holds files the install did not place (my-notes.txt). Delete them yourself if you no "
                  "longer need them.");
    shot(*session, "uninstall-left-folder");

    EXPECT_FALSE(installed().has_value());
    EXPECT_EQ(read_text(folder / "my-notes.txt"), "the player's own");
    fs::remove(folder / "my-notes.txt");
    fs::remove(folder);
    // Its parent went with it had it been empty; a parent still holding something fails to go and shows below.
    fs::remove(folder.parent_path());
    EXPECT_EQ(setup::testing::tree_difference(before, placed()), "")
        << "everything the install placed is gone";
}

} // namespace

namespace {

TEST_F(SetupWindow, KeysFollowTheScreensPrimaryAndWayBackAndTheLegalDrawerOpensOverThem)
{
    auto session = open(setup_program("0.3.0"));
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "welcome"));
    auto key = [&](std::string_view name) {
        auto sent = session->execute("document.activeElement.blur();"
                                     "document.dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], bubbles: true }));"
                                     "return null;",
                                     {base::json::Value(std::string(name))});
        ASSERT_TRUE(sent.has_value()) << sent.error().message;
    };

    click(*session, "[data-action='legal']");
    ASSERT_TRUE(session->wait_for_element("#drawer:not([hidden]) .link-row", 30s).has_value());
    EXPECT_EQ(text_of(*session, "#drawer .link-row span"), "Terms of service");
    shot(*session, "keys-1-legal-drawer");
    key("Escape");
    ASSERT_TRUE(session->wait_for_element("#drawer[hidden]", 30s).has_value()) << "Escape closes the drawer first";
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "welcome"));

    key("Enter");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "options"));
    key("Escape");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "welcome"));
    auto log = setup_log();
    EXPECT_NE(log.find("screen after=Options"), std::string::npos);
    EXPECT_NE(log.find("screen after=Welcome"), std::string::npos) << "Escape on the options went back";
}

TEST_F(SetupWindow, APageWithoutTheShellSaysInPolishAndEnglishThatTheInstallerCannotStart)
{
    auto session = open(setup_program("0.3.0"));
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "welcome"));
    // The window gives its call object to the top document only: the same page in a frame boots without it, as a
    // page does whose shell is missing, and has no texts of the shell to speak with.
    auto framed = session->execute("const frame = document.createElement('iframe');"
                                   "frame.id = 'bare'; frame.src = location.href;"
                                   "document.body.appendChild(frame); return null;");
    ASSERT_TRUE(framed.has_value()) << framed.error().message;
    std::string shown;
    auto drawn = desktop::testing::wait_until("the boot failure screen", 30s, [&]() -> desktop::testing::WebDriverResult<bool> {
        auto value = TRY(session->execute(
            "const page = document.getElementById('bare').contentDocument;"
            "const screen = page && page.querySelector('.screen.centered');"
            "if (!screen) return null;"
            "return [...screen.children].map((element) => element.textContent).join('|');"));
        const auto* text = value.get_if<std::string>();
        shown = text != nullptr ? *text : "";
        return text != nullptr;
    });
    ASSERT_TRUE(drawn.has_value()) << drawn.error().message;
    EXPECT_EQ(shown, "Nie można uruchomić instalatora|Pobierz go jeszcze raz ze strony tolvo.|"
                     "The installer can't start. Download it again from the tolvo website.|Zamknij · Close");
}

} // namespace

namespace {

TEST_F(SetupWindow, ADamagedPayloadFailsBeforeWritingAndOffersTheDownload)
{
    // The desktop's opener finds no program for the log, as on a bare machine without a text editor: "Open the log"
    // then says where the log is instead of doing nothing.
    const fs::path openers = home_.root() / "openers";
    fs::create_directories(openers);
    std::ofstream(openers / "gio") << "#!/bin/sh\necho \"gio: $2: Failed to find default application\" >&2\nexit 2\n";
    fs::permissions(openers / "gio", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    driver_.reset();
    auto driver = WebDriver::start({.env = {{"LANGUAGE", "en"},
                                            {"SPDLOG_LEVEL", "debug"},
                                            {"WEBKIT_DISABLE_COMPOSITING_MODE", std::nullopt},
                                            {"PATH", openers.string() + ":" + (path ? path : "/usr/bin:/bin")}}});
    ASSERT_TRUE(driver.has_value()) << driver.error().message;
    driver_.emplace(std::move(*driver));

    auto carried = setup::testing::carried({});
    carried.installer[carried.installer.size() / 2] ^= 0x5a;
    auto program = home_.root() / "quarro_setup-damaged";
    std::ofstream(program, std::ios::binary)
        << setup::carried::pack(setup::testing::read_bytes(SETUP_PROGRAM), {carried.manifest, carried.installer, carried.editor});
    fs::permissions(program, fs::perms::owner_all);

    auto session = open(program);
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "welcome"));
    click(*session, "[data-action='next']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "options"));
    ASSERT_TRUE(session->wait_for_element("[data-f='folder-space']:not([hidden])", 30s).has_value());
    click(*session, "[data-action='install']");
    ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "failed", 60s));
    EXPECT_EQ(text_of(*session, "[data-v='error-body']"),
              "This installer is damaged. Download it again from the tolvo website.");
    EXPECT_EQ(text_of(*session, "[data-v='error-action']"), "Download the installer");
    const std::string log = (home_.setup_folder() / "tolvo-setup.log").string();
    EXPECT_EQ(text_of(*session, "[data-v='error-log']"), "The log is at " + log);
    shot(*session, "failed-1-damaged-payload");
    click(*session, "[data-action='open-log']");
    const std::string not_opened = "No program on this computer opens the log. Open it with a text editor: " + log;
    EXPECT_TRUE(desktop::testing::wait_until("the note on the log", 10s, [&]() -> desktop::testing::WebDriverResult<bool> {
                    return text_of(*session, "[data-v='error-log']") == not_opened;
                }).has_value())
        << text_of(*session, "[data-v='error-log']");
    shot(*session, "failed-2-log-not-opened");
    EXPECT_FALSE(fs::exists(home_.default_folder())) << "nothing was written";
    EXPECT_NE(setup_log().find("setup.shell: operation failed error=CorruptPayload operation=Install"), std::string::npos)
        << setup_log();
}

} // namespace
