// The real window while the web service hangs (its process stopped: the kernel takes each connection and nobody
// answers): the pages whose content is the player's own open within a few seconds and say that the account's parts
// are unavailable, and a page whose content is the service's leads to the offline page, which says the service does
// not answer rather than blaming the connection. Once the service answers again, the pages are whole again; once it
// has ended, the offline page says that nothing runs at its address on this computer.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class StalledServiceRoad : public RoadLauncher {
protected:
    StalledServiceRoad() : RoadLauncher("stalled-service-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        DrivenLauncher::SetUp();
    }

    // Whether the element that `css` finds is drawn, in the page as it stands.
    std::string shown(Session& session, std::string_view css)
    {
        return script_text(session, "const e = document.querySelector(" + quoted(css) +
                                        "); return String(!!e && e.getClientRects().length > 0);");
    }

    static std::string quoted(std::string_view text)
    {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string("\\'") : std::string(1, c);
        return out + "'";
    }
};

TEST_F(StalledServiceRoad, OwnPagesOpenWithTheAccountMarkedAndTheServicesPagesSayItDoesNotAnswer)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    sign_in_with_the_install(*session);
    if (HasFatalFailure())
        return;

    devapi_->pause();
    struct Page {
        const char* name;
        const char* path;
    };
    for (const Page& page : {Page{"matches", "/dashboard/matches"}, Page{"overview", "/dashboard"},
                             Page{"game", "/dashboard/game"}}) {
        SCOPED_TRACE(page.path);
        const auto asked = std::chrono::steady_clock::now();
        open(*session, page.path);
        ASSERT_TRUE(wait_for_path(*session, page.path).has_value()) << diagnostics();
        ASSERT_TRUE(wait_for_text(*session,
                                  "const e = document.querySelector('main [data-account-unavailable]');"
                                  "return String(!!e && e.getClientRects().length > 0);",
                                  "true", 20s))
            << "the note that the account is unavailable\n"
            << diagnostics();
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        std::cout << "stalled service: " << page.path << " shown after " << waited.count() << " ms\n";
        EXPECT_EQ(script_text(*session, "return location.pathname;"), page.path);
        shot(*session, page.name);
    }

    open(*session, "/dashboard/sets");
    ASSERT_TRUE(wait_for_path(*session, "/offline").has_value()) << diagnostics();
    EXPECT_EQ(script_text(*session, "return new URLSearchParams(location.search).get('cause');"), "no-answer");
    EXPECT_EQ(shown(*session, "a.btn-primary[href='/dashboard/sets']"), "true");
    shot(*session, "offline");

    devapi_->resume();
    open(*session, "/dashboard/matches");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard/matches").has_value()) << diagnostics();
    EXPECT_EQ(shown(*session, "main [data-account-unavailable]"), "false");
    shot(*session, "answering-again");

    // The stand-in on this computer ends: nothing answers at its address any more, and the offline page says that
    // the service's program does not run there, not that the internet is out of reach.
    devapi_.reset();
    open(*session, "/dashboard/sets");
    ASSERT_TRUE(wait_for_path(*session, "/offline").has_value()) << diagnostics();
    EXPECT_EQ(script_text(*session, "return document.querySelector('h1.page-title').textContent;"),
              "Marrowfin's service is not running");
    EXPECT_EQ(script_text(*session, "return document.body.textContent.includes('internet') ? 'internet' : '';"), "");
    EXPECT_EQ(shown(*session, "a.btn-primary[href='/dashboard/sets']"), "true");
    shot(*session, "ended");
}

} // namespace
