#pragma once
// The fixture of tests that drive the real launcher like a player: a fresh per-user world (LauncherHome), the web
// API stand-in (DevApi) that the launcher's QUARRO_API_URL points at, the browser stand-in first on PATH, and
// WebKitWebDriver, which starts the launcher with "--automation" and hands its window to a Session. Everything
// lives for one test; the services stop in TearDown.
#include "desktop/tests/gui/browser_stand_in.h"
#include "desktop/tests/gui/dev_api.h"
#include "desktop/tests/gui/launcher_home.h"
#include "desktop/tests/gui/webdriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::testing {

class DrivenLauncher : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the launcher under the WebDriver service (`args` follow "--automation") and opens a session on its
    // window. The window may still be on its boot address; wait_for_path waits for a page.
    WebDriverResult<Session> start_launcher(std::vector<std::string> args = {});

    // The address of the window once it shows the local page at `path`.
    static WebDriverResult<std::string> wait_for_path(Session& session, std::string_view path,
                                                      std::chrono::milliseconds timeout = std::chrono::seconds(90));
    // Saves the window's screenshot as <artifacts>/<name>.png and gives the file.
    static WebDriverResult<std::filesystem::path> save_screenshot(Session& session, std::string_view name);

    // Waits until no program the WebDriver service started still runs; false when one does after `timeout`.
    bool wait_for_launcher_exit(std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

    // The end of the launcher log, the browser stand-in's log and the services' output, for failure messages.
    std::string diagnostics() const;

    // Set by a test's SetUp before it calls this fixture's: more environment for the launchers, the game client
    // that the browser stand-in starts for Steam's connect links, the web API stand-in's fixture folder, and the
    // stand-in's hand-over of links.
    std::vector<platform::EnvChange> extra_env_;
    std::optional<std::filesystem::path> game_;
    std::optional<std::filesystem::path> fixtures_;
    // The command the browser stand-in gives the sign-in page's link to; empty: the launcher program itself.
    std::vector<std::string> hand_over_;
    // How the launcher reaches the browser stand-in; on the desktop-entry road the launchers' XDG_DATA_DIRS and
    // XDG_CONFIG_DIRS are the stand-in's system folders, and PATH is the test's to set.
    BrowserRoad browser_road_ = BrowserRoad::gio;

    LauncherHome home_;
    std::optional<DevApi> devapi_;
    std::optional<BrowserStandIn> browser_;
    std::optional<WebDriver> driver_;
};

} // namespace desktop::testing
