// The player's road to a self-hosted server, end to end with the web API stand-in, a fake CS2 install and the
// stand-in dedicated server started on a port of its own with its own RCON password: the set-up's remote step with
// a connection test refused for a wrong password (one authentication in the stand-in's log, and none for the same
// values again), a test that passes and the finish; the dashboard with the server answering, the token handed over,
// Play on a set ending in the console command to copy; the game page with its address card, the card's test and the
// reset back to the set-up.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/harness.h"
#include "tools/fake_cs2/install.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

constexpr std::string_view password = "Hosted-Pass_3";

std::size_t count(const std::string& text, std::string_view what)
{
    std::size_t found = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

class SelfHostedRoad : public RoadLauncher {
protected:
    SelfHostedRoad() : RoadLauncher("self-hosted-") {}

    void SetUp() override
    {
        auto root = home_.root();
        auto install = fake_cs2::make_steam_library(root / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        // The player's own server, elsewhere as far as the launcher knows: it never starts or stops it.
        auto started = fake_cs2::FakeServer::start({.program = FAKE_CS2_PROGRAM, .password = std::string(password)});
        ASSERT_TRUE(started.has_value()) << started.error();
        server_.emplace(std::move(*started));
        DrivenLauncher::SetUp();
    }

    void TearDown() override
    {
        DrivenLauncher::TearDown();
        server_.reset();
    }

    std::string server_log() const { return server_->log_text(); }

    // The launcher's log lines of the requests it answered and of its server tests, for failure messages.
    std::string posts() const
    {
        std::string lines;
        std::istringstream log(home_.log());
        for (std::string line; std::getline(log, line);)
            if (line.find("started processing request method=POST") != std::string::npos ||
                line.find("setup.remote:") != std::string::npos)
                lines += line + "\n";
        return lines;
    }

    // Types the server's values into the remote step and posts them to the test route.
    void test_values(Session& session, std::string_view rcon)
    {
        fill(session, "input[name=host]", "127.0.0.1");
        fill(session, "input[name=port]", std::to_string(server_->port()));
        fill(session, "input[name=rcon]", rcon);
        click(session, "button[formaction$='/setup/server/remote/test']");
    }

    std::optional<fake_cs2::FakeServer> server_;
};

TEST_F(SelfHostedRoad, SetUpTestPlayAndResetOnTheSelfHostedServer)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(browser_->wait_for_log("handed over status=0")) << browser_->log();
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    click(*session, "form[action$='/setup/cs2'] button[type=submit]");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server").has_value());
    click(*session, "[data-choice=remote] a[href$='/setup/server/remote']");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server/remote").has_value());
    shot(*session, "1-remote-setup");

    // Finish is off until a test passes, and looks it: dimmed, with no pointer of a button to press.
    EXPECT_EQ(script_text(*session, "const b = document.querySelector('form[data-remote-form] button.btn-primary');"
                                    "return String(b.disabled && Number(getComputedStyle(b).opacity) < 0.7 &&"
                                    " getComputedStyle(b).cursor === 'not-allowed');"),
              "true");
    // Empty required fields are told in the page, each at its field, not only by moving the focus.
    fill(*session, "input[name=port]", "");
    click(*session, "button[formaction$='/setup/server/remote/test']");
    EXPECT_TRUE(wait_for_text(*session,
                              "return String(document.querySelectorAll('form[data-remote-form] "
                              "span.field-error[data-client]').length);",
                              "3"))
        << script_text(*session, "return document.querySelector('form[data-remote-form]').innerText;");
    EXPECT_EQ(script_text(*session, "return document.querySelector('label:has(input[name=host]) "
                                    "span.field-error').textContent;"),
              "Fill in this field.");
    shot(*session, "1a-required-fields");
    EXPECT_EQ(script_text(*session, "return location.pathname;"), "/setup/server/remote") << "nothing was sent";
    // A port that is no port is told at the port, without a word of the address.
    fill(*session, "input[name=host]", "127.0.0.1");
    fill(*session, "input[name=port]", "70000");
    fill(*session, "input[name=rcon]", "x");
    click(*session, "button[formaction$='/setup/server/remote/test']");
    ASSERT_TRUE(wait_for_path(*session, "/setup/server/remote/test").has_value()) << diagnostics();
    EXPECT_EQ(script_text(*session, "return document.querySelector('label:has(input[name=port]) "
                                    "span.field-error').textContent;"),
              "Enter a port from 1 to 65535.");
    // The refused field keeps the focus once the page has arrived, for the player to correct it at once.
    EXPECT_TRUE(wait_for_text(*session, "return document.readyState;", "complete"));
    EXPECT_EQ(script_text(*session, "return document.activeElement?.name ?? document.activeElement?.tagName;"), "port");
    EXPECT_EQ(script_text(*session, "return String(document.querySelector('.flash-error') === null);"), "true")
        << "no page message of the address";
    shot(*session, "1b-port-refused");

    // A wrong password: refused after one authentication, and the same values again make no traffic at all.
    test_values(*session, "not-the-password");
    auto failed = session->wait_for_element("[data-test-result=failed]", 30s);
    ASSERT_TRUE(failed.has_value()) << diagnostics();
    EXPECT_EQ(session->text(*failed).value_or("?"), "The server refused the RCON password. Correct it before you try again.");
    shot(*session, "2-wrong-password");
    EXPECT_EQ(count(server_log(), "auth refused"), 1u) << server_log();
    EXPECT_TRUE(home_.wait_for_log(
        "setup.remote: the server refused the RCON password; it is not tried again code=refused_password saved=false "
        "kept=false"));
    auto before = server_log();
    test_values(*session, "not-the-password");
    ASSERT_TRUE(session->wait_for_element("[data-test-result=failed]", 30s).has_value());
    EXPECT_TRUE(home_.wait_for_log("setup.remote: the test failed code=refused_password", 2));
    EXPECT_EQ(server_log(), before) << "a refused password is not sent again";

    // The right password passes and enables the finish.
    test_values(*session, password);
    auto passed = session->wait_for_element("[data-test-result=ok]", 30s);
    ASSERT_TRUE(passed.has_value()) << diagnostics();
    EXPECT_NE(session->text(*passed).value_or("").find("Connected."), std::string::npos);
    shot(*session, "3-test-passed");
    click(*session, "form[data-remote-form] button.btn-primary");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();

    // The dashboard: the server answers, and the token thread hands a game-server token over.
    ASSERT_TRUE(wait_for_pill(*session, "remote_ok")) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.token: the token was sent code=ok")) << diagnostics();
    EXPECT_NE(server_log().find("tolvo_token set"), std::string::npos) << server_log();
    shot(*session, "4-dashboard");

    // Play on a set: nobody is on the server, so the launcher asks whether to start the game. Steam cannot be
    // reached here, so the join ends in the console command to copy.
    click(*session, "form[action$='/dashboard/play'] button");
    ASSERT_TRUE(session->wait_for_element("dialog[data-launch-ask]", 30s).has_value()) << diagnostics();
    click(*session, "dialog[data-launch-ask] button[type=submit]");
    EXPECT_TRUE(home_.wait_for_log("server.play: the request ended code=connect_command")) << diagnostics();
    EXPECT_NE(server_log().find("tolvo_play set"), std::string::npos) << server_log();

    // The game page shows the command once, the server's address and its card.
    open(*session, "/dashboard/game");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/game").has_value());
    auto command = session->wait_for_element("[data-copy]", 30s);
    ASSERT_TRUE(command.has_value()) << diagnostics();
    EXPECT_EQ(session->attribute(*command, "data-copy").value_or(std::nullopt),
              "connect 127.0.0.1:" + std::to_string(server_->port()));
    auto address = session->find("[data-remote-address]");
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(session->text(*address).value_or("?"), "127.0.0.1:" + std::to_string(server_->port()));
    shot(*session, "5-game-page");

    // The card's test asks the server again; the reset goes back to the set-up's first step.
    press(*session, "[data-game-card] form[action$='/dashboard/game/server/test'] button");
    EXPECT_TRUE(home_.wait_for_log("setup.remote: the connection was tested code=ok", 3)) << posts();
    EXPECT_TRUE(desktop::testing::poll_until([&] { return !session->find("[data-copy]").has_value(); }, 30s))
        << "the command was shown once";
    shot(*session, "6-game-page-tested");
    click(*session, "[data-reset-confirm] summary");
    click(*session, "form[action$='/dashboard/game/reset'] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    EXPECT_TRUE(home_.wait_for_log("server.token: the token was cleared code=cleared")) << diagnostics();
    EXPECT_NE(server_log().find("tolvo_token clear"), std::string::npos) << server_log();
    shot(*session, "7-after-reset");
    (void)session->end();
    ASSERT_TRUE(wait_for_launcher_exit());
}

} // namespace
