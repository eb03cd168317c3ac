// The sign-in road over HTTP against the launcher's real router: the login, Steam waiting, offline,
// update-required, licences and update pages in every language, the Steam sign-in with its proof key from the
// start to the deep link that finishes it at the web API stand-in, and the way a failing web API leads to the
// status pages.
#include "core/deeplink/deep_link.h"
#include "core/launcher/deep_link_handle.h"
#include "core/sign_in/pkce.h"
#include "core/sign_in/steam.h"
#include "core/tests/http_test_client.h"
#include "core/tests/languages.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/sign_in_server.h"

#include "i18n/tests/log_capture.h"

#include "html/tests/escaped.h"

#include "base/percent_encoding.h"
#include "i18n/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class SignInRoad : public testing::Test {
protected:
    // A message's text in a language, escaped as the pages write it.
    std::string text(std::string_view code, std::string_view id)
    {
        auto registry = i18n::texts::current_texts(*server.state().texts);
        return html_test::escaped(i18n::localizer::text(*i18n::texts::localizer_for(*registry, code), id));
    }
    std::optional<std::string> verifier() { return waiting() ? std::optional(waiting()->verifier) : std::nullopt; }
    std::optional<state::SteamSignIn> waiting() { return server.state().pending->lock()->steam_sign_in; }
    std::size_t redeems()
    {
        auto log = server.api().request_log();
        return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const auto& request) {
            return request.target == "/v1/auth/launcher/redeem";
        }));
    }
    // The sign-in link that the stand-in's sign-in page at the opened address hands out.
    std::string link_from_site(const std::string& address)
    {
        const std::string origin = server.api().origin();
        EXPECT_TRUE(address.starts_with(origin + "/")) << address;
        test::Connection connection(server.api().port());
        auto page = connection.send(test::request("GET", address.substr(origin.size()),
                                                  {"Host: 127.0.0.1:" + std::to_string(server.api().port())}));
        EXPECT_EQ(page.status, 200u) << page.body;
        auto start = page.body.find("href=\"tolvo://auth?");
        if (start == std::string::npos)
            return {};
        start += 6;
        std::string link = page.body.substr(start, page.body.find('"', start) - start);
        for (auto at = link.find("&amp;"); at != std::string::npos; at = link.find("&amp;", at + 1))
            link.replace(at, 5, "&");
        return link;
    }
    // What the desktop does with the link when the browser hands it over.
    std::string follow(const std::string& link)
    {
        auto parsed = deeplink::parse(link);
        EXPECT_TRUE(parsed.has_value()) << link;
        return parsed ? deeplink::handle(server.state(), *parsed) : std::string();
    }

    // Every log line of the test. Made before the server and ended after it: the logger is not swapped while the
    // server's threads may log.
    LogCapture log;
    test::SignInServer server;
};

TEST_F(SignInRoad, EveryPageInEveryLanguage)
{
    server.updates().set(ports::UpdateDownloading{3 * 1024 * 1024, std::nullopt});
    server.state().pending->lock()->steam_sign_in = state::SteamSignIn{"v", server.clock().now()};
    struct PageCase {
        std::string target;
        std::string_view title;
    };
    const PageCase pages[] = {
        {"/login", "login-title"},
        {"/login/steam", "launcher-steam-waiting-title"},
        // The stand-in service is on this computer.
        {"/offline?back=%2Fdashboard%2Fsets", "launcher-offline-local-title"},
        {"/update-required?min=3.1.0", "launcher-update-required-title"},
        {"/update-required", "launcher-update-required-title"},
        {"/licences", "launcher-licences-title"},
        {"/update", "launcher-update-downloading"},
    };
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        for (const auto& page : pages) {
            SCOPED_TRACE(page.target);
            auto reply = server.get(page.target);
            ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
            EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
            EXPECT_EQ(reply.headers.get("cache-control"), "no-store");
            EXPECT_NE(reply.headers.get("content-security-policy"), std::nullopt);
            EXPECT_NE(reply.body.find("<html lang=\"" + std::string(code) + "\">"), std::string::npos);
            EXPECT_NE(reply.body.find("<title>" + text(code, page.title) + " · Marrowfin</title>"), std::string::npos);
            EXPECT_NE(reply.body.find("<h1 class=\"page-title\">" + text(code, page.title) + "</h1>"),
                      std::string::npos);
            test::expect_finished_texts(reply.body);
        }
        // The licence texts keep their English in every page language, marked as such; what each component does
        // for the launcher is said in the page's language.
        auto licences = server.get("/licences").body;
        EXPECT_NE(licences.find("<pre class=\"licence-text\" lang=\"en\" tabindex=\"0\""), std::string::npos);
        EXPECT_NE(licences.find("Independent JPEG Group"), std::string::npos);
        EXPECT_NE(licences.find(text(code, "launcher-licences-use-pictures")), std::string::npos);
        EXPECT_NE(server.get("/update-required?min=3.1.0").body.find("3.1.0"), std::string::npos);
    }
}

TEST_F(SignInRoad, LoginPageAndItsLanguageSwitch)
{
    state::set_locale(server.state(), "de");
    auto page = server.get("/login").body;
    EXPECT_NE(page.find("<form method=\"post\" action=\"/login/steam\" class=\"flex flex-col gap-2\" role=\"none\">\n"
                        "<button type=\"submit\" class=\"btn-primary btn-lg w-full\"><svg"),
              std::string::npos);
    EXPECT_NE(page.find(text("de", "account-steam-button") + "</button>"), std::string::npos);
    EXPECT_NE(page.find("<p class=\"text-xs text-fg-muted\">" + text("de", "launcher-steam-creates-account") + "</p>"),
              std::string::npos);
    // The page is the first a new player sees: its greeting does not take them for someone coming back.
    EXPECT_NE(page.find("<p class=\"eyebrow text-accent\">// hallo, spieler</p>"), std::string::npos);
    // The service's public languages in its order (Swedish is a preview there), the page language marked; "next"
    // brings the player back here.
    EXPECT_NE(page.find("<div class=\"flex items-start gap-2 text-sm text-fg-muted\">"), std::string::npos);
    EXPECT_NE(page.find("<form method=\"post\" action=\"/locale\" class=\"flex flex-col items-start gap-2\" role=\"none\">\n"
                        "<input type=\"hidden\" name=\"next\" value=\"/login\">"),
              std::string::npos);
    std::size_t last = 0;
    for (std::string_view code : test::language_codes) {
        if (code == "sv")
            continue;
        std::string button = "<button type=\"submit\" name=\"locale\" value=\"" + std::string(code) + "\" lang=\"" +
                             std::string(code) + "\" class=\"text-left font-medium ";
        auto at = page.find(button);
        ASSERT_NE(at, std::string::npos) << code;
        EXPECT_GT(at, last) << code;
        last = at;
        const std::string marked = "text-fg\" aria-current=\"true\">";
        bool current = page.compare(at + button.size(), marked.size(), marked) == 0;
        EXPECT_EQ(current, code == "de") << code;
    }
    EXPECT_EQ(page.find("aria-current=\"true\""), page.rfind("aria-current=\"true\""));
    EXPECT_EQ(page.find("value=\"sv\""), std::string::npos);
    EXPECT_EQ(page.find("<p class=\"font-medium text-fg-muted/60\">"), std::string::npos);

    // In the preview language the list has no current entry, and the preview line names the language.
    state::set_locale(server.state(), "sv");
    auto previewed = server.get("/login").body;
    EXPECT_EQ(previewed.find("aria-current"), std::string::npos);
    EXPECT_NE(previewed.find("<p class=\"font-medium text-fg-muted/60\">Svenska · " + text("sv", "locale-preview") + "</p>"),
              std::string::npos);
    state::set_locale(server.state(), "de");
    EXPECT_EQ(page.find("flash flash-"), std::string::npos);

    // Signed in: the dashboard, and the pending flash is left for it.
    state::set_flash(server.state(), {"flash-welcome", false});
    server.state().session->set_token("marrowfin-dev-token");
    auto signed_in = server.get("/login");
    EXPECT_EQ(signed_in.status, 303u);
    EXPECT_EQ(signed_in.headers.get("location"), "/dashboard");
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"flash-welcome", false}));
}

// A page's script whose request was sent on to the sign-in or offline page (a session that ended, the service down)
// is answered that page too: its flash is left for the page the window loads next, which the script's page then
// leads to. What tells the script's request apart: the mark the scripts add (the showcase's redraw sends it beside
// its own header), or the fetch mode of newer engines.
TEST_F(SignInRoad, AGuestPageFetchedByAPageScriptLeavesTheFlashForThePageShown)
{
    struct FetchCase {
        std::string_view target;
        std::vector<std::string> headers;
        bool takes_flash;
    };
    const FetchCase cases[] = {
        {"/login", {}, true},
        {"/login", {"Sec-Fetch-Mode: navigate"}, true},
        {"/login", {"X-Page-Script: 1"}, false},
        {"/login", {"X-Showcase-Redraw: 1", "X-Page-Script: 1"}, false},
        {"/login", {"Sec-Fetch-Mode: cors"}, false},
        {"/login", {"Sec-Fetch-Mode: same-origin"}, false},
        {"/offline?back=%2Fdashboard", {}, true},
        {"/offline?back=%2Fdashboard", {"X-Page-Script: 1"}, false},
    };
    state::set_locale(server.state(), "en");
    const state::Flash expired{"flash-session-expired", false};
    const std::string shown = "<div class=\"flash flash-success\" role=\"status\">" + text("en", expired.id) + "</div>";
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(std::string(c.target) + (c.headers.empty() ? "" : " " + c.headers[0]));
        state::set_flash(server.state(), expired);
        auto reply = server.send("GET", std::string(c.target), c.headers);
        ASSERT_EQ(reply.status, 200u);
        EXPECT_EQ(reply.body.find(shown) != std::string::npos, c.takes_flash);
        EXPECT_EQ(state::take_flash(server.state()), c.takes_flash ? std::nullopt : std::optional(expired));
    }
}

// A sign-in this run found but could not take is said on the sign-in page, with the file it was kept as, in every
// language; without one the page says nothing of it.
TEST_F(SignInRoad, TheLoginPageSaysWhenTheSavedSignInWasLost)
{
    server.store().stored.reset();
    EXPECT_EQ(server.get("/login").body.find("data-sign-in-lost"), std::string::npos);
    const std::filesystem::path aside = "/home/player/.local/share/app.tolvo.launcher/session-nightly.broken-1767225600";
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> kept_as;
    };
    const Case cases[] = {{"kept aside", aside}, {"left in place", std::nullopt}};
    for (const Case& c : cases) {
        server.store().lost = session::LostSignIn{"the file holds no sign-in", c.kept_as};
        for (std::string_view code : test::language_codes) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(code));
            state::set_locale(server.state(), std::string(code));
            auto page = server.get("/login").body;
            auto start = page.find("data-sign-in-lost>");
            ASSERT_NE(start, std::string::npos) << page.substr(0, 1500);
            auto said = page.substr(start, page.find("</p>", start) - start);
            EXPECT_NE(said.find(text(code, "login-session-lost")), std::string::npos) << said;
            EXPECT_EQ(said.find(aside.string()) != std::string::npos, c.kept_as.has_value()) << said;
        }
    }
    state::set_locale(server.state(), "en");
    server.store().lost = session::LostSignIn{"the file holds no sign-in", aside};
    EXPECT_NE(server.get("/login").body.find("The sign-in saved on this computer could not be read. Please sign in "
                                             "again. The old file was kept as " + aside.string() + ".</p>"),
              std::string::npos);
}

TEST_F(SignInRoad, StartKeepsTheVerifierAndOpensTheChallengeInTheBrowser)
{
    state::set_locale(server.state(), "cs");
    auto started_at = server.clock().now();
    auto first = server.post("/login/steam");
    EXPECT_EQ(first.status, 303u);
    EXPECT_EQ(first.headers.get("location"), "/login/steam");

    ASSERT_EQ(server.browser().opened().size(), 1u);
    const std::string prefix = server.api().origin() + "/launcher/auth?challenge=";
    std::string address = server.browser().opened()[0];
    ASSERT_TRUE(address.starts_with(prefix)) << address;
    ASSERT_TRUE(address.ends_with("&lang=cs")) << address;
    std::string challenge = address.substr(prefix.size(), address.size() - prefix.size() - 8);
    auto kept = waiting();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->verifier.size(), 43u);
    EXPECT_EQ(challenge.size(), 43u);
    EXPECT_EQ(pkce::challenge_of(kept->verifier), challenge);
    EXPECT_EQ(kept->started, started_at);

    // The waiting page: no language block, and its two buttons post empty forms.
    auto page = server.get("/login/steam");
    ASSERT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find("<form method=\"post\" action=\"/login/steam\" role=\"none\">\n"
                             "<button type=\"submit\" class=\"btn-primary w-full\">" +
                             text("cs", "launcher-steam-reopen") + "</button>"),
              std::string::npos);
    EXPECT_NE(page.body.find("<form method=\"post\" action=\"/login/steam/cancel\" role=\"none\">\n"
                             "<button type=\"submit\" class=\"btn-secondary w-full\">" +
                             text("cs", "launcher-steam-cancel") + "</button>"),
              std::string::npos);
    EXPECT_EQ(page.body.find("action=\"/locale\""), std::string::npos);
    EXPECT_EQ(page.body.find("<input"), std::string::npos);
    EXPECT_EQ(page.body.find("http-equiv=\"refresh\""), std::string::npos);

    // Opening it again: a second attempt whose verifier replaces the first.
    server.clock().advance(5s);
    EXPECT_EQ(server.post("/login/steam").headers.get("location"), "/login/steam");
    ASSERT_EQ(server.browser().opened().size(), 2u);
    std::string second = server.browser().opened()[1];
    EXPECT_NE(second, address);
    ASSERT_TRUE(waiting());
    EXPECT_NE(waiting()->verifier, kept->verifier);
    EXPECT_EQ(second, prefix + pkce::challenge_of(waiting()->verifier) + "&lang=cs");
    EXPECT_EQ(waiting()->started, started_at + 5s);
    EXPECT_EQ(server.get("/login/steam").status, 200u);

    EXPECT_EQ(log.count(kept->verifier), 0u);
    EXPECT_EQ(log.count(waiting()->verifier), 0u);
    EXPECT_FALSE(state::take_flash(server.state()));
}

TEST_F(SignInRoad, CancelAndTheWaitingPageWithoutASignIn)
{
    // Before any start, and after a cancel: the login page, no flash.
    auto before = server.get("/login/steam");
    EXPECT_EQ(before.status, 303u);
    EXPECT_EQ(before.headers.get("location"), "/login");
    auto nothing = server.post("/login/steam/cancel");
    EXPECT_EQ(nothing.status, 303u);
    EXPECT_EQ(nothing.headers.get("location"), "/login");

    server.post("/login/steam");
    ASSERT_TRUE(waiting());
    auto cancelled = server.post("/login/steam/cancel");
    EXPECT_EQ(cancelled.status, 303u);
    EXPECT_EQ(cancelled.headers.get("location"), "/login");
    EXPECT_FALSE(waiting());
    EXPECT_EQ(server.get("/login/steam").headers.get("location"), "/login");
    EXPECT_FALSE(state::take_flash(server.state()));

    // A flash waiting for the next page is not taken by the redirect.
    state::set_flash(server.state(), {"launcher-steam-expired", false});
    EXPECT_EQ(server.get("/login/steam").status, 303u);
    EXPECT_NE(server.get("/login").body.find(text("en", "launcher-steam-expired")), std::string::npos);

    // Only POST starts or cancels.
    EXPECT_EQ(server.get("/login/steam/cancel").status, 405u);
}

// Without a browser the player is offered the sign-in address to open elsewhere, and the link that comes back from
// there finishes the sign-in like one from a browser the launcher opened.
TEST_F(SignInRoad, BrowserFailureOffersTheAddressToOpenByHand)
{
    state::set_locale(server.state(), "en");
    server.post("/login/steam");
    auto earlier = waiting();
    ASSERT_TRUE(earlier);
    EXPECT_FALSE(earlier->copy_address) << "a browser that opened needs no address to copy";
    EXPECT_EQ(server.get("/login/steam").body.find("data-copy"), std::string::npos);

    server.browser().fail_with(ports::BrowserNotStarted{"no handler for http"});
    auto failed = server.post("/login/steam");
    EXPECT_EQ(failed.status, 303u);
    EXPECT_EQ(failed.headers.get("location"), "/login/steam");
    EXPECT_EQ(log.count("warning steam.sign_in: failed to open browser for Steam sign-in "
                        "error=the system browser did not start: no handler for http"),
              1u);
    ASSERT_TRUE(waiting());
    ASSERT_TRUE(waiting()->copy_address);
    std::string address = *waiting()->copy_address;
    EXPECT_EQ(address, routes::steam::sign_in_address(server.api().origin(), pkce::challenge_of(waiting()->verifier), "en"));
    EXPECT_NE(waiting()->verifier, earlier->verifier);

    // The flash is shown once, as an error, above the waiting page's content, which shows the address with a
    // button that copies it.
    auto page = server.get("/login/steam").body;
    auto flash = page.find("<div class=\"flash flash-error\" role=\"status\">" + text("en", "launcher-browser-failed") +
                           "</div>");
    ASSERT_NE(flash, std::string::npos) << page;
    EXPECT_LT(flash, page.find("<h1 class=\"page-title\">"));
    EXPECT_NE(page.find(text("en", "launcher-steam-open-by-hand")), std::string::npos);
    EXPECT_EQ(page.find(text("en", "launcher-steam-waiting")), std::string::npos) << "no browser was opened";
    const std::string shown = html_test::escaped(address);
    EXPECT_NE(page.find("<code class=\"font-mono text-xs wrap-anywhere\">" + shown + "</code><button type=\"button\" "
                        "class=\"app-btn app-btn-primary shrink-0 btn-sm\" data-copy=\"" + shown + "\" data-copied=\"" +
                        text("en", "matches-copied") + "\" data-failed=\"" + text("en", "matches-copy-failed") + "\">" +
                        text("en", "launcher-steam-copy") + "</button>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<script type=\"module\" src=\"/assets/js/copy.js\"></script>"), std::string::npos);
    auto again = server.get("/login/steam").body;
    EXPECT_EQ(again.find("flash flash-error"), std::string::npos) << "the flash is shown once";
    EXPECT_NE(again.find("data-copy=\"" + shown + "\""), std::string::npos) << "the address stays on offer";

    // The player opens the copied address in a browser of their own; its link finishes the sign-in.
    std::string link = link_from_site(address);
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(follow(link), "/dashboard");
    EXPECT_TRUE(server.state().session->cached_token());
    EXPECT_FALSE(waiting());
}

// Where the desktop would not hand the service's link back, the waiting page says so instead of promising the
// way back, and takes the link pasted: a sign-in link (with blanks around it, as a copy may bring) finishes the
// sign-in as the desktop's hand-over would; any other text or link is said so and the sign-in still waits.
TEST_F(SignInRoad, APastedLinkFinishesTheSignInWhereTheDesktopLosesIt)
{
    state::set_locale(server.state(), "en");
    server.post("/login/steam");
    auto page = server.get("/login/steam").body;
    EXPECT_EQ(page.find("/login/steam/link"), std::string::npos) << "links come back: nothing to paste";
    EXPECT_NE(page.find(text("en", "launcher-steam-waiting")), std::string::npos);

    server.browser().lose_links("xdg-open splits the data folders at their blanks");
    page = server.get("/login/steam").body;
    EXPECT_NE(page.find("<form method=\"post\" action=\"/login/steam/link\" class=\"flex flex-col gap-3\" "
                        "data-pasted-link role=\"none\">\n<p class=\"text-fg-muted\">" + text("en", "launcher-steam-link-lost") +
                        "</p>\n<label class=\"field\">" + text("en", "launcher-steam-link-label") +
                        "<input class=\"input\" type=\"text\" name=\"link\""),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find(text("en", "launcher-steam-waiting")), std::string::npos) << "no promise of a way back";
    test::expect_finished_texts(page);

    const std::string link = link_from_site(server.browser().opened().back());
    ASSERT_FALSE(link.empty());
    struct Refused {
        const char* name;
        std::string pasted;
    };
    const Refused refused[] = {
        {"web address", "https://example.invalid/auth?code=1"},
        {"invitation", "tolvo://team/join/Ab3-_xY9Ab3-_xY9"},
        {"sign-in without a code", "tolvo://auth"},
        {"words", "signed in"},
        {"nothing", ""},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        auto answer = server.post("/login/steam/link", "link=" + base::form_urlencode(c.pasted));
        EXPECT_EQ(answer.status, 303u);
        EXPECT_EQ(answer.headers.get("location"), "/login/steam");
        EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"launcher-steam-link-unread", true}));
        EXPECT_TRUE(waiting()) << "the sign-in still waits";
    }
    EXPECT_EQ(redeems(), 0u);

    auto finished = server.post("/login/steam/link", "link=" + base::form_urlencode("  " + link + "\n"));
    EXPECT_EQ(finished.status, 303u);
    EXPECT_EQ(finished.headers.get("location"), "/dashboard");
    EXPECT_EQ(redeems(), 1u);
    EXPECT_TRUE(server.state().session->cached_token());
    EXPECT_FALSE(waiting());
}

// No browser and a desktop that loses links, as on a bare session whose home has a blank in its path: the page
// neither says the browser was opened nor promises the way back; it offers the address to open and takes the link
// pasted, in every language.
TEST_F(SignInRoad, NoBrowserAndLostLinksOfferTheAddressAndThePaste)
{
    server.browser().lose_links("xdg-open splits the data folders at their blanks");
    server.browser().fail_with(ports::BrowserNotStarted{"no handler for http"});
    for (std::string_view language : test::language_codes) {
        const std::string code(language);
        SCOPED_TRACE(code);
        state::set_locale(server.state(), code);
        ASSERT_EQ(server.post("/login/steam").headers.get("location"), "/login/steam");
        auto page = server.get("/login/steam").body;
        ASSERT_TRUE(waiting() && waiting()->copy_address);
        EXPECT_NE(page.find("data-copy=\"" + html_test::escaped(*waiting()->copy_address) + "\""), std::string::npos)
            << page;
        EXPECT_NE(page.find("<p class=\"text-fg-muted\">" + text(code, "launcher-steam-open-by-hand-paste") + "</p>"),
                  std::string::npos)
            << page;
        for (const char* untrue : {"launcher-steam-open-by-hand", "launcher-steam-link-lost", "launcher-steam-waiting"})
            EXPECT_EQ(page.find(text(code, untrue)), std::string::npos) << untrue;
        EXPECT_NE(page.find("<form method=\"post\" action=\"/login/steam/link\" class=\"flex flex-col gap-3\" "
                            "data-pasted-link role=\"none\">\n<label"),
                  std::string::npos)
            << page;
        test::expect_finished_texts(page);
    }
}

TEST_F(SignInRoad, RoundTripThroughTheWebSiteFinishesTheSignIn)
{
    struct Case {
        const char* name;
        std::optional<std::string> remembered;
        std::string next;
        std::chrono::seconds wait;
    };
    const Case cases[] = {
        {"Dashboard", std::nullopt, "/dashboard", 0s},
        {"RememberedPage", "/team/join/Ab3-_xY9Ab3-_xY9", "/team/join/Ab3-_xY9Ab3-_xY9", 600s},
        {"UnsafeRememberedPage", "//elsewhere.example/x", "/dashboard", 30s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.state().session->sign_out();
        server.state().pending->lock()->after_sign_in = c.remembered;
        state::set_locale(server.state(), "sv");

        ASSERT_EQ(server.post("/login/steam").headers.get("location"), "/login/steam");
        std::string link = link_from_site(server.browser().opened().back());
        ASSERT_FALSE(link.empty());
        ASSERT_TRUE(verifier());
        std::string kept = *verifier();
        server.clock().advance(c.wait);
        std::size_t before = redeems();
        EXPECT_EQ(follow(link), c.next);
        EXPECT_EQ(redeems(), before + 1);

        // The session the stand-in issued is held and saved; the waiting sign-in is gone.
        auto token = server.state().session->cached_token();
        ASSERT_TRUE(token);
        EXPECT_EQ(server.store().stored, token);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(log.count(kept), 0u);
        EXPECT_EQ(log.count(*token), 0u);
        EXPECT_EQ(server.get("/login").headers.get("location"), "/dashboard");
        EXPECT_EQ(server.get("/login/steam").headers.get("location"), "/login");

        // The same link again finds nothing waiting and asks the service nothing; the player, signed in, goes to
        // the dashboard and is not told to sign in again.
        EXPECT_EQ(follow(link), "/dashboard");
        EXPECT_EQ(redeems(), before + 1);
        EXPECT_EQ(state::take_flash(server.state()), std::nullopt);
    }
}

TEST_F(SignInRoad, OnlyTheNewestAttemptCanBeFinished)
{
    server.post("/login/steam");
    std::string older = link_from_site(server.browser().opened().back());
    server.post("/login/steam");
    std::string newer = link_from_site(server.browser().opened().back());

    // The older code is redeemed with the newer verifier, which the service refuses.
    EXPECT_EQ(follow(older), "/login");
    EXPECT_FALSE(server.state().session->cached_token());
    auto refused = state::take_flash(server.state());
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->id.starts_with("error-")) << refused->id;

    // And that took the waiting sign-in, so the newer link has nothing to finish either.
    EXPECT_EQ(follow(newer), "/login");
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"launcher-steam-expired", false}));
}

TEST_F(SignInRoad, AnAttemptExpiresAfterTenMinutes)
{
    server.post("/login/steam");
    std::string link = link_from_site(server.browser().opened().back());
    server.clock().advance(600s + 1ns);
    std::size_t before = redeems();
    EXPECT_EQ(follow(link), "/login");
    EXPECT_EQ(redeems(), before);
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"launcher-steam-expired", false}));
    EXPECT_FALSE(waiting());
}

// A service that takes the redeem up only after the launcher stopped waiting for it: the launcher says the service
// gave no answer in its time (it runs, it is not "not running"), and its request, given up at its time limit, has
// the service spend nothing: the code is still good for the sign-in that was waiting.
TEST_F(SignInRoad, ARedeemGivenUpAtItsTimeLimitIsSaidSoAndSpendsNoCode)
{
    server.post("/login/steam");
    std::string link = link_from_site(server.browser().opened().back());
    ASSERT_TRUE(verifier());
    const std::string kept = *verifier();
    devapi::FailureRule slow{.kind = devapi::FailureKind::slow,
                             .method = "POST",
                             .path = "v1/auth/launcher/redeem",
                             .delay = 12s,
                             .times = 1};
    ASSERT_TRUE(server.api().inject_failure(slow).has_value());

    const std::string offline = "/offline?back=%2Flogin&cause=no-answer";
    EXPECT_EQ(follow(link), offline);
    EXPECT_FALSE(server.state().session->cached_token());
    auto page = server.get(offline);
    ASSERT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find(text("en", "launcher-offline-no-answer-title")), std::string::npos);
    EXPECT_EQ(page.body.find(text("en", "launcher-offline-local-title")), std::string::npos);

    // The service comes to the redeem after its wait and finds nobody waiting for the answer.
    std::optional<unsigned> answered;
    for (int look = 0; look < 100 && !answered; ++look) {
        std::this_thread::sleep_for(100ms);
        for (const auto& request : server.api().request_log())
            if (request.target == "/v1/auth/launcher/redeem")
                answered = request.status;
    }
    EXPECT_EQ(answered, 499u) << "the service did the redeem for a request given up";
    auto parsed = deeplink::parse(link);
    ASSERT_TRUE(parsed);
    auto session = contract::client::redeem_launcher_code(*server.state().api, {},
                                                          std::get<deeplink::SteamSignIn>(*parsed).code, kept);
    EXPECT_TRUE(session.has_value()) << "the code was spent by the request given up: " << session.error().to_string();
}

TEST_F(SignInRoad, OfflinePageWhenTheWebApiIsDown)
{
    state::set_locale(server.state(), "en");
    server.post("/login/steam");
    std::string link = link_from_site(server.browser().opened().back());
    server.api().stop();

    std::string next = follow(link);
    EXPECT_EQ(next, "/offline?back=%2Flogin");
    EXPECT_FALSE(server.state().session->cached_token());
    auto offline = server.get(next);
    ASSERT_EQ(offline.status, 200u);
    EXPECT_NE(offline.body.find("<div class=\"card flex flex-col items-center gap-4 text-center\" data-service-failed>\n"
                                "<h1 class=\"page-title\">" + text("en", "launcher-offline-local-title") + "</h1>\n"
                                "<p class=\"text-fg-muted\">" + text("en", "launcher-offline-local") + "</p>\n"
                                "<a href=\"/login\" class=\"btn-primary mt-2\">" + text("en", "launcher-retry") + "</a>"),
              std::string::npos);
    // The pages that need no web API stay usable.
    for (const char* target : {"/login", "/licences", "/update-required?min=2.0"})
        EXPECT_EQ(server.get(target).status, 200u) << target;
}

TEST_F(SignInRoad, OfflineRetryLinkIsALocalPathOnly)
{
    struct Case {
        const char* name;
        std::string query;
        std::string href;
    };
    const Case cases[] = {
        {"NoQuery", "", "/dashboard"},
        {"EncodedPath", "?back=%2Fdashboard%2Fsets%3Fmap%3Dde_dust2%26page%3D2", "/dashboard/sets?map=de_dust2&#38;page=2"},
        {"EmptyBack", "?back=", "/dashboard"},
        {"TwoSlashes", "?back=%2F%2Fevil.example%2Fx", "/dashboard"},
        {"SlashesInside", "?back=%2Fa%2F%2Fb", "/dashboard"},
        {"Backslash", "?back=%2F%5Cevil.example", "/dashboard"},
        {"OtherSite", "?back=https%3A%2F%2Fevil.example%2F", "/dashboard"},
        {"ControlCharacter", "?back=%2F%09%2Fevil.example", "/dashboard"},
        {"Markup", "?back=%2Fx%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E", "/x&#34;&#62;&#60;script&#62;alert(1)&#60;/script&#62;"},
        {"UnknownKeyIgnored", "?back=%2Fdashboard%2Fgame&from=x", "/dashboard/game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = server.get("/offline" + c.query);
        ASSERT_EQ(reply.status, 200u);
        EXPECT_NE(reply.body.find("<a href=\"" + c.href + "\" class=\"btn-primary mt-2\">"), std::string::npos);
        EXPECT_EQ(reply.body.find("<script>"), std::string::npos);
        EXPECT_EQ(reply.body.find("evil.example"), std::string::npos);
    }
    auto twice = server.get("/offline?back=%2Fa&back=%2Fb");
    EXPECT_EQ(twice.status, 400u);
    EXPECT_TRUE(twice.body.starts_with("Failed to deserialize query string: ")) << twice.body;
}

TEST_F(SignInRoad, UpdateRequiredPage)
{
    state::set_locale(server.state(), "en");
    auto plain = text("en", "launcher-update-required-plain");
    for (const char* target : {"/update-required", "/update-required?min="}) {
        SCOPED_TRACE(target);
        auto page = server.get(target).body;
        EXPECT_NE(page.find("<p class=\"text-fg-muted\">" + plain + "</p>"), std::string::npos);
    }
    auto page = server.get("/update-required?min=2.0%3Cb+onclick%3D%22x%22%3E").body;
    auto registry = i18n::texts::current_texts(*server.state().texts);
    auto sentence = i18n::localizer::text_with_args(*i18n::texts::localizer_for(*registry, "en"),
                                                    "launcher-update-required", {{"min", "2.0<b onclick=\"x\">"}});
    EXPECT_NE(page.find("<p class=\"text-fg-muted\">" + html_test::escaped(sentence) + "</p>"), std::string::npos);
    EXPECT_NE(page.find("2.0&#60;b onclick=&#34;x&#34;&#62;"), std::string::npos);
    EXPECT_EQ(page.find("<b onclick"), std::string::npos);
    EXPECT_NE(page.find("<form method=\"post\" action=\"/update\" class=\"mt-2 w-full\" role=\"none\">\n"
                        "<button type=\"submit\" class=\"btn-primary w-full\">" + text("en", "launcher-update-now") +
                        "</button>\n</form>"),
              std::string::npos);
    EXPECT_NE(page.find("<a href=\"" + server.api().origin() +
                        "/download\" class=\"btn-secondary w-full\" target=\"_blank\" rel=\"noopener noreferrer\">"),
              std::string::npos);
    EXPECT_EQ(server.get("/update-required?min=1&min=2").status, 400u);
}

TEST_F(SignInRoad, LicencesPageNeedsNoSessionAndNoWebApi)
{
    state::set_locale(server.state(), "uk");
    server.api().stop();
    auto reply = server.get("/licences");
    ASSERT_EQ(reply.status, 200u);
    EXPECT_NE(reply.body.find("<div class=\"card flex flex-col gap-4\">"), std::string::npos);
    EXPECT_NE(reply.body.find("<p class=\"text-fg-muted\">" + text("uk", "launcher-licences-intro") + "</p>"),
              std::string::npos);
    EXPECT_NE(reply.body.find("<a href=\"/login\" class=\"btn-primary mt-2 self-start\">" + text("uk", "login-title") +
                              "</a>"),
              std::string::npos);
    EXPECT_EQ(reply.body.find("href=\"/dashboard\""), std::string::npos);

    // Every library the build links and every file it ships from others, each with its own licence text: a
    // sentence that only that text holds shows it is the component's own, not a common one.
    struct Notice {
        const char* key;
        const char* name;
        const char* sentence;
    };
    const Notice notices[] = {
        {"boost", "Boost", "Boost Software License - Version 1.0"},
        {"curl", "libcurl", "Daniel Stenberg"},
        {"openssl", "OpenSSL", "Apache License"},
        {"icu", "ICU", "Unicode"},
        {"spdlog", "spdlog", "Gabi Melman"},
        {"fmt", "fmt", "Victor Zverovich"},
        {"cmark-gfm", "cmark-gfm (GitHub Flavored Markdown)", "John MacFarlane"},
        {"gtk", "GTK", "GENERAL PUBLIC LICENSE"},
        {"webkitgtk", "WebKitGTK", "Apple Inc."},
        {"libsecret", "libsecret", "GENERAL PUBLIC LICENSE"},
        {"zstd", "zstd", "Facebook"},
        {"lz4", "LZ4", "Yann Collet"},
        {"snappy", "Snappy", "Google"},
        {"zlib", "zlib", "Jean-loup Gailly"},
        {"bzip2", "bzip2", "Julian R Seward"},
        {"libsodium", "libsodium", "Frank Denis"},
        {"libarchive", "libarchive", "Tim Kientzle"},
        {"re2", "RE2", "The RE2 Authors"},
        {"onetbb", "oneTBB", "Intel Corporation"},
        {"libpng", "libpng", "PNG Reference Library Authors"},
        {"libjpeg-turbo", "libjpeg-turbo (JPEG codec)", "Independent JPEG Group"},
        {"imgui", "Dear ImGui", "Omar Cornut"},
        {"glfw", "GLFW", "Camilla"},
        {"vulkan-loader", "Vulkan loader", "Khronos"},
        {"font-inter", "Inter", "SIL OPEN FONT LICENSE"},
        {"font-jetbrains-mono", "JetBrains Mono", "SIL OPEN FONT LICENSE"},
        {"font-space-grotesk", "Space Grotesk", "SIL OPEN FONT LICENSE"},
        {"tailwindcss", "Tailwind CSS", "Tailwind Labs"},
    };
    for (const auto& notice : notices) {
        SCOPED_TRACE(notice.key);
        auto start = reply.body.find(std::string("data-notice=\"") + notice.key + "\"");
        ASSERT_NE(start, std::string::npos);
        auto end = reply.body.find("</section>", start);
        auto section = reply.body.substr(start, end - start);
        EXPECT_NE(section.find(std::string("<h2 class=\"font-bold text-fg\">") + notice.name + "</h2>"), std::string::npos)
            << section.substr(0, 300);
        EXPECT_NE(section.find("<pre class=\"licence-text\" lang=\"en\" tabindex=\"0\""), std::string::npos);
        EXPECT_NE(section.find(notice.sentence), std::string::npos);
        EXPECT_GT(section.size(), 700u) << "a licence text, not a line about one";
    }
}

TEST_F(SignInRoad, LicencesLeadASignedInPlayerBackToTheDashboard)
{
    state::set_locale(server.state(), "pl");
    server.state().session->set_token("marrowfin-dev-token");
    auto reply = server.get("/licences");
    ASSERT_EQ(reply.status, 200u);
    EXPECT_NE(reply.body.find("<a href=\"/dashboard\" class=\"btn-primary mt-2 self-start\">" +
                              text("pl", "launcher-licences-back") + "</a>"),
              std::string::npos);
    EXPECT_EQ(reply.body.find("href=\"/login\""), std::string::npos);
    EXPECT_NE(reply.body.find(text("pl", "launcher-licences-english")), std::string::npos);
    // Signed in, the player is not asked to sign in, and the way back is there before the long notices too.
    for (const char* id : {"account-hero-eyebrow", "account-hero-title", "account-hero-lead"})
        EXPECT_EQ(reply.body.find(text("pl", id)), std::string::npos) << id;
    EXPECT_LT(reply.body.find("href=\"/dashboard\""), reply.body.find("data-notice="));
}

TEST_F(SignInRoad, UpdatePageFollowsTheSelfUpdate)
{
    state::set_locale(server.state(), "en");
    const std::string refresh = "<meta name=\"robots\" content=\"noindex\">\n<meta name=\"marrowfin-follow\" content=\"1000\">"
                                "<script type=\"module\" src=\"/assets/js/follow.js\"></script>";
    auto meter = [&](unsigned percent) {
        return "<progress class=\"course-meter\" max=\"100\" value=\"" + std::to_string(percent) + "\" aria-label=\"" +
               text("en", "launcher-update-downloading") + "\">" + std::to_string(percent) + "%</progress>";
    };
    auto words = [&](std::string size) {
        auto registry = i18n::texts::current_texts(*server.state().texts);
        return "<p class=\"text-sm text-fg-muted\">" +
               html_test::escaped(i18n::localizer::text_with_args(*i18n::texts::localizer_for(*registry, "en"),
                                                            "launcher-update-downloaded", {{"size", size}})) +
               "</p>";
    };
    struct Case {
        const char* name;
        ports::UpdateProgress progress;
        std::string title;
        std::optional<std::string> shows;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"NothingYetOfAKnownTotal", ports::UpdateDownloading{0, 5000}, "launcher-update-downloading", meter(0), {"<p class=\"text-sm"}},
        {"Halfway", ports::UpdateDownloading{2500, 5000}, "launcher-update-downloading", meter(50), {}},
        {"RoundedDown", ports::UpdateDownloading{2999, 3000}, "launcher-update-downloading", meter(99), {}},
        {"MoreThanAnnounced", ports::UpdateDownloading{7000, 5000}, "launcher-update-downloading", meter(100), {}},
        {"NoTotal", ports::UpdateDownloading{5 * 1024 * 1024 + 1, std::nullopt}, "launcher-update-downloading", words("6 MB"), {"<progress"}},
        {"TotalOfZero", ports::UpdateDownloading{0, 0}, "launcher-update-downloading", words("0 MB"), {"<progress"}},
        {"Installing", ports::UpdateInstalling{}, "launcher-update-installing", std::nullopt, {"<progress", "<p class=\"text-sm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.updates().set(c.progress);
        auto reply = server.get("/update?next=%2Fdashboard%2Fgame");
        ASSERT_EQ(reply.status, 200u);
        EXPECT_NE(reply.body.find(refresh), std::string::npos);
        EXPECT_NE(reply.body.find("<title>" + text("en", c.title) + " · Marrowfin</title>"), std::string::npos);
        EXPECT_NE(reply.body.find("<h1 class=\"page-title\">" + text("en", c.title) + "</h1>"), std::string::npos);
        if (c.shows) {
            EXPECT_NE(reply.body.find(*c.shows), std::string::npos) << reply.body;
        }
        for (const auto& part : c.absent)
            EXPECT_EQ(reply.body.find(part), std::string::npos) << part;
        // The one form is the download's cancel: an installation under way cannot be stopped.
        bool downloading = std::holds_alternative<ports::UpdateDownloading>(c.progress);
        EXPECT_EQ(reply.body.find("<form") != std::string::npos, downloading);
    }

    // Nothing under way: back to a safe `next`, else the dashboard; a pending flash stays for that page.
    server.updates().set(ports::UpdateIdle{});
    state::set_flash(server.state(), {"flash-welcome", false});
    EXPECT_EQ(server.get("/update?next=%2Fdashboard%2Fgame").headers.get("location"), "/dashboard/game");
    EXPECT_EQ(server.get("/update?next=%2F%2Fevil.example").headers.get("location"), "/dashboard");
    EXPECT_EQ(server.get("/update").headers.get("location"), "/dashboard");
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"flash-welcome", false}));

    // A failure is reported once: the flash, the failure cleared, then idle.
    server.updates().set(ports::UpdateFailed{});
    auto failed = server.get("/update?next=%2Fdashboard%2Fsets");
    EXPECT_EQ(failed.status, 303u);
    EXPECT_EQ(failed.headers.get("location"), "/dashboard/sets");
    EXPECT_EQ(server.updates().resets(), 1);
    EXPECT_EQ(server.get("/update").headers.get("location"), "/dashboard");
    auto shown = state::take_flash(server.state());
    EXPECT_EQ(shown, (state::Flash{"launcher-update-failed", false}));
}

// The update page of a signed-in player does not ask them to sign in; while the download runs, the page offers to
// cancel it, which leads back to the page the player came from.
TEST_F(SignInRoad, TheUpdatePageOffersACancelAndNoSignInToASignedInPlayer)
{
    state::set_locale(server.state(), "en");
    server.updates().set(ports::UpdateDownloading{2500, 5000});
    const std::string cancel = "<form method=\"post\" action=\"/update/cancel\" role=\"none\"><input type=\"hidden\" name=\"next\" "
                               "value=\"/dashboard/game\"><button type=\"submit\" class=\"btn-secondary\">" +
                               text("en", "launcher-update-cancel") + "</button></form>";
    auto guest = server.get("/update?next=%2Fdashboard%2Fgame");
    EXPECT_NE(guest.body.find(text("en", "account-hero-lead")), std::string::npos) << "a guest's is the sign-in frame";
    EXPECT_NE(guest.body.find(cancel), std::string::npos) << guest.body;

    server.state().session->set_token("marrowfin-dev-token");
    auto page = server.get("/update?next=%2Fdashboard%2Fgame");
    ASSERT_EQ(page.status, 200u);
    EXPECT_EQ(page.body.find(text("en", "account-hero-title")), std::string::npos);
    EXPECT_EQ(page.body.find(text("en", "account-hero-lead")), std::string::npos);
    EXPECT_NE(page.body.find(cancel), std::string::npos) << page.body;

    auto cancelled = server.post("/update/cancel", "next=%2Fdashboard%2Fgame");
    EXPECT_EQ(cancelled.status, 303u);
    EXPECT_EQ(cancelled.headers.get("location"), "/dashboard/game");
    EXPECT_EQ(server.updates().cancels(), 1);
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"launcher-update-cancelled", false}));

    // Once the setup program is being started, the page offers nothing, and a cancel that comes late leads back to it.
    server.updates().set(ports::UpdateInstalling{});
    EXPECT_EQ(server.get("/update?next=%2Fdashboard%2Fgame").body.find("/update/cancel"), std::string::npos);
    auto late = server.post("/update/cancel", "next=%2Fdashboard%2Fgame");
    EXPECT_EQ(late.status, 303u);
    EXPECT_EQ(late.headers.get("location"), "/update?next=%2Fdashboard%2Fgame");
    EXPECT_EQ(server.updates().cancels(), 1);
    EXPECT_EQ(state::take_flash(server.state()), std::nullopt);
    EXPECT_EQ(server.post("/update/cancel", "next=%2Fa&next=%2Fb").status, 422u);
}

TEST_F(SignInRoad, StartingTheUpdate)
{
    // The update-required page's button posts no field.
    auto started = server.post("/update");
    EXPECT_EQ(started.status, 303u);
    EXPECT_EQ(started.headers.get("location"), "/update?next=%2Fdashboard");
    EXPECT_EQ(server.updates().installs(), 1);

    // While it runs a second post starts nothing.
    auto again = server.post("/update", "next=%2Fdashboard%2Fsets%3Fq%3Da+b");
    EXPECT_EQ(again.headers.get("location"), "/update?next=%2Fdashboard%2Fsets%3Fq%3Da+b");
    server.updates().set(ports::UpdateInstalling{});
    EXPECT_EQ(server.post("/update").headers.get("location"), "/update?next=%2Fdashboard");
    EXPECT_EQ(server.updates().installs(), 1);

    // After a failure it may start again; a refusal is logged and reported on the page the player came from.
    server.updates().set(ports::UpdateFailed{});
    server.updates().fail_install(ports::NoUpdateKnown{});
    auto refused = server.post("/update", "next=%2Fdashboard%2Fgame");
    EXPECT_EQ(refused.status, 303u);
    EXPECT_EQ(refused.headers.get("location"), "/dashboard/game");
    EXPECT_EQ(server.updates().installs(), 2);
    EXPECT_EQ(log.count("warning update.install: launcher update installation failed "
                        "error=no update is available"),
              1u);
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"launcher-update-failed", false}));
    EXPECT_EQ(server.post("/update", "next=https%3A%2F%2Fevil.example").headers.get("location"), "/dashboard");

    // The setup program of an earlier start still runs (the launcher was started again meanwhile): the player is
    // told that the update is under way rather than to try again.
    server.updates().fail_install(ports::SetupStillRunning{});
    EXPECT_EQ(server.post("/update", "next=%2Fdashboard%2Fgame").headers.get("location"), "/dashboard/game");
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"launcher-update-running", true}));

    // Updates that are off are not a failed install: the player is told why nothing happens.
    server.updates().fail_install(ports::UpdatesOff{});
    EXPECT_EQ(server.post("/update", "next=%2Fdashboard%2Fgame").headers.get("location"), "/dashboard/game");
    auto off = state::take_flash(server.state());
    EXPECT_EQ(off, (state::Flash{"launcher-update-off", false}));

    // The standard refusals of a form that does not read.
    EXPECT_EQ(server.send("POST", "/update").status, 415u);
    EXPECT_EQ(server.post("/update", "next=%2Fa&next=%2Fb").status, 422u);
}

// The redirects of the error layer, from a page that asks the web API for the player, lead to these pages.
TEST(StatusPagesFromTheErrorLayer, UpdateRequiredAndOffline)
{
    test::PageServer server;
    state::set_locale(server.state(), "fr");
    auto get = [&](const std::string& target) {
        test::Connection connection(server.port());
        return connection.send(test::request("GET", target, server.page_headers()));
    };
    auto registry = i18n::texts::current_texts(*server.state().texts);
    auto localizer = i18n::texts::localizer_for(*registry, "fr");

    server.set_me(test::MeAnswer::UpdateRequired); // 426 naming "2.0 beta"
    auto refused = get("/dashboard/sample");
    ASSERT_EQ(refused.status, 303u);
    auto update = get(std::string(*refused.headers.get("location")));
    ASSERT_EQ(update.status, 200u);
    auto sentence = i18n::localizer::text_with_args(*localizer, "launcher-update-required", {{"min", "2.0 beta"}});
    EXPECT_NE(update.body.find("<p class=\"text-fg-muted\">" + html_test::escaped(sentence) + "</p>"), std::string::npos);

    server.set_me(test::MeAnswer::Ok);
    server.api().stop();
    auto unreachable = get("/dashboard/sample?tab=a");
    ASSERT_EQ(unreachable.status, 303u);
    auto offline = get(std::string(*unreachable.headers.get("location")));
    ASSERT_EQ(offline.status, 200u);
    EXPECT_NE(offline.body.find("<a href=\"/dashboard/sample?tab=a\" class=\"btn-primary mt-2\">" +
                                html_test::escaped(i18n::localizer::text(*localizer, "launcher-retry")) + "</a>"),
              std::string::npos);
}

} // namespace
