// The player's road through a self-update that fails: the release feed on loopback offers a newer launcher whose
// setup program does not pass its signature check (changed on its way, as a broken mirror or a proxy would). The
// page the player comes back to says that the update failed, why and what to do, and offers to try again rather
// than the same "Update now" as before; once the feed serves the program as it was signed, that try installs it.
#include "desktop/tests/gui/road_launcher.h"

#include "test-support/loopback_server.h"
#include "test-support/signed_archives.h"

#include "base/base64.h"
#include "base/file.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

constexpr std::string_view offered_version = "999.0.0";
constexpr std::string_view program_name = "quarro_setup-999.0.0";

class FailedUpdateRoad : public RoadLauncher {
protected:
    FailedUpdateRoad() : RoadLauncher("failed-update-") {}

    void SetUp() override
    {
        auto root = home_.root();
        fs::create_directories(root / "release");
        key_ = test_support::make_key(root / "release", "release");
        feed_ = std::make_unique<test_support::LoopbackServer>(
            [this](const test_support::RecordedRequest& request) { return serve(request); });
        publish(true);
        record_ = root / "setup-record.txt";
        extra_env_.push_back({"QUARRO_UPDATE_URL", feed_->base_url("/launcher/latest.json")});
        extra_env_.push_back({"QUARRO_UPDATE_PUBLIC_KEY", base::base64_encode(key_.public_text)});
        extra_env_.push_back({"STAND_IN_SETUP_RECORD", record_.string()});
        extra_env_.push_back({"STAND_IN_SETUP_INSTALL", (root / "installed-launcher").string()});
        RoadLauncher::SetUp();
    }

    void TearDown() override
    {
        RoadLauncher::TearDown();
        feed_.reset();
    }

    // The manifest and the signed setup program; `tampered`: one byte of the program changed after signing.
    void publish(bool tampered)
    {
        auto program = home_.root() / "release" / std::string(program_name);
        fs::copy_file(STAND_IN_SETUP_PROGRAM, program, fs::copy_options::overwrite_existing);
        auto signature = test_support::sign(key_, program,
                                            "file:" + std::string(program_name) + " version:" +
                                                std::string(offered_version));
        auto bytes = test_support::read_whole(program);
        if (tampered)
            bytes[bytes.size() / 2] ^= 0x5a;
        std::lock_guard lock(mutex_);
        program_ = std::move(bytes);
        manifest_ = R"({"version":")" + std::string(offered_version) +
                    R"(","notes":"Fixes","pub_date":"2026-12-01T00:00:00Z","platforms":{"linux-x86_64":{"url":")" +
                    feed_->base_url("/files/" + std::string(program_name)) + R"(","signature":")" +
                    base::base64_encode(signature) + R"("}}})";
    }

    test_support::CannedAnswer serve(const test_support::RecordedRequest& request)
    {
        std::lock_guard lock(mutex_);
        if (request.target == "/launcher/latest.json")
            return test_support::http_answer(200, {"Content-Type: application/json"}, manifest_);
        if (request.target == "/files/" + std::string(program_name))
            return test_support::http_answer(200, {}, program_);
        return test_support::http_answer(404);
    }

    // Loads the dashboard until its update banner is there; the check at start runs beside the first pages.
    std::optional<desktop::testing::Element> banner(Session& session)
    {
        for (int look = 0; look < 60; ++look) {
            open(session, "/dashboard");
            if (auto found = session.wait_for_element("[data-update-banner]", 1s))
                return *found;
        }
        return std::nullopt;
    }

    test_support::KeyPair key_;
    std::unique_ptr<test_support::LoopbackServer> feed_;
    fs::path record_;
    std::mutex mutex_;
    std::string program_;
    std::string manifest_;
};

TEST_F(FailedUpdateRoad, AFailedUpdateSaysWhyAndWhatToDoAndItsTryAgainInstallsTheMendedOne)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));
    auto offered = banner(*session);
    ASSERT_TRUE(offered.has_value()) << diagnostics();
    EXPECT_EQ(session->text(*offered).value_or("?"), "An update is available (999.0.0). Update now");
    shot(*session, "1-offered");

    submit(*session, "[data-update-banner] form button", "/update");
    EXPECT_TRUE(home_.wait_for_log("updates.install: update install failed error=the signature does not match the "
                                   "setup program"))
        << diagnostics();
    // The update page, reloading itself, leaves for the page the player came from, which says what became of it.
    ASSERT_TRUE(wait_for_path(*session, "/dashboard", 60s).has_value()) << diagnostics();
    auto failed = session->wait_for_element("[data-update-banner][data-update-failed]", 30s);
    ASSERT_TRUE(failed.has_value()) << diagnostics();
    EXPECT_EQ(session->text(*failed).value_or("?"),
              "The update to version 999.0.0 was downloaded, but it did not pass its signature check, so nothing "
              "was installed. Try again; if it fails once more, install the new version from the Marrowfin "
              "website. Try again");
    shot(*session, "2-failed");
    // Another page keeps saying it: the failure is not a message that one page showed and the next forgot.
    open(*session, "/dashboard/matches");
    ASSERT_TRUE(session->wait_for_element("[data-update-banner][data-update-failed]", 30s).has_value())
        << diagnostics();

    // The feed mended, the banner's try installs the update: the setup program takes over and the launcher ends.
    publish(false);
    submit(*session, "[data-update-banner] form button", "/update");
    EXPECT_TRUE(home_.wait_for_log("updates.install: update installed; restarting version=999.0.0")) << diagnostics();
    (void)session->end();
    EXPECT_TRUE(wait_for_launcher_exit()) << diagnostics();
    auto record = base::read_file(record_, 1 << 20).value_or("");
    EXPECT_NE(record.find("/UPDATE"), std::string::npos) << record;
}

} // namespace
