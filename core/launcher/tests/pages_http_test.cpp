/*
 * Loads whole pages over HTTP from a page server that runs beside a scripted web API, and checks
 * what the player would receive. A test first sets the shared state (language, flash, badge) or
 * tells the API how to answer, then requests a page and looks for exact pieces of HTML, headers or
 * the status. The API's request log shows what a page asked for, and a captured log shows what the
 * launcher reported. Order matters inside a test, since flashes are used up, notices are cached
 * and sign-ins end as pages are loaded.
 */
#include "core/tests/http_test_client.h"
#include "core/frame/ticket_badge.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "html/tests/captured_log.h"

#include "base/file.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture for each test, so state, cached notices and logged requests do
// not carry over from one test to the next.
class PagesOverHttp : public testing::Test {
protected:
    // Extra headers are given as complete "Name: value" strings.
    test::Reply get(const std::string& target, const std::vector<std::string>& extra = {})
    {
        return client.get(target, extra);
    }
    std::string text(std::string_view code, std::string_view id) { return client.text(code, id); }
    // Counts by prefix, so "/v1/me" also takes in longer targets such as
    // "/v1/me/training/notices". Tests compare such counts before and after a page load.
    std::size_t requests_to(std::string_view prefix) { return client.requests("GET", prefix).size(); }

    // The server must be declared before the client: members are built in this order and destroyed
    // in reverse, so the client never outlives the server it refers to.
    test::PageServer server;
    test::PageClient client{server};
};

using test::expect_finished_texts;
using test::looks_like_message_id;

TEST_F(PagesOverHttp, EveryLayoutInEveryLanguage)
{
    // The check itself: ids are caught, texts are not.
    for (std::string_view id : {"nav-dashboard", " error-rate_limited-retry ", "pill-play-working"})
        EXPECT_TRUE(test::looks_like_message_id(id)) << id;
    // These are the texts most easily mistaken for ids: a single dash, a version, and a UUID,
    // which is lower-case words joined by hyphens just as an id is.
    for (std::string_view text :
         {"Dashboard", "9+", "v1.4.0", "Nova", "-", "Ctrl", "aeebacff-a0b8-48cd-995e-7cb0028450df"})
        EXPECT_FALSE(test::looks_like_message_id(text)) << text;
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        for (std::string_view target : {"/dashboard/sample", "/dashboard/full", "/account/sample", "/setup/sample",
                                        "/overlay-sample"}) {
            SCOPED_TRACE(std::string(target));
            auto reply = get(std::string(target));
            // Stops here on a wrong status, since the checks below would fail one after another on
            // an error page. The start of the body is printed to show which page came instead.
            ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
            EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
            EXPECT_EQ(reply.headers.get("x-content-type-options"), "nosniff");
            EXPECT_NE(reply.body.find("<html lang=\"" + std::string(code) + "\""), std::string::npos);
            test::expect_finished_texts(reply.body);
        }
        auto dashboard = get("/dashboard/sample");
        // The angle brackets on both sides demand that the translation is the element's whole
        // text, so a longer text that happens to contain it does not match.
        EXPECT_NE(dashboard.body.find(">" + text(code, "nav-academy") + "<"), std::string::npos);
        EXPECT_NE(dashboard.body.find("<title>" + text(code, "nav-dashboard") + " · Marrowfin</title>"),
                  std::string::npos);
    }
}

// A page shows the badge as the cell holds it and never waits for the service to count: the first page of a
// sign-in, with the count not known yet, is written without asking for the ticket list and without the Tickets
// entry; once the badge's own refresh has counted, pages show the entry, still without asking.
TEST_F(PagesOverHttp, APageShowsTheBadgeAsItIsWithoutAskingForTheTickets)
{
    state::set_locale(server.state(), "en");
    // Matches the address and the class together, as the menu entry is what must be absent, not
    // any link to the tickets.
    const std::string entry = "href=\"/dashboard/tickets\" class=\"menu-item\"";
    auto first = get("/dashboard/sample");
    ASSERT_EQ(first.status, 200u);
    EXPECT_EQ(requests_to("/v1/me/support/tickets"), 0u) << "the first page waited for the ticket list";
    EXPECT_EQ(first.body.find(entry), std::string::npos) << "a count not known yet has no Tickets entry";
    EXPECT_FALSE(support::badge::unread_count(server.state()).known);

    ASSERT_TRUE(std::holds_alternative<support::badge::Done>(support::badge::refresh(server.state())));
    // Taken after the refresh, because the refresh itself asks the service. What counts is that
    // loading a page leaves the number as it was, so its actual size does not matter.
    const std::size_t counted = requests_to("/v1/me/support/tickets");
    auto after_count = get("/dashboard/sample");
    EXPECT_NE(after_count.body.find(entry), std::string::npos);
    EXPECT_EQ(requests_to("/v1/me/support/tickets"), counted);

    // A new sign-in forgets the count; its first page again shows what the cell holds.
    support::badge::clear(server.state());
    auto after_clear = get("/dashboard/sample");
    EXPECT_EQ(after_clear.body.find(entry), std::string::npos);
    EXPECT_EQ(requests_to("/v1/me/support/tickets"), counted);
}

TEST_F(PagesOverHttp, DashboardFrameCarriesPlayerNoticesAndBadges)
{
    state::set_locale(server.state(), "en");
    // Writes straight into the cell the pages read, taking the lock for each statement. Both
    // fields are needed: an unread number with known left false would be treated as not counted,
    // and the Tickets entry would be missing.
    server.state().ticket_badge->lock()->unread = 3;
    server.state().ticket_badge->lock()->known = true;
    auto reply = get("/dashboard/sample?tab=a&b=1");
    ASSERT_EQ(reply.status, 200u);
    const std::string& page = reply.body;
    // The stand-in's player, and its one unread notice of two: the read one is left out.
    EXPECT_NE(page.find("<p class=\"truncate font-bold text-fg\">Nova</p>"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"bell-count\" aria-hidden=\"true\">1</span>"), std::string::npos);
    // The two ids belong to the two notices. Looking for the read one's absence makes sure that
    // the bell's count of 1 comes from leaving that notice out.
    EXPECT_NE(page.find("data-notice=\"6a7b8c9d-0e1f-4a2b-8c3d-4e5f6a7b8c9d\""), std::string::npos);
    EXPECT_EQ(page.find("7b8c9d0e-1f2a-4b3c-9d4e-5f6a7b8c9d0e"), std::string::npos);
    EXPECT_NE(page.find("fix the spawns and publish again."), std::string::npos);
    EXPECT_NE(page.find(text("en", "notice-arena-hint")), std::string::npos);
    // The page puts its own address into a form value, query included, and the ampersand has to be
    // escaped there as &#38; for the attribute to hold the address intact.
    EXPECT_NE(page.find("value=\"/dashboard/sample?tab=a&#38;b=1\""), std::string::npos);
    EXPECT_NE(page.find("badge badge-new ml-auto\">3</span>"), std::string::npos);
    EXPECT_NE(page.find("data-server-pill data-state=\"not_chosen\""), std::string::npos);
    EXPECT_NE(page.find("data-launch disabled>"), std::string::npos); // no desktop in the tests

    // The v1/me request carried the session, the request id and the page language.
    auto me = server.requests();
    // Searches from the end for the latest request with exactly this target, since one page load
    // also asks for other things after or before it. The log is kept in a local first, so that
    // both iterators belong to the same container.
    auto last_me = std::find_if(me.rbegin(), me.rend(), [](const auto& r) { return r.target == "/v1/me"; });
    ASSERT_NE(last_me, me.rend());
    EXPECT_EQ(last_me->bearer, devapi::BearerCheck::accepted); // the session's token, which the log keeps redacted
    EXPECT_EQ(test::PageServer::header(*last_me, "accept-language"), "en");
}

TEST_F(PagesOverHttp, OneShotFlashAndLaunchQuestion)
{
    state::set_locale(server.state(), "en");
    // The flash and the launch question are stored once and handed out once. This test follows
    // them through a redraw, two full pages, a guest page and a failed load to show which of these
    // use them up.
    state::set_flash(server.state(), {"flash-error-lesson-progress", false});
    state::set_launch_ask(server.state(), state::AskArena{"arena-9"});

    // A redraw takes neither; the next page takes both; the one after has neither.
    auto redraw = get("/dashboard/sample", {"X-Showcase-Redraw: 1"});
    EXPECT_EQ(redraw.body.find("flash flash-error"), std::string::npos);
    EXPECT_EQ(redraw.body.find("data-launch-ask"), std::string::npos);
    auto first = get("/dashboard/sample");
    EXPECT_NE(first.body.find("flash flash-error"), std::string::npos);
    EXPECT_NE(first.body.find("<input type=\"hidden\" name=\"arena\" value=\"arena-9\">"), std::string::npos);
    auto second = get("/dashboard/sample");
    EXPECT_EQ(second.body.find("flash flash-"), std::string::npos);
    EXPECT_EQ(second.body.find("data-launch-ask"), std::string::npos);

    // A guest page takes the flash even on a redraw, and never the question.
    state::set_flash(server.state(), {"flash-welcome", false});
    state::set_launch_ask(server.state(), state::AskArena{"arena-9"});
    auto guest = get("/account/sample", {"x-showcase-redraw: yes"});
    EXPECT_NE(guest.body.find("flash flash-success"), std::string::npos);
    // Taking empties the slot, so an empty result means that the guest page used the flash. The
    // launch question is still there, and taking it here also clears it before the last part of
    // the test.
    EXPECT_FALSE(state::take_flash(server.state()));
    EXPECT_TRUE(state::take_launch_ask(server.state()));

    // A failed load takes neither.
    state::set_flash(server.state(), {"flash-welcome", false});
    server.set_me(test::MeAnswer::Unavailable);
    EXPECT_EQ(get("/dashboard/sample").status, 503u);
    // The flash is still stored after the 503, so the player sees it on the next page that loads
    // properly.
    EXPECT_TRUE(state::take_flash(server.state()));
}

TEST_F(PagesOverHttp, TheErrorPageGreetsNobodyToSignIn)
{
    // A signed-in player who meets a missing page is not told to sign in: the brand panel holds the mark, the
    // wordmark and the target drawing only.
    server.set_me(test::MeAnswer::Ok);
    for (std::string_view code : {"pl", "en"}) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        auto missing = get("/no/such/page");
        ASSERT_EQ(missing.status, 404u);
        for (std::string_view id : {"account-hero-eyebrow", "account-hero-title", "account-hero-lead"})
            EXPECT_EQ(missing.body.find(text(code, id)), std::string::npos) << id;
        // The brand panel has to be there and be drawn; otherwise the missing greetings above
        // would prove nothing.
        EXPECT_NE(missing.body.find("to<span class=\"text-accent\">l</span>vo"), std::string::npos);
        EXPECT_NE(missing.body.find("viewBox=\"0 0 360 360\""), std::string::npos);
    }
    // The sign-in pages keep their greeting.
    EXPECT_NE(get("/account/sample").body.find(text("en", "account-hero-eyebrow")), std::string::npos);
}

// Goes through four failures per language. The request id is shown where support may need it, on
// 503 and 500, and left out where it would not help the player, on 404 and 429.
TEST_F(PagesOverHttp, ErrorPagesInEveryLanguage)
{
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));

        // The API's answer is set again at the start of each round, because the steps below change
        // it and the state lasts across languages.
        server.set_me(test::MeAnswer::Ok);
        auto missing = get("/no/such/page", {"x-request-id: req-404"});
        EXPECT_EQ(missing.status, 404u);
        EXPECT_NE(missing.body.find("<h1 class=\"page-title\">" + text(code, "status-not-found-title") + "</h1>"),
                  std::string::npos);
        EXPECT_EQ(missing.body.find("req-404"), std::string::npos);
        test::expect_finished_texts(missing.body);

        server.set_me(test::MeAnswer::Unavailable);
        // The id comes from the request's own header and is written into the page, so it carries
        // angle brackets to show that they arrive escaped as &#60; and &#62;.
        auto unavailable = get("/dashboard/sample", {"x-request-id: req-<503>"});
        EXPECT_EQ(unavailable.status, 503u);
        EXPECT_NE(unavailable.body.find(text(code, "status-unavailable")), std::string::npos);
        EXPECT_NE(unavailable.body.find(text(code, "status-request-id") + ": <code>req-&#60;503&#62;</code>"),
                  std::string::npos);
        test::expect_finished_texts(unavailable.body);

        server.set_me(test::MeAnswer::RateLimited); // the service limits the player: the page says to wait
        auto limited = get("/dashboard/sample", {"x-request-id: req-429"});
        EXPECT_EQ(limited.status, 429u);
        EXPECT_NE(limited.body.find(text(code, "status-unavailable-title")), std::string::npos);
        EXPECT_EQ(limited.body.find(text(code, "status-internal-title")), std::string::npos);
        EXPECT_EQ(limited.body.find("req-429"), std::string::npos);
        test::expect_finished_texts(limited.body);

        server.set_me(test::MeAnswer::Ok);
        devapi::FailureRule odd; // an answer a page cannot use: unexpected
        odd.kind = devapi::FailureKind::refused;
        odd.method = "GET";
        // Rules name the path without a leading slash, unlike the targets in the request log.
        odd.path = "v1/me";
        odd.code = "conflict";
        server.api().inject_failure(odd).value();
        auto broken = get("/dashboard/sample", {"x-request-id: req-500"});
        EXPECT_EQ(broken.status, 500u);
        EXPECT_NE(broken.body.find(text(code, "status-internal-title")), std::string::npos);
        EXPECT_NE(broken.body.find("<code>req-500</code>"), std::string::npos);
        EXPECT_EQ(broken.headers.get("content-type"), "text/html; charset=utf-8");
    }
}

// An answer that came but cannot be read is no lost connection: the page says the service answered something the
// launcher could not read, with the request id for support, and sends nobody to check their connection.
TEST_F(PagesOverHttp, AnAnswerThatCannotBeReadSaysSoInsteadOfSendingThePlayerOffline)
{
    const std::string me =
        base::read_file(std::filesystem::path(DEVAPI_FIXTURES_DIR) / "account" / "me.json", 1 << 20).value();
    // Returns a copy of the good answer with the first match of one piece replaced, so each case
    // differs from a readable answer in a single spot. If the fixture no longer holds that piece,
    // the expectation names it and replace then throws std::out_of_range, so a case can't quietly
    // run on an unchanged body.
    auto changed = [&](std::string_view from, std::string_view to) {
        std::string body = me;
        auto at = body.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return body.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"a number past any double where a flag stands",
         changed("\"has_password\": false", "\"has_password\": 1e309")},
        {"half a surrogate pair", changed("\"nova_cs\"", "\"nova\\ud800\"")},
        {"a member written twice",
         changed("\"display_name\": \"Nova\",", "\"display_name\": \"Nova\", \"display_name\": \"Nova\",")},
        {"a body that breaks off", R"({"items":[{"id":"c0ffee00-)"},
    };
    for (std::string_view code : test::language_codes) {
        state::set_locale(server.state(), std::string(code));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + ": " + c.name);
            server.set_me_body(c.body);
            for (std::string target : {"/dashboard/sample?x=1", "/setup/sample"}) {
                SCOPED_TRACE(target);
                auto page = get(target, {"x-request-id: Req502"});
                EXPECT_EQ(page.status, 502u);
                // No location header means that the player is not redirected, so the error is
                // shown at the address that was asked for.
                EXPECT_EQ(page.headers.get("location"), std::nullopt);
                EXPECT_NE(page.body.find(text(code, "status-unreadable-title")), std::string::npos);
                EXPECT_NE(page.body.find(text(code, "status-unreadable")), std::string::npos);
                EXPECT_NE(page.body.find("<code>Req502</code>"), std::string::npos);
                EXPECT_EQ(page.body.find(text(code, "launcher-offline")), std::string::npos);
                test::expect_finished_texts(page.body);
            }
        }
    }
}

// An answer that breaks HTTP came from a service that is there: the page says it answered something the launcher
// could not read, and the log says which limit or rule it broke, where it sent the player to check the connection.
TEST_F(PagesOverHttp, AnAnswerThatBreaksHttpIsNoLostConnection)
{
    // Each line has 12 bytes plus its digits, which makes about 329 KB in all, well over the
    // 65536-byte limit too. The line limit is expected in the log because it is met first: the
    // first 500 lines come to just 7390 bytes.
    std::string many_lines;
    for (int line = 0; line < 20000; ++line)
        many_lines += "X-Line-" + std::to_string(line) + ": v\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string logged;
    };
    // The first two break a limit on the header, by its size and by its number of lines. The other
    // two promise more than they send: chunk size ffff announces 65535 bytes and a handful follow,
    // and the length says 100 where the body has 2. Both of these end in libcurl's message for a
    // partial file.
    const Case cases[] = {
        {"a header of a megabyte", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'a') + "\r\n\r\n",
         "the answer's header is longer than 65536 bytes"},
        {"twenty thousand header lines", "HTTP/1.1 200 OK\r\n" + many_lines + "\r\n",
         "the answer has more than 500 header lines"},
        {"a chunk longer than what follows",
         "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\nffff\r\n{}\r\n",
         "Transferred a partial file"},
        {"a body shorter than its length",
         "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{}",
         "Transferred a partial file"},
    };
    const std::string code = "en";
    state::set_locale(server.state(), code);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.set_raw_answers(c.bytes);
        // Made anew for each case and before the request, so that a line logged for an earlier
        // case can't satisfy this one.
        html::testing::CapturedLog log;
        auto page = get("/dashboard/sample?x=1", {"x-request-id: Req502"});
        EXPECT_EQ(page.status, 502u);
        EXPECT_EQ(page.headers.get("location"), std::nullopt);
        EXPECT_NE(page.body.find(text(code, "status-unreadable-title")), std::string::npos);
        EXPECT_EQ(page.body.find(text(code, "launcher-offline")), std::string::npos);
        bool said = false;
        // The fixed start and the cause must stand in the same line; found in two separate lines
        // they would not show that this answer was the one reported.
        for (const std::string& line : log.lines())
            said = said || (line.starts_with("error web.error: the API's answer breaks HTTP err=")
                            && line.find(c.logged) != std::string::npos);
        EXPECT_TRUE(said) << testing::PrintToString(log.lines());
    }
    // A normal answer afterwards gives a normal page, so the broken ones leave nothing behind that
    // spoils later requests.
    server.set_me(test::MeAnswer::Ok);
    EXPECT_EQ(get("/dashboard/sample").status, 200u);
}

TEST_F(PagesOverHttp, OfflineUpdateRequiredAndSignInRedirects)
{
    server.set_me(test::MeAnswer::Unreachable); // nothing answers at the service's address
    auto offline = get("/dashboard/sample?x=1");
    EXPECT_EQ(offline.status, 303u);
    // The page to return to is encoded as one query value: the slashes become %2F, the question
    // mark %3F and the equals sign %3D. Left as they are, the page's own query would mix with that
    // of the redirect.
    EXPECT_EQ(offline.headers.get("location"), "/offline?back=%2Fdashboard%2Fsample%3Fx%3D1");

    EXPECT_EQ(get("/setup/sample").headers.get("location"), "/offline?back=%2Fsetup%2Fsample");

    server.set_me(test::MeAnswer::UpdateRequired);
    auto update = get("/dashboard/sample");
    EXPECT_EQ(update.status, 303u);
    // The version is encoded too, with the space in "2.0 beta" written as a plus sign, as in form
    // data.
    EXPECT_EQ(update.headers.get("location"), "/update-required?min=2.0+beta");

    server.set_me(test::MeAnswer::Unauthorized);
    auto expired = get("/dashboard/sample");
    EXPECT_EQ(expired.status, 303u);
    EXPECT_EQ(expired.headers.get("location"), "/login");
    // Reading the flash also removes it. The refused session has been dropped by now, which the
    // next part builds on: it loads a page without signing in again.
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"flash-session-expired", false}));

    // Signed out: no request reaches the web API.
    std::size_t before = requests_to("/v1/me");
    auto signed_out = get("/dashboard/sample");
    EXPECT_EQ(signed_out.headers.get("location"), "/login");
    // A player who is signed out is sent to the login page from the launcher's own state, so the
    // number of requests to the service stays the same.
    EXPECT_EQ(requests_to("/v1/me"), before);
}

TEST_F(PagesOverHttp, NoticesAreAskedOncePerMinuteAndFailuresAreKept)
{
    state::set_locale(server.state(), "en");
    get("/dashboard/sample");
    get("/dashboard/sample");
    EXPECT_EQ(requests_to("/v1/me/training/notices"), 1u);

    // Without this the next load would use the cached notices and the failure set up below would
    // never be met.
    training::notices::clear_cache(server.state());
    server.fail_notices();
    auto failed = get("/dashboard/sample");
    EXPECT_NE(failed.body.find(text("en", "notice-failed")), std::string::npos);
    EXPECT_EQ(failed.body.find("bell-count"), std::string::npos);
    auto again = get("/dashboard/sample");
    EXPECT_NE(again.body.find(text("en", "notice-failed")), std::string::npos);
    // One request for the first two loads and one for the failed load. The repeated load shows the
    // same failure from the cache, so a service in trouble is not asked again on each page.
    EXPECT_EQ(requests_to("/v1/me/training/notices"), 2u);
}

// A service that limits the player's requests is not an unexpected failure: the page says to wait and for how long.
TEST_F(PagesOverHttp, ALimitedPageLoadSaysHowLongToWait)
{
    state::set_locale(server.state(), "en");
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::rate_limited;
    rule.path = "v1/me";
    // The seconds given here must come back in the sentence below. It is spelled out in English so
    // that the number and the unit are checked as the player reads them, which ties this test to
    // the catalogue's wording.
    rule.retry_after = 30;
    server.api().inject_failure(rule).value();
    auto reply = get("/dashboard/sample");
    EXPECT_EQ(reply.status, 429u);
    EXPECT_NE(reply.body.find("Too many attempts. Please try again in 30 seconds."), std::string::npos) << reply.body;
    EXPECT_EQ(reply.body.find(text("en", "status-internal-title")), std::string::npos);
    test::expect_finished_texts(reply.body);
}

TEST_F(PagesOverHttp, UnofferedPageLanguageFallsBackToPolish)
{
    state::set_locale(server.state(), "xx");
    auto reply = get("/dashboard/sample");
    EXPECT_NE(reply.body.find("<html lang=\"pl\">"), std::string::npos);
    auto requests = server.requests();
    // Calling back() on an empty vector is undefined, so the test stops here if the page sent no
    // request.
    ASSERT_FALSE(requests.empty());
    // The service must be asked in the language that is really shown, pl, and not in the stored
    // "xx"; otherwise its texts would not match the page around them.
    EXPECT_EQ(test::PageServer::header(requests.back(), "accept-language"), "pl");
}

TEST_F(PagesOverHttp, AssetsAreServed)
{
    for (std::string_view path : {"/assets/app.css", "/assets/js/dialog.js", "/assets/js/select.js",
                                  "/assets/img/mark.svg", "/assets/fonts/inter-400-latin.woff2",
                                  "/assets/fonts/space-grotesk-700-latin.woff2", "/assets/fonts/OFL-inter.txt"}) {
        SCOPED_TRACE(std::string(path));
        auto reply = get(std::string(path));
        EXPECT_EQ(reply.status, 200u);
        EXPECT_FALSE(reply.body.empty());
    }
    auto css = get("/assets/app.css");
    // The type is compared whole, so a charset added to it would fail here.
    EXPECT_EQ(css.headers.get("content-type"), "text/css");
    // The stylesheet holds the utility classes the layouts use and the launcher's components.
    for (std::string_view rule : {".titlebar{", ".nav-item", "\\@2xl\\/main\\:gap-3", ".bg-accent", ".short\\:py-6",
                                  ".wrap-anywhere", "font-face"})
        EXPECT_NE(css.body.find(rule), std::string::npos) << rule;
}

} // namespace

namespace {

TEST_F(PagesOverHttp, TemplateFailureAnswersTheErrorPageAndNoPartialPage)
{
    state::set_locale(server.state(), "en");
    // Has to exist before the request, since it is read afterwards for what was logged while the
    // page was being drawn.
    html::testing::CapturedLog log;
    auto reply = get("/dashboard/failing");
    EXPECT_EQ(reply.status, 500u);
    EXPECT_NE(reply.body.find(text("en", "status-internal-title")), std::string::npos);
    // This text stands in the template ahead of the value that fails. Its absence, together with
    // the 500 status, shows that nothing is sent until the whole page has been drawn; otherwise
    // the status and the first part would be out already.
    EXPECT_EQ(reply.body.find("before the failing value"), std::string::npos);
    // The error card, in the dashboard's menus drawn afresh: nothing of the page that failed.
    EXPECT_NE(reply.body.find("data-error-card"), std::string::npos);
    std::size_t failures = 0;
    for (const auto& line : log.lines())
        if (line.find("template failed to render error=the sample value could not be formatted") != std::string::npos)
            ++failures;
    // Exactly one entry: the failure is reported, and drawing the error page does not fail in turn
    // or report it a second time.
    EXPECT_EQ(failures, 1u);
}

} // namespace
