// The shipped setup program end to end, as a new player meets it: the setup window installs the launcher and the
// editor; the installed launcher starts the installed editor from its Editor button; a newer setup updates both;
// the uninstall with the purge box leaves the home as it was before the install, the desktop's link handler
// included. Each screen is saved as a picture in build/artifacts.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"
#include "launcher-installer/bundle.h"
#include "setup-core/archive.h"
#include "setup-core/install.h"
#include "setup-core/linux_system.h"
#include "setup-core/payloads.h"
#include "setup-core/tests/setup_home.h"
#include "setup/carried.h"

#include "platform/app_identity.h"
#include "platform/tests/scoped_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::Session;
using desktop::testing::WebDriverResult;

std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A setup program like the shipped one whose launcher and editor carry these versions: the same program and
// files, repacked.
std::string newer_setup(const std::string& launcher_version, const std::string& editor_version)
{
    auto image = setup::testing::read_bytes(SHIPPED_SETUP);
    auto blobs = setup::carried::read(image).value();
    auto bundle = launcher_installer::read_bundle(blobs.installer).value();
    auto installer = launcher_installer::make_bundle(bundle.program, bundle.archive,
                                                     {launcher_version, bundle.info.main_binary});
    auto shipped = setup::payloads::read_payloads(blobs.manifest, blobs.installer, blobs.editor).value();
    auto entry = [](std::string_view product, const std::string& version, std::string_view blob, std::uint64_t bytes) {
        return "{\"product\":\"" + std::string(product) + "\",\"version\":\"" + version + "\",\"sha256\":\"" +
               setup::payloads::sha256_hex(blob) + "\",\"installed_bytes\":" + std::to_string(bytes) + "}";
    };
    std::string manifest = "{\"products\":[" +
                           entry("launcher", launcher_version, installer, shipped.launcher.installed_bytes) + "," +
                           entry("editor", editor_version, blobs.editor, shipped.editor->installed_bytes) + "]}";
    return setup::carried::pack(setup::testing::read_bytes(SHIPPED_PROGRAM),
                                {manifest, installer, std::string(blobs.editor)});
}

// What the desktop's own tool answers for the handler of the launcher's links.
std::string desktop_handler(const fs::path& scratch)
{
    fs::path out = scratch / "handler.txt";
    std::string command = "xdg-mime query default x-scheme-handler/tolvo >'" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return "(xdg-mime failed)";
    auto text = read_text(out);
    fs::remove(out);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

class ShippedSetupRoad : public desktop::testing::RoadLauncher {
protected:
    ShippedSetupRoad() : RoadLauncher("setup-road-") {}

    void SetUp() override
    {
        fs::create_directories(temp());
        // A desktop user's home has a desktop and a folder of menu entries.
        fs::create_directories(home_.root() / "home" / "Desktop");
        fs::create_directories(home_.root() / "local" / "applications");
        // A Linux desktop's world: the per-user data folder is XDG_DATA_HOME, where the launcher's fixture keeps
        // its per-application folders, and no Windows folder variable is set.
        extra_env_ = {{"TMPDIR", temp().string()},
                      {"XDG_DATA_HOME", (home_.root() / "local").string()},
                      {"LOCALAPPDATA", std::nullopt},
                      {"APPDATA", std::nullopt}};
        RoadLauncher::SetUp();
        // This process reads the same registry store, folders and link handlers as the programs it starts.
        auto env = home_.env(devapi_->origin());
        env.insert(env.end(), extra_env_.begin(), extra_env_.end());
        for (const auto& change : env) {
            if (change.value)
                env_.set(change.name, *change.value);
            else
                env_.unset(change.name);
        }
    }

    fs::path temp() const { return home_.root() / "tmp"; }
    fs::path install_folder() const { return home_.root() / "local" / "Programs" / "tolvo"; }
    // The setup's own folder in the runtime folder.
    std::string setup_log() const { return read_text(home_.root() / "run" / "tolvo-setup" / "tolvo-setup.log"); }

    // Every file and folder of the player's world that an install could touch; the test's own scratch, the
    // launchers' sockets, the caches and the services' folders are not part of it.
    std::map<std::string, std::string> world() const
    {
        std::map<std::string, std::string> all;
        for (const char* folder : {"home", "local", "roaming", "data", "config", "state"})
            for (auto& [path, what] : setup::testing::tree(home_.root() / folder))
                all[std::string(folder) + "/" + path] = what;
        return all;
    }

    WebDriverResult<Session> open_setup(const fs::path& program)
    {
        return driver_->new_session(program, {"--automation"});
    }

    void wait_for_screen(Session& session, std::string_view name, std::chrono::milliseconds timeout = 60s)
    {
        auto found = session.wait_for_element(".screen[data-screen='" + std::string(name) + "']:not(.leaving)", timeout);
        ASSERT_TRUE(found.has_value()) << "screen " << name << ": " << found.error().message << "\n" << setup_log();
    }

    // A click on a setup screen once it stands still.
    void setup_click(Session& session, std::string_view css)
    {
        auto element = session.wait_for_element(css, 30s);
        ASSERT_TRUE(element.has_value()) << css << ": " << element.error().message;
        ASSERT_TRUE(desktop::testing::wait_until("a click on " + std::string(css), 30s, [&]() -> WebDriverResult<bool> {
                        auto moving = session.execute(
                            "return document.getAnimations().some(a => a.playState === 'running' && a.effect && "
                            "a.effect.target && a.effect.target.classList && a.effect.target.classList.contains('screen'));");
                        if (!moving)
                            return base::unexpected(moving.error());
                        return !(moving->get_if<bool>() && *moving->get_if<bool>());
                    }).has_value());
        auto clicked = session.click(*element);
        ASSERT_TRUE(clicked.has_value()) << css << ": " << clicked.error().message;
    }

    void close(Session& session)
    {
        (void)session.end();
        ASSERT_TRUE(wait_for_launcher_exit(60s)) << "the program ends with its session";
    }

    platform::testing::ScopedEnv env_;
};

TEST_F(ShippedSetupRoad, InstallStartTheEditorUpdateAndUninstallLeavingTheHomeAsBefore)
{
    auto before = world();
    ASSERT_EQ(desktop_handler(temp()), "");

    // The install through the window, with the editor switched on as it comes.
    {
        auto session = open_setup(SHIPPED_SETUP);
        ASSERT_TRUE(session.has_value()) << session.error().message;
        wait_for_screen(*session, "welcome");
        // The window stands in the middle of the screen.
        auto middle = session->execute("return Math.abs(window.screenX + window.outerWidth / 2 - screen.width / 2) <= 2 "
                                       "&& Math.abs(window.screenY + window.outerHeight / 2 - screen.height / 2) <= 2;");
        ASSERT_TRUE(middle.has_value());
        EXPECT_TRUE(middle->get_if<bool>() && *middle->get_if<bool>()) << "the setup window is centred";
        setup_click(*session, "[data-action='next']");
        wait_for_screen(*session, "options");
        EXPECT_EQ(session->attribute(*session->find("#switch-editor"), "aria-checked").value_or(std::nullopt), "true");
        shot(*session, "1-options");
        setup_click(*session, "[data-action='install']");
        wait_for_screen(*session, "done", 240s);
        shot(*session, "2-installed");
        close(*session);
    }
    fs::path editor = install_folder() / "editor" / platform::identity::editor_program;
    ASSERT_TRUE(fs::is_regular_file(editor)) << setup_log();
    EXPECT_EQ(desktop_handler(temp()), "app.tolvo.launcher.desktop") << "the links reach the launcher before its first start";
    auto menu = read_text(home_.root() / "local" / "applications" / "app.tolvo.launcher.desktop");
    EXPECT_NE(menu.find("Icon=" + (install_folder() / "tolvo.svg").string() + "\n"), std::string::npos) << menu;
    EXPECT_NE(menu.find("[Desktop Action uninstall]"), std::string::npos) << menu;
    auto shortcut = read_text(home_.root() / "home" / "Desktop" / "Marrowfin.desktop");
    EXPECT_NE(shortcut.find("Icon="), std::string::npos) << shortcut;

    // The installed launcher's Editor button starts the installed editor.
    {
        auto session = driver_->new_session(install_folder() / "tolvo", {"--automation"});
        ASSERT_TRUE(session.has_value()) << session.error().message;
        ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
        click(*session, "form[action$='/login/steam'] button");
        ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
        click(*session, "form[action$='/setup/later'] button");
        ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();
        submit(*session, "form[action$='/editor/open'] button", "/editor/open");
        EXPECT_TRUE(home_.wait_for_log("editor.start: starting the arena editor path=" + editor.string(), 1, 60s))
            << diagnostics();
        std::vector<int> running;
        EXPECT_TRUE(desktop::testing::poll_until([&] { return !(running = setup::processes_running(editor)).empty(); }, 60s))
            << "the editor runs";
        shot(*session, "3-editor-started");
        for (int pid : running)
            ::kill(pid, SIGKILL);
        close(*session);
    }

    // A newer setup updates the launcher and the editor from the manage screen.
    fs::path newer = home_.root() / "quarro_setup-newer";
    std::ofstream(newer, std::ios::binary) << newer_setup("0.3.0", "0.2.0");
    fs::permissions(newer, fs::perms::owner_all);
    {
        auto session = open_setup(newer);
        ASSERT_TRUE(session.has_value()) << session.error().message;
        wait_for_screen(*session, "manage");
        shot(*session, "4-manage-newer");
        setup_click(*session, "[data-action='manage-primary']");
        wait_for_screen(*session, "done", 240s);
        shot(*session, "5-updated");
        close(*session);
    }
    setup::LinuxSystem system;
    auto installation = setup::install::read_uninstall_entry(system);
    ASSERT_TRUE(installation.has_value());
    EXPECT_EQ(installation->version, "0.3.0");
    EXPECT_EQ(setup::archive::read_installed_version(install_folder() / "editor"), "0.2.0") << setup_log();

    // The uninstall with the purge box.
    {
        auto session = open_setup(newer);
        ASSERT_TRUE(session.has_value()) << session.error().message;
        wait_for_screen(*session, "manage");
        setup_click(*session, "[data-action='ask-uninstall']");
        wait_for_screen(*session, "confirm_uninstall");
        setup_click(*session, "#purge");
        setup_click(*session, "[data-action='uninstall']");
        wait_for_screen(*session, "uninstalled", 240s);
        shot(*session, "6-uninstalled");
        close(*session);
    }
    EXPECT_FALSE(setup::install::read_uninstall_entry(system).has_value());
    EXPECT_EQ(desktop_handler(temp()), "");
    auto after = world();
    EXPECT_EQ(before, after) << setup::testing::tree_difference(before, after) << "\n" << setup_log();
}

} // namespace
