// The pages while the web service hangs: it takes every connection and answers none. The pages whose content is on
// this computer open at once with the account marked as unavailable; the others send the player to the offline page,
// which says that the service does not answer, not that the connection is down. A service that refuses connections
// leaves the local pages too, and the offline page has its own sentence for it.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/tests/languages.h"
#include "core/page/loading.h"
#include "core/config/core_config.h"

#include "base/percent_encoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

class StalledService : public testing::Test {
protected:
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(StalledService, TheLocalPagesOpenWithoutWaitingOnTheService)
{
    state::set_locale(server.state(), "en");
    server.set_me(test::MeAnswer::Stalled);
    for (std::string path : {"/dashboard", "/dashboard/matches", "/dashboard/game"}) {
        SCOPED_TRACE(path);
        const auto asked = Clock::now();
        auto reply = client.get(path);
        const auto waited = Clock::now() - asked;
        ASSERT_EQ(reply.status, 200u) << reply.headers.get("location").value_or("");
        // Well under the 10 s a call to the service may take: the page does not wait for each of its calls.
        EXPECT_LT(waited, std::chrono::seconds(6));
        EXPECT_NE(reply.body.find("data-account-unavailable"), std::string::npos);
        EXPECT_NE(reply.body.find(client.text("en", "dashboard-account-unavailable")), std::string::npos);
        test::expect_finished_texts(reply.body);
    }
}

// A player going from page to page while the service hangs is held the whole wait once: the pages after it ask the
// service for a shorter time, until it answers again, which gives the next pages the whole wait back.
TEST_F(StalledService, AfterOneSilenceTheNextLocalPagesWaitLessUntilTheServiceAnswers)
{
    state::set_locale(server.state(), "en");
    EXPECT_EQ(web::page::local_account_wait(server.state()), web::page::local_page_account_wait);
    server.set_me(test::MeAnswer::Stalled);
    ASSERT_EQ(client.get("/dashboard/matches").status, 200u);
    EXPECT_EQ(web::page::local_account_wait(server.state()), web::page::local_page_account_wait_while_silent);
    for (std::string path : {"/dashboard", "/dashboard/game"}) {
        SCOPED_TRACE(path);
        auto reply = client.get(path);
        ASSERT_EQ(reply.status, 200u);
        EXPECT_NE(reply.body.find("data-account-unavailable"), std::string::npos);
        EXPECT_EQ(web::page::local_account_wait(server.state()), web::page::local_page_account_wait_while_silent);
    }
    // The date is that of the whole wait's silence: a minute after it, a page waits the whole time again.
    server.state().account_silent_since->fetch_sub(
        std::chrono::duration_cast<std::chrono::nanoseconds>(web::page::account_silence_memory).count());
    EXPECT_EQ(web::page::local_account_wait(server.state()), web::page::local_page_account_wait);

    server.set_me(test::MeAnswer::Ok);
    auto game = client.get("/dashboard/game");
    ASSERT_EQ(game.status, 200u);
    EXPECT_EQ(game.body.find("data-account-unavailable"), std::string::npos);
    EXPECT_EQ(web::page::local_account_wait(server.state()), web::page::local_page_account_wait);
}

TEST_F(StalledService, TheOtherPagesSayThatTheServiceDoesNotAnswer)
{
    server.set_me(test::MeAnswer::Stalled);
    auto sets = client.get("/dashboard/sets");
    ASSERT_EQ(sets.status, 303u);
    EXPECT_EQ(sets.headers.get("location"), "/offline?back=%2Fdashboard%2Fsets&cause=no-answer");
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        auto offline = client.get("/offline?back=%2Fdashboard%2Fsets&cause=no-answer");
        ASSERT_EQ(offline.status, 200u);
        EXPECT_NE(offline.body.find("<h1 class=\"page-title\">" + client.text(code, "launcher-offline-no-answer-title") +
                                    "</h1>"),
                  std::string::npos);
        EXPECT_NE(offline.body.find(client.text(code, "launcher-offline-no-answer")), std::string::npos);
        EXPECT_EQ(offline.body.find(client.text(code, "launcher-offline")), std::string::npos);
        EXPECT_NE(offline.body.find("href=\"/dashboard/sets\""), std::string::npos);
        test::expect_finished_texts(offline.body);
    }
}

// A refusing service opens the local pages without the account as a silent one does; the other pages keep the
// offline page, with its own sentence for a refusal.
TEST_F(StalledService, AServiceThatRefusesLeavesTheLocalPagesAndKeepsTheOfflinePage)
{
    state::set_locale(server.state(), "en");
    server.set_me(test::MeAnswer::Unreachable);
    for (std::string path : {"/dashboard", "/dashboard/matches", "/dashboard/game"}) {
        SCOPED_TRACE(path);
        auto reply = client.get(path);
        ASSERT_EQ(reply.status, 200u) << reply.headers.get("location").value_or("");
        EXPECT_NE(reply.body.find("data-account-unavailable"), std::string::npos);
    }
    auto sets = client.get("/dashboard/sets");
    ASSERT_EQ(sets.status, 303u);
    EXPECT_EQ(sets.headers.get("location"), "/offline?back=%2Fdashboard%2Fsets");
    // The stand-in's address is on this computer: the page says that nothing runs there, not that the internet is
    // out of reach.
    auto offline = client.get("/offline?back=%2Fdashboard");
    EXPECT_NE(offline.body.find(client.text("en", "launcher-offline-local")), std::string::npos);
    EXPECT_EQ(offline.body.find(client.text("en", "launcher-offline-no-answer")), std::string::npos);
    // Back from the hang to an answering service: the account is there again.
    server.set_me(test::MeAnswer::Stalled);
    EXPECT_EQ(client.get("/dashboard/game").status, 200u);
    server.set_me(test::MeAnswer::Ok);
    auto game = client.get("/dashboard/game");
    ASSERT_EQ(game.status, 200u);
    EXPECT_EQ(game.body.find("data-account-unavailable"), std::string::npos);
    EXPECT_NE(game.body.find("76561198012345678"), std::string::npos);
}

// Nothing answers at the service's address. On this computer (a development run's stand-in that has ended) that is
// a program that does not run, and the window's pages and the overlay say so, in every language; the internet is
// not to blame. At an address elsewhere, the connection is what the player checks.
TEST(UnreachableService, ThePagesSayWhatHappenedOnThisComputerAndElsewhere)
{
    struct Case {
        const char* name;
        std::optional<std::string> named;
        std::string_view title;
        std::string_view sentence;
        std::string_view other_sentence;
        std::string_view overlay_title;
        std::string_view overlay_sentence;
    } cases[] = {
        {"on this computer", std::nullopt, "launcher-offline-local-title", "launcher-offline-local", "launcher-offline",
         "overlay-offline-local-title", "overlay-offline-local"},
        {"elsewhere", "https://api.marrowfin.example", "launcher-offline-title", "launcher-offline",
         "launcher-offline-local", "overlay-offline-title", "overlay-offline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PageServerOptions options{nullptr, test::put_off_setup()};
        options.named_api_url = c.named;
        test::PageServer server{std::move(options)};
        test::PageClient client{server};
        server.set_me(test::MeAnswer::Unreachable);
        auto sets = client.get("/dashboard/sets");
        ASSERT_EQ(sets.status, 303u);
        ASSERT_EQ(sets.headers.get("location"), "/offline?back=%2Fdashboard%2Fsets");
        for (std::string_view code : test::language_codes) {
            SCOPED_TRACE(std::string(code));
            state::set_locale(server.state(), std::string(code));
            auto offline = client.get("/offline?back=%2Fdashboard%2Fsets");
            ASSERT_EQ(offline.status, 200u);
            EXPECT_NE(offline.body.find("<h1 class=\"page-title\">" + client.text(code, c.title) + "</h1>"),
                      std::string::npos);
            EXPECT_NE(offline.body.find("<p class=\"text-fg-muted\">" + client.text(code, c.sentence) + "</p>"),
                      std::string::npos);
            EXPECT_EQ(offline.body.find(client.text(code, c.other_sentence)), std::string::npos);
            EXPECT_NE(offline.body.find("href=\"/dashboard/sets\""), std::string::npos) << "the way back";
            test::expect_finished_texts(offline.body);

            auto overlay = client.get("/overlay");
            ASSERT_EQ(overlay.status, 200u);
            EXPECT_NE(overlay.body.find("<h1 class=\"overlay-title\">" + client.text(code, c.overlay_title) + "</h1>"),
                      std::string::npos);
            EXPECT_NE(overlay.body.find(client.text(code, c.overlay_sentence)), std::string::npos);
        }
    }
}

TEST(UnreachableService, AnAddressOnThisComputerIsALoopbackOneOrLocalhost)
{
    const struct {
        const char* url;
        bool here;
    } cases[] = {
        {"http://127.0.0.1:8000", true},   {"http://127.4.5.6", true},           {"http://localhost:8000", true},
        {"http://LOCALHOST", true},        {"http://[::1]:8000", true},          {"https://api.marrowfin.example", false},
        {"http://10.0.0.1:8000", false},   {"http://127.0.0.1.example.com", false}, {"http://[::2]", false},
        {"", false},                       {"not a url", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config::service_on_this_computer(c.url), c.here) << c.url;
}

// How the service fails to give its language list at start.
enum class NoList { refused, silent, not_found_everywhere };

struct NoListCase {
    const char* name;
    NoList way;
};

// A launcher started while the service gives no language list speaks the player's language from the texts it was
// built with, on every page it can show, however the service fails.
class WithoutTheServicesList : public testing::TestWithParam<NoListCase> {
protected:
    void SetUp() override
    {
        switch (GetParam().way) {
        case NoList::refused:
            server.set_me(test::MeAnswer::Unreachable);
            break;
        case NoList::silent:
            server.set_me(test::MeAnswer::Stalled);
            break;
        case NoList::not_found_everywhere:
            server.set_raw_answers("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n\r\n"
                                   "not found");
            break;
        }
    }

    test::PageServer server{{.setup = test::put_off_setup(), .languages = test::LanguageList::missing}};
    test::PageClient client{server};
};

TEST_P(WithoutTheServicesList, TheKeptLanguageIsSpokenFromTheBuiltInTexts)
{
    // The language kept from an earlier run, as the start reads it, of a player signed out.
    state::set_locale(server.state(), "de");
    server.state().session->sign_out();
    auto login = client.get("/login");
    ASSERT_EQ(login.status, 200u);
    EXPECT_NE(login.body.find("<html lang=\"de\">"), std::string::npos);
    EXPECT_NE(login.body.find("Anmelden"), std::string::npos) << "the German sign-in title";
    auto offline = client.get("/offline?back=%2Fdashboard");
    ASSERT_EQ(offline.status, 200u);
    EXPECT_NE(offline.body.find("<html lang=\"de\">"), std::string::npos);
    // The stand-in service is on this computer.
    EXPECT_NE(offline.body.find("Der Marrowfin-Dienst läuft nicht"), std::string::npos) << "the German offline title";
    EXPECT_EQ(state::locale(server.state()), "de") << "the kept language is still the page language";
}

TEST_P(WithoutTheServicesList, TheLocalPagesOpenWithoutTheAccount)
{
    state::set_locale(server.state(), "de");
    for (std::string path : {"/dashboard", "/dashboard/matches", "/dashboard/game"}) {
        SCOPED_TRACE(path);
        auto reply = client.get(path);
        ASSERT_EQ(reply.status, 200u) << reply.headers.get("location").value_or("");
        EXPECT_NE(reply.body.find("data-account-unavailable"), std::string::npos);
        EXPECT_NE(reply.body.find("<html lang=\"de\">"), std::string::npos);
        test::expect_finished_texts(reply.body);
    }
}

const NoListCase no_list_cases[] = {
    {"Refused", NoList::refused},
    {"Silent", NoList::silent},
    {"NotFoundEverywhere", NoList::not_found_everywhere},
};

INSTANTIATE_TEST_SUITE_P(Ways, WithoutTheServicesList, testing::ValuesIn(no_list_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
