// The shipped setup program end to end, as a new player meets it: the setup window installs the launcher and the
// editor; the installed launcher starts the installed editor from its Editor button; a newer setup updates both;
// the uninstall with the purge box leaves the home as it was before the install, the desktop's link handler
// included. Each screen is saved as a picture in build/artifacts.
#include "setup/tests/road/setup_road.h"

#include "desktop/tests/gui/polling.h"
#include "setup-core/archive.h"
#include "setup-core/install.h"
#include "setup-core/linux_system.h"
#include "setup-core/tests/setup_home.h"

#include "platform/app_identity.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using setup::testing::read_text;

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

class ShippedSetupRoad : public setup::testing::SetupRoad {
protected:
    ShippedSetupRoad() : SetupRoad("setup-road-") {}
};

TEST_F(ShippedSetupRoad, InstallStartTheEditorUpdateAndUninstallLeavingTheHomeAsBefore)
{
    auto before = world();
    ASSERT_EQ(desktop_handler(temp()), "");

    // The install through the window, with the editor switched on as it comes.
    {
        auto session = open_setup(SHIPPED_SETUP);
        ASSERT_TRUE(session.has_value()) << session.error().message;
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "welcome"));
        // The window stands in the middle of the screen.
        auto middle = session->execute("return Math.abs(window.screenX + window.outerWidth / 2 - screen.width / 2) <= 2 "
                                       "&& Math.abs(window.screenY + window.outerHeight / 2 - screen.height / 2) <= 2;");
        ASSERT_TRUE(middle.has_value());
        EXPECT_TRUE(middle->get_if<bool>() && *middle->get_if<bool>()) << "the setup window is centred";
        ASSERT_NO_FATAL_FAILURE(setup_click(*session, "[data-action='next']"));
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "options"));
        EXPECT_EQ(session->attribute(*session->find("#switch-editor"), "aria-checked").value_or(std::nullopt), "true");
        shot(*session, "1-options");
        ASSERT_NO_FATAL_FAILURE(setup_click(*session, "[data-action='install']"));
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "done", 240s));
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
        ASSERT_NO_FATAL_FAILURE(sign_in(*session));
        submit(*session, "form[action$='/editor/open'] button", "/editor/open");
        EXPECT_TRUE(home_.wait_for_log("editor.start: starting the arena editor path=" + editor.string(), 1, 60s))
            << diagnostics();
        EXPECT_TRUE(desktop::testing::poll_until([&] { return !setup::processes_running(editor).empty(); }, 60s))
            << "the editor runs";
        shot(*session, "3-editor-started");
        // What the start made is ended whole before the update, which leaves a running editor as it is: the editor
        // and what runs its program beside it by then (the window that says this machine's GPU is refused, in a
        // child of its own).
        EXPECT_TRUE(setup::testing::end_every_copy(editor, 60s)) << "the editor ends";
        close(*session);
    }

    // A newer setup updates the launcher and the editor from the manage screen.
    fs::path newer = home_.root() / "quarro_setup-newer";
    std::ofstream(newer, std::ios::binary) << setup::testing::repacked_setup({"0.3.0", "0.2.0"});
    fs::permissions(newer, fs::perms::owner_all);
    {
        auto session = open_setup(newer);
        ASSERT_TRUE(session.has_value()) << session.error().message;
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
        shot(*session, "4-manage-newer");
        ASSERT_NO_FATAL_FAILURE(setup_click(*session, "[data-action='manage-primary']"));
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "done", 240s));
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
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "manage"));
        ASSERT_NO_FATAL_FAILURE(setup_click(*session, "[data-action='ask-uninstall']"));
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "confirm_uninstall"));
        ASSERT_NO_FATAL_FAILURE(setup_click(*session, "#purge"));
        ASSERT_NO_FATAL_FAILURE(setup_click(*session, "[data-action='uninstall']"));
        ASSERT_NO_FATAL_FAILURE(wait_for_screen(*session, "uninstalled", 240s));
        shot(*session, "6-uninstalled");
        close(*session);
    }
    EXPECT_FALSE(setup::install::read_uninstall_entry(system).has_value());
    EXPECT_EQ(desktop_handler(temp()), "");
    auto after = world();
    EXPECT_EQ(before, after) << setup::testing::tree_difference(before, after) << "\n" << setup_log();
}

} // namespace
