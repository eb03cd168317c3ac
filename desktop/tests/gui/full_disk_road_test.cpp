// The match library on a full disk in the real launcher: its matches folder a small filesystem of its own, filled to
// the last byte before the launcher starts. "Check folders" finds the game's demos and reads them, and each row says
// that its match could not be saved; once room is made, the next "Check folders" reads them again and lists them
// ready, with no demo opened by hand.
#include "desktop/tests/gui/read_only_mounts.h"
#include "desktop/tests/gui/road_launcher.h"

#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::WebDriverResult;

// Mounts a filesystem of 2 MiB over the matches folder in a mount namespace of the launcher's own, fills it with a
// ballast file, and becomes the launcher.
constexpr const char* full_disk_script = "set -e\n"
                                         "mount -t tmpfs -o size=2m tmpfs \"$1\"\n"
                                         "cat /dev/zero > \"$1/ballast\" 2>/dev/null || true\n"
                                         "shift\n"
                                         "exec \"$@\"\n";

class FullDiskRoad : public RoadLauncher {
protected:
    FullDiskRoad() : RoadLauncher("full-disk-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        replays_ = *install / "game" / "csgo" / "replays";
        fs::create_directories(replays_);
        fs::create_directories(matches_folder());
        int n = 0;
        for (const char* name : {"match", "grenades"}) {
            auto bytes = demo_writer::shape(name);
            ASSERT_FALSE(bytes.empty()) << name;
            auto path = replays_ / ("match730_00359847120394871209" + std::to_string(n++) + "_0817262518_183.dem");
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // A file must have settled for a while before a check takes it.
            fs::last_write_time(path, fs::file_time_type::clock::now() - 1h);
        }
        std::ofstream script(launcher());
        script << "#!/bin/sh\nexec /usr/bin/unshare --mount --propagation private /bin/sh -c '" << full_disk_script
               << "' sh '" << matches_folder().string() << "' '" << LAUNCHER_PROGRAM << "' \"$@\"\n";
        script.close();
        fs::permissions(launcher(), fs::perms::owner_all, fs::perm_options::replace);
        RoadLauncher::SetUp();
    }

    fs::path matches_folder() const { return home_.root() / "local" / "app.tolvo.launcher" / "matches"; }
    fs::path launcher() const { return home_.root() / "full-disk-launcher"; }

    // Asks for a check of the folders and waits until `wanted` rows of the matches page show a state matching
    // `state`, loading the page again as it waits.
    bool check_until(desktop::testing::Session& session, const std::string& state, int wanted,
                     std::chrono::seconds limit)
    {
        open(session, "/dashboard/matches");
        submit(session, "form[action$='/dashboard/matches/scan'] button", "/dashboard/matches/scan");
        const std::string count = "return String((Array.from(document.querySelectorAll('.match-state-name'), "
                                  "e => e.textContent).join('\\n').match(/" +
                                  state + "/g) || []).length);";
        auto counted = desktop::testing::wait_until(state, limit, [&]() -> WebDriverResult<bool> {
            open(session, "/dashboard/matches");
            return script_text(session, count) == std::to_string(wanted);
        });
        return counted.has_value();
    }

    std::string main_text(desktop::testing::Session& session)
    {
        return script_text(session, "return document.querySelector('main').innerText;");
    }

    fs::path replays_;
};

TEST_F(FullDiskRoad, MatchesTheDiskRefusedAreReadAgainOnceRoomIsMade)
{
    if (!desktop::testing::mount_namespaces_work())
        GTEST_SKIP() << "this system gives no mount namespace";
    auto session = driver_->new_session(launcher(), {"--automation"});
    ASSERT_TRUE(session.has_value()) << session.error().message << diagnostics();
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));
    const pid_t launcher_pid = driver_->started_processes().front();

    ASSERT_TRUE(check_until(*session, "Could not read", 2, 120s)) << main_text(*session) << "\n" << diagnostics();
    const std::string said = main_text(*session);
    EXPECT_NE(said.find("The match was read but could not be saved: the disk may be full."), std::string::npos)
        << said;
    shot(*session, "refused");

    // Room is made on the launcher's own view of the disk.
    const fs::path ballast = fs::path("/proc") / std::to_string(launcher_pid) / "root" /
                             matches_folder().relative_path() / "ballast";
    ASSERT_TRUE(fs::exists(ballast)) << ballast;
    fs::remove(ballast);

    // The player's next look: "Check folders" reads the refused matches again, and they are listed ready.
    ASSERT_TRUE(check_until(*session, "Ready|Not your match", 2, 120s)) << main_text(*session) << "\n"
                                                                         << diagnostics();
    shot(*session, "read-again");
    EXPECT_EQ(main_text(*session).find("could not be saved"), std::string::npos) << main_text(*session);
    EXPECT_GE(home_.count("matches.read: a demo was read but its match could not be saved error="), 2u);

    // A ready row opens its match.
    click(*session, ".match-actions a[href*='/dashboard/matches/']");
    auto opened = desktop::testing::wait_until("the match's page", 60s, [&]() -> WebDriverResult<bool> {
        std::string url = TRY(session->current_url());
        return url.find("/dashboard/matches/") != std::string::npos && url.find("/scan") == std::string::npos &&
               !url.ends_with("/dashboard/matches");
    });
    EXPECT_TRUE(opened.has_value()) << diagnostics();
    shot(*session, "replay");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
