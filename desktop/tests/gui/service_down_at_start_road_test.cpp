// The real window started while the web service is down behind its proxy, which answers 404, 500 or 503 to every
// request: the player signed in on an earlier run reaches their matches with clicks from the page the window
// lands on. A start that is killed, or asked to end, before its page is up changes nothing: the start after it
// lands on a page that leads to the matches too. What stands at the service's address breaking each answer (a
// reset, a page of its own, a redirect to itself) has every start land on the dashboard with its note, run after run,
// or, with the set-up unfinished, on its step, which keeps its ways on.
#include "desktop/tests/gui/polling.h"
#include "desktop/tests/gui/road_launcher.h"

#include "test-support/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

struct ProxyAnswer {
    unsigned status;
    const char* reason;
};

void PrintTo(const ProxyAnswer& answer, std::ostream* out)
{
    *out << answer.status;
}

class ServiceDownRoad : public RoadLauncher {
protected:
    ServiceDownRoad() : RoadLauncher("service-down-at-start-road-") {}

    // Ends the web API stand-in and gives the port it listened on, for what stands at its address next.
    std::uint16_t take_the_services_address()
    {
        const std::string origin = devapi_->origin();
        const auto port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
        devapi_.reset();
        return port;
    }

    // Ends the launcher the driver started with `signal` and waits until it and its children are gone.
    void end_launcher(Session& session, int signal)
    {
        auto started = driver_->started_processes();
        ASSERT_FALSE(started.empty());
        ASSERT_EQ(::kill(started.front(), signal), 0);
        (void)session.end();
        ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();
    }

    // The local path the window shows once its page has loaded; the boot address counts as no page yet.
    std::string settled_path(Session& session)
    {
        std::string path;
        EXPECT_TRUE(desktop::testing::wait_until("a page after the start", 90s, [&]() -> desktop::testing::WebDriverResult<bool> {
                        path = script_text(session, "return document.readyState === 'complete' ? "
                                                    "location.pathname : '';");
                        return !path.empty() && !path.starts_with("/__boot") && !path.starts_with("error:");
                    }).has_value())
            << diagnostics();
        return path;
    }

    // From the page the window landed on, the player clicks their way to the matches: a link to the pages on this
    // computer, then the matches in the dashboard's menu. `shot_name` names the landing page's screenshot.
    void reach_matches(Session& session, const std::string& shot_name)
    {
        const std::string landed = settled_path(session);
        std::cout << shot_name << ": the window landed on " << landed << "\n";
        shot(session, shot_name);
        if (landed != "/dashboard" && landed != "/dashboard/matches") {
            const std::string links = script_text(
                session, "return [...document.querySelectorAll('a[href]')].map((a) => a.getAttribute('href')).join(' ');");
            ASSERT_EQ(shown(session, "a[href='/dashboard']"), "true")
                << "the page at " << landed << " offers no way to the pages on this computer; its links: " << links
                << diagnostics();
            ASSERT_NO_FATAL_FAILURE(click_shown(session, "a[href='/dashboard']"));
            ASSERT_TRUE(wait_for_path(session, "/dashboard").has_value()) << diagnostics();
        }
        if (landed != "/dashboard/matches") {
            ASSERT_NO_FATAL_FAILURE(click_shown(session, "a[href='/dashboard/matches']"));
            ASSERT_TRUE(wait_for_path(session, "/dashboard/matches").has_value()) << diagnostics();
        }
        ASSERT_TRUE(session.wait_for_element("main h1.page-title", 30s).has_value()) << diagnostics();
        EXPECT_EQ(shown(session, "main [data-account-unavailable]"), "true") << diagnostics();
    }

    // Whether an element that `css` finds is drawn, in the page as it stands (the dashboard has a menu for each
    // width of the window, only one of them drawn).
    std::string shown(Session& session, std::string_view css)
    {
        return script_text(session, "return String([...document.querySelectorAll(\"" + std::string(css) +
                                        "\")].some((e) => e.getClientRects().length > 0));");
    }

    // Clicks the drawn element among those that `css` finds.
    void click_shown(Session& session, std::string_view css)
    {
        ASSERT_EQ(script_text(session, "document.querySelectorAll('[data-road-click]').forEach((e) => "
                                       "e.removeAttribute('data-road-click')); const e = [...document.querySelectorAll(\"" +
                                           std::string(css) + "\")].find((e) => e.getClientRects().length > 0); "
                                           "if (!e) return 'none'; e.setAttribute('data-road-click', ''); return 'marked';"),
                  "marked")
            << css << diagnostics();
        click(session, "[data-road-click]");
    }
};

class ServiceDownAtStartRoad : public ServiceDownRoad, public testing::WithParamInterface<ProxyAnswer> {};

TEST_P(ServiceDownAtStartRoad, ThePlayerReachesTheMatchesWithClicksAfterEveryStart)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed=" + std::to_string(seed));
    std::cout << std::unitbuf << "seed=" << seed << "\n";
    std::mt19937 draw(seed);
    // When a start is cut off: in its first steps, while the window loads its first page, or just after.
    std::uniform_int_distribution<int> after_ms(0, 2500);

    {
        auto session = start_launcher();
        ASSERT_TRUE(session.has_value()) << session.error().message;
        ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));
        ASSERT_NO_FATAL_FAILURE(end_launcher(*session, SIGKILL));
    }

    // The service goes down; its proxy keeps its address and answers every request with the same error page.
    const std::uint16_t port = take_the_services_address();
    const ProxyAnswer answer = GetParam();
    const std::string body = "<html><body><h1>" + std::to_string(answer.status) + " " + answer.reason +
                             "</h1></body></html>";
    test_support::LoopbackServer proxy(
        [&](const test_support::RecordedRequest&) {
            return test_support::http_answer(static_cast<int>(answer.status),
                                             {"Content-Type: text/html", "Connection: close"}, body);
        },
        port);
    const std::string status = std::to_string(answer.status);

    {
        auto session = start_launcher();
        ASSERT_TRUE(session.has_value()) << session.error().message;
        ASSERT_NO_FATAL_FAILURE(reach_matches(*session, "landing-" + status));
        shot(*session, "matches-" + status);
        ASSERT_NO_FATAL_FAILURE(end_launcher(*session, SIGKILL));
    }

    // Two cuts each way, so that the drawn moments fall before and after the first page now and then.
    constexpr std::string_view dashboard_loaded = "shell.page: a page finished loading path=/dashboard\n";
    for (int signal : {SIGKILL, SIGTERM, SIGKILL, SIGTERM}) {
        const int wait_ms = after_ms(draw);
        const std::string cut_off = std::string(signal == SIGKILL ? "killed" : "asked to end") + " " +
                                    std::to_string(wait_ms) + " ms into its start";
        SCOPED_TRACE(cut_off);
        std::cout << cut_off << "\n";
        {
            // The launcher is cut off by the clock from the moment its process is there, while the driver still
            // waits for its window: the start may be anywhere from its first steps to its first page shown.
            const std::size_t loaded = home_.count(dashboard_loaded);
            bool sent = false;
            std::thread cutter([&] {
                if (!desktop::testing::poll_until([&] { return !driver_->started_processes().empty(); }, 60s))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
                auto started = driver_->started_processes();
                sent = !started.empty() && ::kill(started.front(), signal) == 0;
            });
            // The driver waits on for a window that ended before it was handed over; the cut falls within a few
            // seconds of the start, so a session not made by then never will be.
            auto cut = driver_->new_session(LAUNCHER_PROGRAM, {"--automation"}, 10s);
            cutter.join();
            if (!cut)
                std::cout << "  the cut start: " << cut.error().message << "\n";
            ASSERT_TRUE(sent) << "the launcher was not there to cut off\n" << diagnostics();
            if (cut)
                (void)cut->end();
            ASSERT_TRUE(wait_for_launcher_exit()) << diagnostics();
            std::cout << (home_.count(dashboard_loaded) > loaded ? "  after its first page\n"
                                                                 : "  before its first page\n");
        }
        auto again = start_launcher();
        ASSERT_TRUE(again.has_value()) << again.error().message;
        ASSERT_NO_FATAL_FAILURE(
            reach_matches(*again, std::string("landing-") + status + (signal == SIGKILL ? "-after-kill" : "-after-end")));
        ASSERT_NO_FATAL_FAILURE(end_launcher(*again, SIGKILL));
    }
}

// The service refuses every connection once the player is signed in: a page of the service's leads to the offline
// page, which greets the player as signed in and leads them to the dashboard and on to their matches.
TEST_F(ServiceDownRoad, TheOfflinePageLeadsASignedInPlayerToTheirMatches)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));
    devapi_.reset();
    open(*session, "/dashboard/sets");
    ASSERT_TRUE(wait_for_path(*session, "/offline").has_value()) << diagnostics();
    ASSERT_TRUE(session->wait_for_element("main a.btn-primary", 30s).has_value()) << diagnostics();
    EXPECT_EQ(shown(*session, "a.btn-primary[href='/dashboard/sets']"), "true");
    // The sign-in page's greeting, in the English the launchers here speak.
    EXPECT_EQ(script_text(*session, "return String(document.body.innerText.includes('Sign in to start servers'));"),
              "false");
    ASSERT_NO_FATAL_FAILURE(reach_matches(*session, "offline-signed-in"));
}

// What stands at the service's address breaking every answer: it resets each connection after the request, answers
// a network's sign-in page of its own, or redirects each request to itself.
struct BrokenAnswer {
    const char* name;
    std::function<test_support::CannedAnswer(const test_support::RecordedRequest&)> answer;
    const char* words; // a piece of what the dashboard's note says of it
};

void PrintTo(const BrokenAnswer& broken, std::ostream* out)
{
    *out << broken.name;
}

class ServiceBrokenAtStartRoad : public ServiceDownRoad, public testing::WithParamInterface<BrokenAnswer> {
protected:
    // A first run signs in, putting the set-up off or leaving it at its first step, and ends.
    void sign_in_and_end(bool put_off)
    {
        auto session = start_launcher();
        ASSERT_TRUE(session.has_value()) << session.error().message;
        if (put_off) {
            ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));
        } else {
            ASSERT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
            click(*session, "form[action$='/login/steam'] button");
            ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
        }
        ASSERT_NO_FATAL_FAILURE(end_launcher(*session, SIGTERM));
    }
};

// Run after run with the same fault, the start lands on the same page: the dashboard with its note of how the
// service failed and its menus, never the error card.
TEST_P(ServiceBrokenAtStartRoad, EveryStartLandsOnTheDashboardWithItsNote)
{
    ASSERT_NO_FATAL_FAILURE(sign_in_and_end(true));
    const std::uint16_t port = take_the_services_address();
    const BrokenAnswer& broken = GetParam();
    test_support::LoopbackServer standing(broken.answer, port);

    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto session = start_launcher();
        ASSERT_TRUE(session.has_value()) << session.error().message;
        const std::string landed = settled_path(*session);
        shot(*session, std::string("broken-") + broken.name + "-run-" + std::to_string(run));
        EXPECT_EQ(landed, "/dashboard") << diagnostics();
        EXPECT_EQ(shown(*session, "[data-error-card]"), "false") << diagnostics();
        EXPECT_EQ(shown(*session, "a[href='/dashboard/matches']"), "true") << "no menus" << diagnostics();
        EXPECT_NE(script_text(*session, "const e = document.querySelector('main [data-account-unavailable]');"
                                        "return e ? e.textContent : '';")
                      .find(broken.words),
                  std::string::npos)
            << diagnostics();
        ASSERT_NO_FATAL_FAILURE(end_launcher(*session, run % 2 ? SIGTERM : SIGKILL));
    }
}

// A start with the set-up not finished lands on its step, which the service's fault does not take away: the step's
// own layout says how the service failed and keeps its ways on, and putting the set-up off leads to the dashboard
// with its note.
TEST_P(ServiceBrokenAtStartRoad, AStartWithTheSetUpUnfinishedKeepsTheStepsWaysOn)
{
    ASSERT_NO_FATAL_FAILURE(sign_in_and_end(false));
    const std::uint16_t port = take_the_services_address();
    const BrokenAnswer& broken = GetParam();
    test_support::LoopbackServer standing(broken.answer, port);

    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    EXPECT_EQ(settled_path(*session), "/setup/cs2") << diagnostics();
    shot(*session, std::string("broken-") + broken.name + "-setup-step");
    EXPECT_EQ(shown(*session, "a[data-error-retry][href='/setup/cs2']"), "true") << diagnostics();
    EXPECT_NE(script_text(*session, "const e = document.querySelector('[data-service-failed]');"
                                    "return e ? e.textContent : '';")
                  .find(broken.words),
              std::string::npos)
        << diagnostics();
    click(*session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();
    ASSERT_TRUE(session->wait_for_element("main [data-account-unavailable]", 30s).has_value()) << diagnostics();
    shot(*session, std::string("broken-") + broken.name + "-setup-put-off");
    ASSERT_NO_FATAL_FAILURE(end_launcher(*session, SIGTERM));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ServiceBrokenAtStartRoad,
    testing::Values(
        BrokenAnswer{"reset",
                     [](const test_support::RecordedRequest&) {
                         return test_support::CannedAnswer{"", std::chrono::milliseconds(0), true};
                     },
                     "is not answering"},
        BrokenAnswer{"html",
                     [](const test_support::RecordedRequest&) {
                         return test_support::http_answer(200, {"Content-Type: text/html", "Connection: close"},
                                                          "<html><body><h1>Sign in to the Wi-Fi</h1></body></html>");
                     },
                     "cannot read"},
        BrokenAnswer{"redirect_loop",
                     [](const test_support::RecordedRequest& request) {
                         return test_support::http_answer(302, {"Location: " + request.target, "Connection: close"},
                                                          "");
                     },
                     "sent it on to another place"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Answers, ServiceDownAtStartRoad,
                         testing::Values(ProxyAnswer{404, "Not Found"}, ProxyAnswer{500, "Internal Server Error"},
                                         ProxyAnswer{503, "Service Unavailable"}),
                         [](const auto& info) { return std::to_string(info.param.status); });

} // namespace
