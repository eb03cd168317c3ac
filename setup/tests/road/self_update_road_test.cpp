// The launcher's own update as a player meets it, end to end: the launcher that the shipped setup installed finds a
// newer release on the release storage (a loopback stand-in with the manifest and the signed setup program), the
// player clicks "Update now", and nothing more is asked of them: the launcher downloads and checks the setup
// program, hands over to it and ends through its normal exit; the setup window installs the new version and starts
// it. The newer release is this build's launcher reporting a raised version, in a setup like the shipped one.
#include "setup/tests/road/setup_road.h"

#include "desktop/tests/gui/polling.h"
#include "setup-core/install.h"
#include "setup-core/linux_system.h"
#include "test-support/loopback_server.h"
#include "test-support/signed_archives.h"

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include "base/base64.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SelfUpdateRoad : public setup::testing::SetupRoad {
protected:
    SelfUpdateRoad() : SetupRoad("self-update-road-") {}

    void SetUp() override
    {
        key_.emplace(test_support::make_key(keys_.path(), "release"));
        release_.emplace([this](const test_support::RecordedRequest& request) {
            std::lock_guard lock(mutex_);
            if (request.target == "/launcher/latest.json" && !manifest_.empty())
                return test_support::http_answer(200, {"Content-Type: application/json"}, manifest_);
            if (request.target == "/files/" + file_ && !program_.empty())
                return test_support::http_answer(200, {}, program_);
            // Nothing is published yet.
            return test_support::http_answer(204);
        });
        // The launchers check this release storage with this key; the setup and the launcher it starts inherit both.
        extra_env_ = {{"QUARRO_UPDATE_URL", release_->base_url("/launcher/latest.json")},
                      {"QUARRO_UPDATE_PUBLIC_KEY", base::base64_encode(key_->public_text)}};
        SetupRoad::SetUp();
    }

    void TearDown() override
    {
        // The launcher the setup started is nobody's child here.
        for (int pid : setup::processes_running(install_folder() / launcher_program_))
            ::kill(pid, SIGTERM);
        desktop::testing::poll_until([&] { return setup::processes_running(install_folder() / launcher_program_).empty(); },
                                     30s);
        for (int pid : setup::processes_running(install_folder() / launcher_program_))
            ::kill(pid, SIGKILL);
        SetupRoad::TearDown();
    }

    // Publishes the setup program `bytes` of `version`, signed, with its manifest.
    void publish(const std::string& version, const std::string& bytes)
    {
        std::string file = "quarro_setup-" + version;
        fs::path program = keys_.path() / file;
        std::ofstream(program, std::ios::binary) << bytes;
        auto signature = test_support::sign(*key_, program, "file:" + file + " version:" + version);
        std::lock_guard lock(mutex_);
        file_ = file;
        program_ = bytes;
        manifest_ = R"({"version":")" + version + R"(","notes":"Fixes","pub_date":"2026-12-01T00:00:00Z",)" +
                    R"("platforms":{"linux-x86_64":{"url":")" + release_->base_url("/files/" + file) +
                    R"(","signature":")" + base::base64_encode(signature) + R"("}}})";
    }

    std::string launcher_program_ = "tolvo";

private:
    platform::testing::TempFolder keys_;
    std::optional<test_support::KeyPair> key_;
    std::optional<test_support::LoopbackServer> release_;
    std::mutex mutex_;
    std::string manifest_;
    std::string file_;
    std::string program_;
};

TEST_F(SelfUpdateRoad, FromUpdateNowToTheNewVersionRunningWithoutAnotherClick)
{
    // The shipped setup installs the launcher (without the editor, which the update leaves alone).
    auto install = platform::Process::start(SHIPPED_SETUP, {.args = {"--silent", "--no-editor"}});
    ASSERT_TRUE(install.has_value());
    auto installed = install->wait();
    ASSERT_TRUE(installed.has_value() && installed->success()) << setup_log();
    setup::LinuxSystem system;
    auto before = setup::install::read_uninstall_entry(system);
    ASSERT_TRUE(before.has_value());
    launcher_program_ = before->main_binary;
    const std::string running_version = before->version;
    const std::string newer = setup::testing::raised_version(running_version);
    publish(newer, setup::testing::repacked_setup(
                       {.launcher_version = newer, .editor_version = std::nullopt, .program_version = newer}));

    // The player signs in and meets the offer on the dashboard (the launcher checks at start).
    auto session = driver_->new_session(install_folder() / launcher_program_, {"--automation"});
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in(*session));
    ASSERT_TRUE(home_.wait_for_log("updates.check: update available version=" + newer, 1, 60s)) << diagnostics();
    open(*session, "/dashboard");
    ASSERT_TRUE(session->wait_for_element("form[action$='/update'] button", 30s).has_value()) << diagnostics();
    shot(*session, "1-offered");
    submit(*session, "form[action$='/update'] button", "/update");

    // From here the player does nothing. The launcher hands over and ends through its normal exit.
    ASSERT_TRUE(home_.wait_for_log("updates.install: update installed; restarting version=" + newer, 1, 240s))
        << diagnostics();
    ASSERT_TRUE(wait_for_launcher_exit(120s)) << diagnostics();
    EXPECT_EQ(home_.count("launcher.exit: the launcher window was closed status=0"), 1u) << diagnostics();

    // The setup installs the new version and starts it.
    ASSERT_TRUE(home_.wait_for_log("launcher.start: launcher starting version=" + newer, 1, 300s))
        << diagnostics() << "\n--- setup ---\n" << setup_log();
    auto after = setup::install::read_uninstall_entry(system);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->version, newer);
    EXPECT_NE(setup_log().find("setup.shell: the update is installed; the launcher starts again args=0"),
              std::string::npos)
        << setup_log();
    EXPECT_TRUE(desktop::testing::poll_until(
        [&] { return !setup::processes_running(install_folder() / launcher_program_).empty(); }, 30s))
        << "the new version runs";
    EXPECT_EQ(home_.count("launcher.start: launcher starting version=" + running_version), 1u)
        << "the old version did not start again";
}

} // namespace
