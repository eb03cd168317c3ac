// Runs that cannot keep what they change: the window still opens, its pages say so before the player finds out by
// losing it, every other notice of the start is said beside it, and the player goes on through the set-up to the
// Matches page with the window's own controls.
#include "desktop/tests/gui/read_only_mounts.h"
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/x_window.h"

#include "platform/tests/stop_process.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;

const std::string not_kept_at_all = "The launcher's folder cannot be written (the disk is full or read-only): nothing "
                                    "you change now is kept after the launcher closes, and no log is written.";
const std::string state_not_kept = "The launcher's data folder cannot be written: your sign-in, set-up and chosen "
                                   "language are not kept after the launcher closes.";
const std::string restarted = "The launcher stopped unexpectedly and was started again.";
const std::string shortcut_taken = "The in-game overlay shortcut could not be registered, so the overlay cannot be "
                                   "opened from CS2 this time. Restart CS2 to try again.";

// The texts of the launcher's notices on the page the window shows.
std::vector<std::string> notices_on(desktop::testing::Session& session)
{
    std::vector<std::string> texts;
    auto found = session.find_all("[data-launcher-notice]");
    if (!found)
        return {"the notices cannot be looked for: " + found.error().message};
    for (const auto& element : *found)
        texts.push_back(session.text(element).value_or("?"));
    return texts;
}

class UnwritableDataFolderRoad : public RoadLauncher {
protected:
    UnwritableDataFolderRoad() : RoadLauncher("unwritable-data-folder-") {}

    void SetUp() override
    {
        // The launcher's shared data folder, by the Windows rule that the test's LOCALAPPDATA selects, takes no file:
        // a file stands at its name (a read-only or full disk is the same to the launcher).
        ASSERT_TRUE(base::write_new_file(home_.root() / "local" / "tolvo", "not a folder\n", 0600).has_value());
        // This start is one the crash watcher made after a crash a minute ago.
        const auto now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        extra_env_.push_back({"QUARRO_LAUNCHER_RESTARTS", "1," + std::to_string(now.count() - 60)});
        RoadLauncher::SetUp();
    }

    // The stand-in client started as the game's own program is: an executable named "cs2".
    platform::Process start_game()
    {
        fs::path program = home_.root() / "game" / "cs2";
        fs::create_directories(program.parent_path());
        fs::create_symlink(FAKE_CS2_PROGRAM, program);
        auto process = platform::Process::start(program, {.args = {"+connect", "127.0.0.1:1"},
                                                          .working_folder = program.parent_path(),
                                                          .stdin_mode = platform::Stdio::null,
                                                          .stdout_mode = platform::Stdio::null,
                                                          .stderr_mode = platform::Stdio::null});
        if (!process)
            throw std::runtime_error(process.error().to_string());
        return std::move(*process);
    }
};

// Started again after a crash, with the data folder taking no file, while CS2 runs and another program holds the
// overlay's combination: every one of the three notices reaches the player, once, none in another's place; the two
// of the start share its first page.
TEST_F(UnwritableDataFolderRoad, EveryNoticeOfTheStartIsSaidAndThePlayerGoesOnToMatches)
{
    desktop::testing::HeldOverlayCombination other_program;
    ASSERT_TRUE(other_program.held());
    auto game = start_game();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    ASSERT_TRUE(session->wait_for_element("[data-launcher-notice]", 30s).has_value()) << diagnostics();
    ASSERT_TRUE(home_.wait_for_log("game.shortcut: could not register the overlay shortcut error=")) << diagnostics();

    std::map<std::string, int> said;
    const std::vector<std::string> first_page = notices_on(*session);
    for (const std::string& text : first_page)
        ++said[text];
    EXPECT_NE(std::find(first_page.begin(), first_page.end(), state_not_kept), first_page.end());
    EXPECT_NE(std::find(first_page.begin(), first_page.end(), restarted), first_page.end());
    shot(*session, "first-page");

    // The player goes on: signs in, puts the set-up off (kept for this run) and opens Matches. A notice that came
    // after the first page was drawn is on the next one.
    ASSERT_TRUE(session->find("form[action$='/login/steam'] button").has_value());
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    for (const std::string& text : notices_on(*session))
        ++said[text];
    click(*session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();
    for (const std::string& text : notices_on(*session))
        ++said[text];
    press(*session, "a.icon-btn[href$='/dashboard/matches']");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/matches").has_value()) << diagnostics();
    EXPECT_TRUE(notices_on(*session).empty()) << "each is said once";
    shot(*session, "matches");

    EXPECT_EQ(said, (std::map<std::string, int>{{state_not_kept, 1}, {restarted, 1}, {shortcut_taken, 1}}))
        << diagnostics();
    EXPECT_EQ(home_.count("launcher.start: the data folder takes no files; the sign-in, set-up and language of this "
                          "run are not kept error="),
              1u)
        << diagnostics();

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
    (void)platform::testing::stop(game, 5s);
}

// The data folder and the session's runtime folder on read-only disks: the launcher opens its window all the same,
// its first page says that nothing of the run is kept, and the player reaches Matches through the set-up.
class ReadOnlyFoldersRoad : public RoadLauncher {
protected:
    ReadOnlyFoldersRoad() : RoadLauncher("read-only-folders-") {}

    void SetUp() override
    {
        fs::create_directory(temp_folder());
        fs::permissions(temp_folder(), fs::perms::owner_all, fs::perm_options::replace);
        extra_env_.push_back({"TMPDIR", temp_folder().string()});
        // The data folder is there, empty, as after a clean exit, before its disk is mounted read-only.
        fs::create_directories(data_folder());
        // Every start sees the disks read-only, the one that the browser hands the sign-in's link to as well.
        desktop::testing::write_read_only_launcher(launcher(), {home_.root() / "local", home_.root() / "run"});
        hand_over_ = {launcher().string()};
        RoadLauncher::SetUp();
    }

    fs::path temp_folder() const { return home_.root() / "tmp"; }
    fs::path data_folder() const { return home_.root() / "local" / "app.tolvo.launcher"; }
    fs::path launcher() const { return home_.root() / "read-only-launcher"; }
};

TEST_F(ReadOnlyFoldersRoad, TheWindowOpensSaysNothingIsKeptAndReachesMatches)
{
    if (!desktop::testing::mount_namespaces_work())
        GTEST_SKIP() << "this system gives no mount namespace";
    auto session = driver_->new_session(launcher(), {"--automation"});
    ASSERT_TRUE(session.has_value()) << session.error().message << diagnostics();
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
    ASSERT_TRUE(session->wait_for_element("[data-launcher-notice]", 30s).has_value()) << diagnostics();
    EXPECT_EQ(notices_on(*session), std::vector<std::string>{not_kept_at_all}) << diagnostics();
    shot(*session, "first-page");

    // The sign-in's link comes back through a later start, which finds this launcher in the temporary folder and
    // hands it over.
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));
    press(*session, "a.icon-btn[href$='/dashboard/matches']");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/matches").has_value()) << diagnostics();
    EXPECT_TRUE(notices_on(*session).empty()) << "said once";
    shot(*session, "matches");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
    // Nothing was written where the disks are read-only; the socket and lock lay in a folder of the temporary
    // folder's, and went with the launcher.
    EXPECT_TRUE(fs::is_empty(data_folder()));
    EXPECT_TRUE(fs::is_empty(home_.root() / "run"));
    std::size_t runtime_folders = 0;
    for (const auto& entry : fs::directory_iterator(temp_folder())) {
        if (!entry.path().filename().string().starts_with("marrowfin-"))
            continue;
        ++runtime_folders;
        EXPECT_FALSE(fs::exists(entry.path() / "app.tolvo.launcher"));
    }
    EXPECT_EQ(runtime_folders, 1u);
}

} // namespace
