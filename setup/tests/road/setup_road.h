#pragma once
// What the roads of the shipped setup program share: a desktop user's home where the setup, the launchers it
// installs and this test process see the same folders and registry store, the setup window driven through its
// WebDriver session, and setup programs like the shipped one, repacked to carry other versions.
#include "desktop/tests/gui/road_launcher.h"

#include "platform/tests/scoped_env.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace setup::testing {

std::string read_text(const std::filesystem::path& file);

struct Repack {
    std::string launcher_version;
    // Nothing: the setup carries no editor.
    std::optional<std::string> editor_version;
    // The launcher's program file as the shipped setup carries it, with every copy of this text replaced by
    // `program_version` (the same length): a build of the launcher that reports that version. Empty: unchanged.
    std::string program_version = {};
};

// A setup program like the shipped one, the same program and files, repacked with these versions.
std::string repacked_setup(const Repack& repack);

// A version text of the same length newer than `version`: its last number raised by one.
std::string raised_version(const std::string& version);

class SetupRoad : public desktop::testing::RoadLauncher {
protected:
    explicit SetupRoad(std::string shot_prefix) : RoadLauncher(std::move(shot_prefix)) {}

    void SetUp() override;

    std::filesystem::path temp() const { return home_.root() / "tmp"; }
    std::filesystem::path install_folder() const { return home_.root() / "local" / "Programs" / "tolvo"; }
    // The setup's own folder in the runtime folder.
    std::string setup_log() const { return read_text(home_.root() / "run" / "tolvo-setup" / "tolvo-setup.log"); }

    // Every file and folder of the player's world that an install could touch; the test's own scratch, the
    // launchers' sockets, the caches and the services' folders are not part of it.
    std::map<std::string, std::string> world() const;

    desktop::testing::WebDriverResult<desktop::testing::Session> open_setup(const std::filesystem::path& program);
    void wait_for_screen(desktop::testing::Session& session, std::string_view name,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // A click on a setup screen once it stands still.
    void setup_click(desktop::testing::Session& session, std::string_view css);
    void close(desktop::testing::Session& session);
    // In the window of an installed launcher on its sign-in page: signs in through the web API stand-in and puts the
    // CS2 set-up off, so that the window shows the dashboard.
    void sign_in(desktop::testing::Session& session);

    platform::testing::ScopedEnv env_;
};

} // namespace setup::testing
