// The browser stand-in of the end-to-end tests against the web API stand-in's real sign-in page: the link it hands
// on must be the one the page serves, which the web API then redeems.
#include "desktop/tests/gui/browser_stand_in.h"
#include "desktop/tests/gui/dev_api.h"

#include "contract/client/account.h"

#include "platform/process.h"
#include "platform/tests/temp_folder.h"

#include "base/base64.h"
#include "base/file.h"
#include "base/sha256.h"

#include <gtest/gtest.h>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class BrowserStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto devapi = desktop::testing::DevApi::start();
        ASSERT_TRUE(devapi.has_value()) << devapi.error();
        devapi_.emplace(std::move(*devapi));
        // In place of the launcher: a program that writes each argument on a line of its own.
        std::string recorder = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record().string() +
                               "'; done\nexit 3\n";
        ASSERT_TRUE(base::write_file_atomic(launcher(), recorder, ".tmp", {.mode = 0755}).has_value());
        browser_.emplace(temp_.path(), launcher());
    }

    fs::path launcher() const { return temp_.path() / "launcher"; }
    fs::path record() const { return temp_.path() / "record"; }

    platform::ExitStatus open(std::vector<std::string> args)
    {
        auto gio = platform::Process::start(browser_->bin() / "gio", {.args = std::move(args),
                                                                       .stdin_mode = platform::Stdio::null});
        if (!gio)
            throw std::runtime_error(gio.error().to_string());
        auto status = gio->wait_for(60s);
        if (!status || !status->has_value())
            throw std::runtime_error("the browser stand-in did not end");
        return **status;
    }

    platform::testing::TempFolder temp_;
    std::optional<desktop::testing::DevApi> devapi_;
    std::optional<desktop::testing::BrowserStandIn> browser_;
};

TEST_F(BrowserStandIn, HandsTheSignInPagesOwnLinkToTheLauncher)
{
    const std::string verifier = "e2e-verifier-0123456789abcdefghijklmnopqrstuvwxyz";
    auto digest = base::sha256(base::ByteView(verifier.data(), verifier.size()));
    std::string address = devapi_->origin() + "/launcher/auth?challenge=" + base::base64url_encode(digest) + "&lang=pl";

    EXPECT_EQ(open({"open", address}), platform::ExitStatus::exited(0));
    ASSERT_TRUE(browser_->wait_for_log("handed over")) << browser_->log();
    std::string link = base::read_file(record(), test_file_limit).value_or("");
    ASSERT_TRUE(link.ends_with("\n")) << link;
    link.pop_back();
    ASSERT_EQ(link.find('\n'), std::string::npos) << "one argument: " << link;
    // The link carries the code alone: the launcher's redeem reads nothing else.
    const std::string prefix = "tolvo://auth?code=";
    ASSERT_TRUE(link.starts_with(prefix) && link.find('&') == std::string::npos) << link;
    EXPECT_EQ(browser_->log(), "open " + address + "\nlink " + link + "\nhanded over status=3\n");

    // The code is the one the page issued for this challenge: the web API redeems it with the verifier.
    std::string code = link.substr(prefix.size());
    auto client = contract::client::new_launcher_client(devapi_->origin(), "0.2.0");
    ASSERT_TRUE(client.has_value());
    auto session = contract::client::redeem_launcher_code(*client, {}, code, verifier);
    EXPECT_TRUE(session.has_value()) << session.error().to_string();
}

TEST_F(BrowserStandIn, OpensNothingElse)
{
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int status;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"a page without a launcher link", {"open", devapi_->origin() + "/v1/i18n/locales"}, 0,
         "no launcher link in " + devapi_->origin() + "/v1/i18n/locales"},
        {"a page that cannot be fetched", {"open", devapi_->origin() + "/launcher/auth?challenge=short"}, 1,
         "fetch failed " + devapi_->origin() + "/launcher/auth?challenge=short"},
        {"another scheme", {"open", "steam://rungameid/730"}, 2, "refused: open steam://rungameid/730"},
        {"another command", {"info", devapi_->origin()}, 2, "refused: info " + devapi_->origin()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.args), platform::ExitStatus::exited(c.status));
        EXPECT_NE(browser_->log().find(c.logged + "\n"), std::string::npos) << browser_->log();
    }
    EXPECT_FALSE(fs::exists(record())) << "the launcher was never started";
}

} // namespace
