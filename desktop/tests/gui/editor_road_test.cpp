// The editor's road from the launcher, as a newcomer takes it: the local server the launcher prepared (a fake install
// in the player's Steam library, the add-ons from a published release), then the Editor button. The editor it starts
// opens on that install with no failed load, signs in with no browser by the address the player copies from its
// dialog, and plays an arena on the launcher's local server with the password of the launcher's record: no file
// written by hand. The editor's own program stands behind a small script in the launcher's editor folder that only
// adds the software renderer, its script and a file for its output.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"
#include "desktop/tests/gui/x_window.h"

#include "tools/fake_cs2/feed.h"
#include "tools/fake_cs2/install.h"

#include "test-support/loopback_server.h"

#include "platform/app_identity.h"
#include "platform/process.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::DrivenLauncher;
using desktop::testing::RoadLauncher;

class EditorRoad : public RoadLauncher {
protected:
    EditorRoad() : RoadLauncher("editor-road-") {}

    void SetUp() override
    {
        auto root = home_.root();
        fs::create_directories(root / "home" / ".steam" / "sdk64");
        std::ofstream(root / "home" / ".steam" / "sdk64" / "steamclient.so") << "so";
        commands_ = root / "fake_cs2_commands.log";
        extra_env_.push_back({"FAKE_CS2_LOG", commands_.string()});
        extra_env_.push_back({"FAKE_CS2_CONTROL", (root / "fake_cs2_control.json").string()});
        // The play's one run, as the stand-in server reports it once the arena is loaded.
        std::ofstream(root / "fake_cs2_control.json")
            << R"({"play_phase":"Idle","play_runs":[{"n":1,"result":"Win","seconds":9.5,"kills":1,"deaths":0,"bots":1}]})";
        auto install = fake_cs2::make_steam_library(root / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();

        storage_ = root / "releases";
        fs::create_directories(storage_);
        auto key = fake_cs2::make_feed_key(root);
        ASSERT_TRUE(key.has_value()) << key.error();
        auto published = fake_cs2::publish_feed(storage_, *key, {});
        ASSERT_TRUE(published.has_value()) << published.error();
        releases_ = std::make_unique<test_support::LoopbackServer>([this](const test_support::RecordedRequest& request) {
            auto bytes = base::read_file(storage_ / fs::path(request.target).relative_path(), test_file_limit);
            if (request.target.find("..") != std::string::npos || !bytes)
                return test_support::http_answer(404);
            return test_support::http_answer(200, {}, *bytes);
        });
        extra_env_.push_back({"TOLVO_RELEASE_URL", releases_->base_url("/")});
        extra_env_.push_back({"TOLVO_PLUGIN_PUBLIC_KEY", key->public_text});
        DrivenLauncher::SetUp();
    }

    void TearDown() override
    {
        DrivenLauncher::TearDown();
        for (pid_t pid : stand_ins())
            ::kill(pid, SIGKILL);
        releases_.reset();
    }

    // The editor the Editor button starts: this build's, behind a script in the launcher's editor folder.
    void put_editor(const std::string& script)
    {
        auto folder = home_.root() / "local" / platform::identity::app_id / "editor";
        fs::create_directories(folder);
        std::ofstream(folder / platform::identity::editor_program)
            << "#!/bin/sh\n"
               "export MARROWFIN_GPU_SOFTWARE=1 VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json "
               "VK_DRIVER_FILES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json ASAN_OPTIONS=detect_leaks=0 NO_COLOR=1\n"
               "export TOLVO_API_URL='" << devapi_->origin() << "' TOLVO_SITE_URL='" << devapi_->origin() << "'\n"
               "export TOLVO_EDITOR_SCRIPT='" << script << "'\n"
               "exec '" << EDITOR_PROGRAM << "' \"$@\" 2>>'" << editor_output().string() << "'\n";
        fs::permissions(folder / platform::identity::editor_program, fs::perms::owner_all);
    }

    fs::path editor_output() const { return home_.root() / "editor-stderr.txt"; }
    fs::path shot_file(const std::string& name) const { return fs::path(DESKTOP_ARTIFACTS) / ("editor-road-" + name + ".png"); }
    std::string editor_text() const { return base::read_file(editor_output(), test_file_limit).value_or(""); }
    std::string commands() const { return base::read_file(commands_, test_file_limit).value_or(""); }

    // This test's stand-in servers and games, found by the command log in their environment.
    std::vector<pid_t> stand_ins() const
    {
        std::vector<pid_t> pids;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            auto name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            if (fs::read_symlink(entry.path() / "exe", ec) != fs::path(FAKE_CS2_PROGRAM))
                continue;
            auto environment = base::read_file(entry.path() / "environ", test_file_limit).value_or("");
            if (environment.find("FAKE_CS2_LOG=" + commands_.string()) != std::string::npos)
                pids.push_back(std::stoi(name));
        }
        return pids;
    }

    fs::path commands_;
    fs::path storage_;
    std::unique_ptr<test_support::LoopbackServer> releases_;
};

TEST_F(EditorRoad, TheEditorButtonOpensAnEditorThatSignsInByTheCopiedAddressAndPlaysOnTheLocalServer)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_choosing_the_local_server(*session));
    ASSERT_TRUE(wait_for_pill(*session, "ready")) << diagnostics();

    // From here on the desktop has no browser.
    browser_->take_away();
    const fs::path arena = home_.root() / "duel.json";
    // On the stand-in map, whose floor for standing is 16 below the drawn one.
    std::ofstream(arena) << R"({"Format":2,"Id":"arena_duel1","Name":"Duel","Map":"de_dust2",
      "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":-16},"Yaw":0}]},
      "Bots":[{"Id":"b1","Pos":{"X":300,"Y":0,"Z":-16},"Yaw":180,
        "Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}]}]})";
    const fs::path pasted = home_.root() / "address-opened";
    put_editor("wait:60;shot:" + shot_file("1-start").string() + ";web;signout;signin;wait:5;shot:" +
               shot_file("2-no-browser").string() + ";guiclick:copyaddress;wait:5;waitfile:" + pasted.string() +
               ";web;wait:30;web;shot:" + shot_file("3-signed-in").string() + ";arenafile:" + arena.string() +
               ";problems;playgame;waitgame:play;localinfo;wait:30;shot:" + shot_file("4-played").string() + ";quit");
    click(*session, "form[action$='/editor/open'] button");

    // The player pastes the copied address into a browser of another computer: here, a fetch that follows the
    // site's way back to the editor.
    std::optional<std::string> address;
    ASSERT_TRUE(desktop::testing::poll_until(
        [&] {
            address = desktop::testing::clipboard_text();
            return address && address->find("/launcher/auth?challenge=") != std::string::npos;
        },
        120s))
        << editor_text();
    auto fetch = platform::Process::start("/usr/bin/curl", {.args = {"--silent", "--location", "--max-time", "30",
                                                                     "--noproxy", "*", "-o", "/dev/null", *address},
                                                            .stdout_mode = platform::Stdio::null});
    ASSERT_TRUE(fetch.has_value());
    auto fetched = fetch->wait_for(40s);
    ASSERT_TRUE(fetched && *fetched && (*fetched)->success());
    std::ofstream(pasted) << "opened\n";

    EXPECT_TRUE(desktop::testing::poll_until(
        [&] { return editor_text().find("script: quit") != std::string::npos; }, 240s))
        << editor_text();
    const std::string editor = editor_text();
    EXPECT_NE(browser_->log().find("no browser"), std::string::npos) << browser_->log();
    // The stand-in install held every model the editor asked for.
    EXPECT_EQ(editor.find("[warning] model "), std::string::npos) << editor;
    // At start, signed in by the launcher's session and no toast; then signed in again by the copied address.
    const auto first = editor.find("web: signed_in=");
    ASSERT_NE(first, std::string::npos) << editor;
    EXPECT_EQ(editor.compare(first, 17, "web: signed_in=1 "), 0) << editor;
    EXPECT_EQ(editor.find("web: toast="), std::string::npos) << editor;
    const auto again = editor.rfind("web: signed_in=1 ");
    EXPECT_NE(again, first) << editor;
    // Signed in, the dialog with the address is gone.
    EXPECT_EQ(editor.find("web: modal=Sign in through Steam", again), std::string::npos) << editor;
    EXPECT_NE(editor.find("local: Loaded “Duel” on de_dust2"), std::string::npos) << editor;
    EXPECT_NE(editor.find("local: run "), std::string::npos) << editor;
    // The editor's commands reached the launcher's own server through its record: the plugin's hello and the play.
    const std::string log = commands();
    EXPECT_NE(log.find("command rb_f2 hello"), std::string::npos) << log;
    EXPECT_NE(log.find("command rb_f2 play "), std::string::npos) << log;
    (void)session->end();
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
