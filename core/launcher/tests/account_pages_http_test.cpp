// The account pages over HTTP against the web API stand-in: the profile with its e-mail change, the connected
// accounts with the FACEIT and Valve links, and the creator programme with its browser round trip, in every
// language and on their refusals and failures.
#include "core/deeplink/deep_link.h"
#include "core/launcher/deep_link_handle.h"
#include "core/launcher/tests/creator_consent.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/sign_in_server.h"
#include "core/tests/languages.h"
#include "core/tests/text_count.h"

#include "contract/client/account.h"

#include "base/percent_encoding.h"
#include "html/tests/captured_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::count;

std::string joined(const html::testing::CapturedLog& log)
{
    std::string text;
    for (const auto& line : log.lines())
        text += line;
    return text;
}

// Holds the server, its client and the recorded browser, with helpers for one-time failures and
// for the waiting flash. Tests that need another language change it themselves and set English
// again before comparing English texts.
class AccountPages : public testing::Test {
protected:
    // The body runs after all members are built, so the server is there to take its language.
    AccountPages() { state::set_locale(server.state(), "en"); }

    // A refusal of the stand-in on one call, once.
    void refuse(std::string method, std::string path, std::uint16_t status, std::string code)
    {
        devapi::FailureRule rule;
        rule.kind = devapi::FailureKind::refused;
        // The method is part of the rule because pages read the same path they write: a refused
        // PATCH of v1/me must not also break the GET that renders the page again.
        rule.method = std::move(method);
        rule.path = std::move(path);
        rule.refused_status = status;
        rule.code = std::move(code);
        // The rule is spent after one request, so the call after it meets the working service
        // again.
        rule.times = 1;
        server.api().inject_failure(rule).value();
    }
    // For failures whose kind settles the answer, such as a rate limit or a lost sign-in; refuse
    // is for those where a test chooses status and error code.
    void fail(std::string method, std::string path, devapi::FailureKind kind)
    {
        devapi::FailureRule rule;
        rule.kind = kind;
        rule.method = std::move(method);
        rule.path = std::move(path);
        rule.times = 1;
        server.api().inject_failure(rule).value();
    }
    // The flash the next page shows.
    std::optional<std::string> flash()
    {
        // Taking the flash removes it. A test therefore checks either this or the text on the next
        // page, and a page opened in between will have used it up.
        auto taken = state::take_flash(server.state());
        return taken ? std::optional<std::string>(taken->id) : std::nullopt;
    }

    // Declared before the server, whose initialiser takes it. The test keeps its own share to read
    // the opened addresses and to make the browser fail.
    std::shared_ptr<test::RecordingBrowser> browser = std::make_shared<test::RecordingBrowser>();
    test::PageServer server{{nullptr, test::put_off_setup(), nullptr, nullptr, nullptr, browser}};
    test::PageClient client{server};
};

TEST_F(AccountPages, EveryPageInEveryLanguage)
{
    // An approved application and a FACEIT link make every card show its texts.
    ASSERT_EQ(client.post("/dashboard/creator/apply", "code=NOVA10&message=hi").status, 303u);
    test::Connection control(server.api().port());
    ASSERT_EQ(control.send(test::request("POST", "/_control/creator/approve", {"Host: 127.0.0.1"})).status, 200u);
    ASSERT_EQ(client.post("/dashboard/connections/faceit", "").status, 303u);
    // Application and link are made once, ahead of the loop: they live in the service, so
    // switching the language leaves them in place.
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        for (const char* path : {"/dashboard/profile", "/dashboard/connections", "/dashboard/creator"}) {
            SCOPED_TRACE(path);
            auto reply = client.get(path);
            ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
            EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
            test::expect_finished_texts(reply.body);
        }
        auto creator = client.get("/dashboard/creator").body;
        EXPECT_NE(creator.find(client.text(code, "creator-referred-discount")), std::string::npos);
        EXPECT_EQ(count(creator, "class=\"chart-bar\""), 5u);
        // The overview shows the referral discount in the page language.
        auto overview = client.get("/dashboard");
        test::expect_finished_texts(overview.body);
        EXPECT_NE(overview.body.find(client.text(code, "creator-referred-discount")), std::string::npos);
    }
    state::set_locale(server.state(), "en");
    // The sign in the expected text is the typographic minus, not the hyphen of the keyboard; a
    // page that writes a hyphen fails here.
    EXPECT_NE(client.get("/dashboard").body.find("−10% on the first 3 payments"), std::string::npos);
    auto profile = client.get("/dashboard/profile").body;
    EXPECT_NE(profile.find("<title>Profile · Marrowfin</title>"), std::string::npos);
    EXPECT_NE(profile.find("<dd class=\"font-semibold\">nova@example.com</dd>"), std::string::npos);
    // The account has no password: the form asks for the address alone.
    EXPECT_EQ(profile.find("name=\"current_password\""), std::string::npos);
}

TEST_F(AccountPages, EmailChangeRefusedKeepsTheAddressThenAccepted)
{
    // In a form body a plus stands for a blank, so the page has to give back "not an address" in
    // the input for the player to correct.
    auto refused = client.post("/dashboard/profile/email", "email=not+an+address");
    EXPECT_EQ(refused.status, 422u);
    EXPECT_NE(refused.body.find("value=\"not an address\""), std::string::npos);
    EXPECT_NE(refused.body.find("<span class=\"field-error\">" + client.text("en", "error-email-invalid") + "</span>"),
              std::string::npos);
    EXPECT_EQ(refused.body.find("role=\"alert\""), std::string::npos) << "a field's refusal needs no page message";

    // An address no mail could carry is refused at its field before it reaches the service, and kept for mending.
    const auto sent = client.requests("POST", "/v1/me/email").size();
    // The first address has 300 + 12 = 312 characters, more than the 254 the input allows. The
    // second is short enough and is refused for its characters.
    for (const std::string& address : {std::string(300, 'n') + "@example.com", std::string("<script>x</script>@x.com")}) {
        SCOPED_TRACE(address);
        auto loose = client.post("/dashboard/profile/email", "email=" + base::form_urlencode(address));
        EXPECT_EQ(loose.status, 422u);
        EXPECT_NE(loose.body.find("<span class=\"field-error\">" + client.text("en", "error-email-invalid") + "</span>"),
                  std::string::npos);
        // The page's own script tags carry attributes, so this search can match nothing but the
        // posted text put out unescaped.
        EXPECT_EQ(loose.body.find("<script>x"), std::string::npos) << "the kept address is escaped";
        EXPECT_NE(loose.body.find("maxlength=\"254\""), std::string::npos);
    }
    EXPECT_EQ(client.requests("POST", "/v1/me/email").size(), sent);

    // An accepted change answers with a redirect, so reloading the profile does not post the form
    // again.
    auto accepted = client.post("/dashboard/profile/email", "email=nova.new%40example.com");
    EXPECT_EQ(accepted.status, 303u);
    EXPECT_EQ(accepted.headers.get("location"), "/dashboard/profile");
    auto page = client.get("/dashboard/profile").body;
    EXPECT_NE(page.find(client.text("en", "flash-email-sent")), std::string::npos);
    EXPECT_NE(page.find("<dd class=\"font-semibold text-accent\">nova.new@example.com</dd>"), std::string::npos);

    // Too many attempts come back as the page message with the wait; other failures are the error page.
    fail("POST", "v1/me/email", devapi::FailureKind::rate_limited);
    auto limited = client.post("/dashboard/profile/email", "email=a%40b.cz");
    EXPECT_EQ(limited.status, 429u);
    EXPECT_NE(limited.body.find("<div class=\"flash flash-error\" role=\"alert\">"), std::string::npos);
    refuse("POST", "v1/me/email", 500, "internal");
    EXPECT_EQ(client.post("/dashboard/profile/email", "email=a%40b.cz").status, 500u);
}

// The currency choice: the page lists the offered currencies with the account's choice selected, a choice is sent
// to the service and kept there, "Automatic" gives the choice back to the location, and a code the page does not
// offer is refused at its field without reaching the service.
TEST_F(AccountPages, CurrencyChoiceIsSavedKeptByTheServiceAndShown)
{
    auto fresh = client.get("/dashboard/profile");
    ASSERT_EQ(fresh.status, 200u);
    EXPECT_NE(fresh.body.find("action=\"/dashboard/profile/currency\""), std::string::npos) << fresh.body;
    // The empty value stands for "Automatic". It is selected as long as the account holds no
    // choice.
    EXPECT_NE(fresh.body.find("<option value=\"\" selected>" + client.text("en", "profile-currency-auto") + "</option>"),
              std::string::npos);
    EXPECT_NE(fresh.body.find("<option value=\"PLN\">PLN (zł)</option>"), std::string::npos);
    EXPECT_NE(fresh.body.find("<option value=\"UAH\">UAH (₴)</option>"), std::string::npos);
    // The card's heading names the choice, and its hint describes it: the heading is not said again over the list.
    const auto start = fresh.body.find("aria-labelledby=\"currency-heading\">");
    ASSERT_NE(start, std::string::npos);
    // Cuts out the card from its marker to the end of its section, so the checks below cannot be
    // met by text elsewhere on the page.
    const std::string card = fresh.body.substr(start, fresh.body.find("</section>", start) - start);
    const std::string title = client.text("en", "profile-currency-title");
    EXPECT_NE(card.find("<select class=\"input\" name=\"currency\" aria-labelledby=\"currency-heading\" "
                        "aria-describedby=\"currency-hint\">"),
              std::string::npos)
        << card;
    EXPECT_NE(card.find("<p id=\"currency-hint\" class=\"text-sm text-fg-muted\">"), std::string::npos) << card;
    // Looks for the title again behind its first occurrence; finding nothing means the card says
    // it once.
    EXPECT_EQ(card.find(title, card.find(title) + title.size()), std::string::npos) << card;

    auto saved = client.post("/dashboard/profile/currency", "currency=EUR");
    ASSERT_EQ(saved.status, 303u) << saved.body;
    EXPECT_EQ(saved.headers.get("location"), "/dashboard/profile");
    auto sent = client.requests("PATCH", "/v1/me");
    ASSERT_FALSE(sent.empty());
    // The body names the currency and nothing else, so saving it leaves the account's other
    // settings alone.
    EXPECT_EQ(sent.back().body, R"({"currency":"EUR"})");
    auto page = client.get("/dashboard/profile").body;
    EXPECT_NE(page.find(client.text("en", "profile-currency-saved")), std::string::npos);
    EXPECT_NE(page.find("<option value=\"EUR\" selected>EUR (€)</option>"), std::string::npos);
    // The automatic option must lose its mark when another one gains it, since a list with two
    // selected options would show the later one.
    EXPECT_EQ(page.find("<option value=\"\" selected>"), std::string::npos);
    // The service keeps the choice: a fresh read of the account carries it.
    contract::client::RequestContext account;
    // This read goes to the service with the API client directly, so it shows what the service
    // stored and not what the launcher remembers.
    account.bearer_token = "marrowfin-dev-token";
    auto me = contract::client::get_me(*server.state().api, account);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->currency, "EUR");

    ASSERT_EQ(client.post("/dashboard/profile/currency", "currency=").status, 303u);
    // Giving the choice back is sent as an explicit null. Leaving the field out would read as no
    // change.
    EXPECT_EQ(client.requests("PATCH", "/v1/me").back().body, R"({"currency":null})");
    EXPECT_NE(client.get("/dashboard/profile").body.find("<option value=\"\" selected>"), std::string::npos);
    EXPECT_EQ(contract::client::get_me(*server.state().api, account)->currency, std::nullopt);

    const auto patches = client.requests("PATCH", "/v1/me").size();
    // An unknown code, the right letters in lower case, and "EUR" with a blank behind it once
    // decoded. The value must equal an offered one exactly: it is neither trimmed nor changed in
    // case.
    for (const char* code : {"XYZ", "eur", "EUR%20"}) {
        SCOPED_TRACE(code);
        auto refused = client.post("/dashboard/profile/currency", std::string("currency=") + code);
        EXPECT_EQ(refused.status, 422u);
        EXPECT_NE(refused.body.find("<span class=\"field-error\">" + client.text("en", "error-currency-unknown") + "</span>"),
                  std::string::npos);
        test::expect_finished_texts(refused.body);
    }
    EXPECT_EQ(client.requests("PATCH", "/v1/me").size(), patches) << "nothing the page does not offer is sent";

    // The service's own refusal shows at the field; other failures are the error page.
    refuse("PATCH", "v1/me", 422, "currency.unknown");
    // SEK passes the page's own check, so the request goes out and meets the injected refusal;
    // with a code like XYZ the rule would stay unused.
    auto refused = client.post("/dashboard/profile/currency", "currency=SEK");
    EXPECT_EQ(refused.status, 422u);
    EXPECT_NE(refused.body.find(client.text("en", "error-currency-unknown")), std::string::npos);
    refuse("PATCH", "v1/me", 500, "internal");
    EXPECT_EQ(client.post("/dashboard/profile/currency", "currency=SEK").status, 500u);
}

TEST_F(AccountPages, ValveLinkRefusedWithFieldErrorsThenAcceptedAndUnlinked)
{
    auto empty = client.get("/dashboard/connections").body;
    EXPECT_NE(empty.find("data-valve=\"unlinked\""), std::string::npos);
    EXPECT_NE(empty.find("data-faceit=\"unlinked\""), std::string::npos);

    // The service judges the codes: both refused, each message under its own input, nothing kept in the form.
    auto refused = client.post("/dashboard/connections/valve", "auth_code=abc&share_code=CSGO-1");
    EXPECT_EQ(refused.status, 422u);
    EXPECT_EQ(count(refused.body, "aria-invalid=\"true\""), 2u);
    EXPECT_NE(refused.body.find("<span class=\"field-error\">" + client.text("en", "error-valve-auth_code_format")),
              std::string::npos);
    EXPECT_NE(refused.body.find("<span class=\"field-error\">" + client.text("en", "error-valve-share_code_format")),
              std::string::npos);
    // Unlike the e-mail address, a refused code is not written back into the page.
    EXPECT_EQ(refused.body.find("value=\"abc\""), std::string::npos);

    // Steam's refusal of a well-formed code lands under the code alone.
    auto rejected = client.post("/dashboard/connections/valve",
                                "auth_code=0000-00000-0000&share_code=CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o");
    EXPECT_EQ(rejected.status, 422u);
    EXPECT_EQ(count(rejected.body, "aria-invalid=\"true\""), 1u);
    EXPECT_NE(rejected.body.find(client.text("en", "error-valve-code_rejected")), std::string::npos);

    // Starts before the codes are posted, so the loop below can show that the authentication code
    // is in none of the lines logged while linking.
    html::testing::CapturedLog log;
    // Pasted codes with blanks and a line end reach the service trimmed.
    auto linked = client.post("/dashboard/connections/valve",
                              "auth_code=+AAAA-BBBBB-CCCC%0A&share_code=%09CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o+");
    EXPECT_EQ(linked.status, 303u);
    EXPECT_EQ(linked.headers.get("location"), "/dashboard/connections");
    auto puts = client.requests("PUT", "/v1/me/valve");
    ASSERT_FALSE(puts.empty());
    EXPECT_EQ(puts.back().body,
              R"({"auth_code":"AAAA-BBBBB-CCCC","share_code":"CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o"})");
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("AAAA-BBBBB-CCCC"), std::string::npos) << line;

    auto page = client.get("/dashboard/connections").body;
    EXPECT_NE(page.find(client.text("en", "flash-valve-connected")), std::string::npos);
    EXPECT_NE(page.find("data-valve=\"active\""), std::string::npos);
    EXPECT_NE(page.find("<div class=\"conn-fact\"><strong>21</strong>"), std::string::npos);
    EXPECT_NE(page.find("action=\"/dashboard/connections/valve/disconnect\""), std::string::npos);
    // Once linked, the card offers the disconnect button in place of the form, so the code input
    // must be gone.
    EXPECT_EQ(page.find("name=\"auth_code\""), std::string::npos);

    EXPECT_EQ(client.post("/dashboard/connections/valve/disconnect", "").status, 303u);
    // The connected message was used up by the page read above, so what waits now comes from the
    // disconnect.
    EXPECT_EQ(flash(), "flash-valve-disconnected");
    EXPECT_NE(client.get("/dashboard/connections").body.find("data-valve=\"unlinked\""), std::string::npos);
}

TEST_F(AccountPages, ValveRefusalsThatAreNoFormMatterAreTheErrorPage)
{
    // The same codes are accepted in the test above, so what goes wrong with them here comes from
    // the injected failures.
    const std::string codes = "auth_code=AAAA-BBBBB-CCCC&share_code=CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o";
    fail("PUT", "v1/me/valve", devapi::FailureKind::rate_limited);
    auto limited = client.post("/dashboard/connections/valve", codes);
    // A rate limit still shows the connections page, with an alert on the card and no input
    // marked, because the codes themselves were not judged.
    EXPECT_EQ(limited.status, 429u);
    EXPECT_EQ(count(limited.body, "aria-invalid"), 0u);
    EXPECT_NE(limited.body.find("conn-alert\" role=\"alert\""), std::string::npos);
    refuse("PUT", "v1/me/valve", 503, "valve.unavailable");
    EXPECT_EQ(client.post("/dashboard/connections/valve", codes).status, 503u);
    // A conflict the page has no message for is answered as 500, not passed on as 409. A 503 keeps
    // its status under either error code.
    refuse("PUT", "v1/me/valve", 409, "valve.conflict");
    EXPECT_EQ(client.post("/dashboard/connections/valve", codes).status, 500u);
    refuse("PUT", "v1/me/valve", 503, "maintenance");
    EXPECT_EQ(client.post("/dashboard/connections/valve", codes).status, 503u);
    EXPECT_EQ(client.post("/dashboard/connections/valve", "auth_code=x").status, 422u) << "the form's rejection";
    // These answers are pages, not redirects. A flash left behind would appear on some later page
    // that has nothing to do with them.
    EXPECT_FALSE(flash());
}

TEST_F(AccountPages, FaceitConnectAndDisconnectWithTheirRefusals)
{
    EXPECT_EQ(client.post("/dashboard/connections/faceit", "").status, 303u);
    // Read from the state, so the page opened next no longer carries it.
    EXPECT_EQ(flash(), "flash-faceit-connected");
    auto page = client.get("/dashboard/connections").body;
    EXPECT_NE(page.find("data-faceit=\"active\""), std::string::npos);
    EXPECT_NE(page.find(">nova_cs</a>"), std::string::npos);
    EXPECT_NE(page.find("Level 7 · 1,642 ELO"), std::string::npos);

    // Connecting again: the stand-in refuses, the player is told.
    EXPECT_EQ(client.post("/dashboard/connections/faceit", "").status, 303u);
    EXPECT_EQ(flash(), "flash-error-faceit-already-linked");

    struct Case {
        std::uint16_t status;
        std::string code;
        std::optional<std::string> flash; // none: the error page of that status
        unsigned answer;
    };
    // For 409 and 422 the error code decides: a known one becomes a flash and a redirect, another
    // one the 500 page. 429, 502 and 503 get their flash here, the latter two with a code that
    // means nothing, and 504 ends as a 503 page.
    const Case cases[] = {
        {409, "faceit.account_taken", "flash-error-faceit-taken", 303},
        {409, "conflict", std::nullopt, 500},
        {422, "faceit.account_not_found", "flash-error-faceit-not-found", 303},
        {422, "validation.failed", std::nullopt, 500},
        {429, "rate_limited", "flash-error-rate-limited", 303},
        {502, "x", "flash-error-faceit-upstream", 303},
        {503, "x", "flash-error-faceit-unavailable", 303},
        {504, "x", std::nullopt, 503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + " " + std::to_string(c.status));
        refuse("POST", "v1/me/faceit", c.status, c.code);
        auto reply = client.post("/dashboard/connections/faceit", "");
        EXPECT_EQ(reply.status, c.answer);
        // An empty expectation checks that no flash was left. Taking it in each round also keeps
        // one case's message out of the next.
        EXPECT_EQ(flash(), c.flash);
    }

    EXPECT_EQ(client.post("/dashboard/connections/faceit/disconnect", "").status, 303u);
    EXPECT_EQ(flash(), "flash-faceit-disconnected");
    EXPECT_NE(client.get("/dashboard/connections").body.find("data-faceit=\"unlinked\""), std::string::npos);
    // Nothing to remove counts as removed; a broken service does not.
    refuse("DELETE", "v1/me/faceit", 404, "faceit.not_linked");
    EXPECT_EQ(client.post("/dashboard/connections/faceit/disconnect", "").status, 303u);
    EXPECT_EQ(flash(), "flash-faceit-disconnected");
    refuse("DELETE", "v1/me/faceit", 500, "internal");
    EXPECT_EQ(client.post("/dashboard/connections/faceit/disconnect", "").status, 500u);
    // The failed disconnect is told by its error page alone, so no flash may wait, least of all
    // the one that reports success.
    EXPECT_FALSE(flash());
}

TEST_F(AccountPages, AFailedLinkReadShowsItsCardAndASignedOutReadEndsThePage)
{
    html::testing::CapturedLog log;
    // One link cannot be read and the other can: the page still answers 200 and the failure stays
    // within its own card.
    refuse("GET", "v1/me/faceit", 500, "internal");
    auto page = client.get("/dashboard/connections");
    EXPECT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find("data-faceit=\"error\""), std::string::npos);
    EXPECT_NE(page.body.find("data-valve=\"unlinked\""), std::string::npos);
    EXPECT_EQ(count(joined(log), "reading the FACEIT link failed"), 1u);

    // A lost sign-in concerns the whole page, not one card, so this read ends in a redirect to the
    // login page.
    fail("GET", "v1/me/valve", devapi::FailureKind::unauthorized);
    auto signed_out = client.get("/dashboard/connections");
    EXPECT_EQ(signed_out.status, 303u);
    EXPECT_EQ(signed_out.headers.get("location"), "/login");
    // The same log covers both requests. Being signed out is an ordinary end of the page and is
    // not logged as a failed read.
    EXPECT_EQ(count(joined(log), "reading the Valve link failed"), 0u);
}

TEST_F(AccountPages, CreatorConnectsThroughTheBrowserAndTheDeepLink)
{
    // Unknown words are not found, and the service is not asked.
    for (const char* word : {"Twitch", "youtube"})
        EXPECT_EQ(client.post(std::string("/dashboard/creator/connect/") + word, "").status, 404u);
    EXPECT_TRUE(client.requests("POST", "/v1/me/creator/connections").empty());

    html::testing::CapturedLog log;
    EXPECT_EQ(client.post("/dashboard/creator/connect/kick", "").status, 303u);
    EXPECT_EQ(flash(), "launcher-creator-continue-in-browser");
    auto opened = browser->opened();
    // ASSERT, because the checks below index the list and an empty one would be read out of
    // bounds.
    ASSERT_EQ(opened.size(), 1u);
    // A copy of the waiting connection. The deep link clears the original, and the state is still
    // needed at the end to search the log.
    auto pending = server.state().pending->lock()->creator_connect;
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->platform, "kick");
    // The state in the browser's address must be the one kept here, since that is how the
    // returning link is matched to this connection.
    EXPECT_NE(opened[0].find("state=" + pending->state), std::string::npos);

    // The browser hands the launcher its link; the connection is completed there.
    auto link = deeplink::parse(test::consent_allow_link(opened[0]));
    ASSERT_TRUE(link);
    EXPECT_EQ(deeplink::handle(server.state(), *link), "/dashboard/creator");
    EXPECT_EQ(flash(), "flash-creator-connected");
    // The finished connection is taken out of the waiting place, so it is gone for a link that
    // arrives later.
    EXPECT_FALSE(server.state().pending->lock()->creator_connect);
    auto page = client.get("/dashboard/creator").body;
    EXPECT_NE(page.find("href=\"https://kick.com/novacs\""), std::string::npos);
    EXPECT_NE(page.find("action=\"/dashboard/creator/disconnect/kick\""), std::string::npos);
    // The state ties the browser's answer to this launcher, so it must not be written to the log
    // at any step of the round trip.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find(pending->state), std::string::npos) << line;

    EXPECT_EQ(client.post("/dashboard/creator/disconnect/kick", "").status, 303u);
    EXPECT_EQ(flash(), "flash-creator-disconnected");
    EXPECT_NE(client.get("/dashboard/creator").body.find("action=\"/dashboard/creator/connect/kick\""),
              std::string::npos);
}

TEST_F(AccountPages, CreatorConnectRefusalsAndABrowserThatDoesNotOpen)
{
    struct Case {
        std::uint16_t status;
        std::string code;
        std::optional<std::string> flash;
        unsigned answer;
    };
    // The same split as for FACEIT: an expected pair of status and code gives a flash and a
    // redirect, while 422 with a general code gives the 500 page. Both 502 and 503 are told as
    // trouble on the platform's side.
    const Case cases[] = {
        {400, "creator.state_invalid", "flash-error-creator-state", 303},
        {409, "creator.account_taken", "flash-error-creator-taken", 303},
        {422, "creator.scope_missing", "flash-error-creator-scope", 303},
        {422, "validation.failed", std::nullopt, 500},
        {429, "rate_limited", "flash-error-rate-limited", 303},
        {502, "x", "flash-error-creator-platform", 303},
        {503, "x", "flash-error-creator-platform", 303},
        {504, "x", std::nullopt, 503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + " " + std::to_string(c.status));
        // The rule names the route with its placeholder, not with the word twitch that the post
        // puts in its place.
        refuse("POST", "v1/me/creator/connections/{platform}/start", c.status, c.code);
        EXPECT_EQ(client.post("/dashboard/creator/connect/twitch", "").status, c.answer);
        EXPECT_EQ(flash(), c.flash);
    }
    // Checked once after all cases: a refused start must neither open the browser nor leave a
    // connection waiting.
    EXPECT_TRUE(browser->opened().empty());
    EXPECT_FALSE(server.state().pending->lock()->creator_connect);

    // A browser that does not start leaves the earlier connection waiting.
    EXPECT_EQ(client.post("/dashboard/creator/connect/twitch", "").status, 303u);
    auto earlier = server.state().pending->lock()->creator_connect;
    ASSERT_TRUE(earlier);
    browser->fail_with(ports::BrowserNotStarted{"no handler"});
    html::testing::CapturedLog log;
    EXPECT_EQ(client.post("/dashboard/creator/connect/kick", "").status, 303u);
    EXPECT_EQ(state::take_flash(server.state())->id, "launcher-browser-failed");
    // The attempt for kick got its own start from the service. If it were stored before the
    // browser opened, the player's consent for twitch, still open in the browser, would no longer
    // be matched.
    EXPECT_EQ(server.state().pending->lock()->creator_connect->state, earlier->state);
    EXPECT_NE(joined(log).find("failed to open browser for creator connect error=the system browser did not start"),
              std::string::npos);
}

TEST_F(AccountPages, TheCodeHintInvitesOnlyWhatTheRuleTakes)
{
    // The input takes letters A-Z and digits only, so its hint names what is left out of a channel name, and a
    // code the browser refuses says why in the page's own language.
    for (auto code : test::language_codes) {
        SCOPED_TRACE(code);
        state::set_locale(server.state(), std::string(code));
        auto page = client.get("/dashboard/creator").body;
        const auto hint = client.text(std::string(code), "creator-apply-code-hint");
        EXPECT_NE(page.find("<span class=\"field-hint\">" + hint + "</span>"), std::string::npos);
        // The underscore must stand directly before the closing quotation mark, so the hint has to
        // quote it as an example in each language.
        EXPECT_NE(hint.find("_”"), std::string::npos) << hint;
        // The pattern takes 3 to 20 letters or digits. Browsers add the title to their own message
        // when the pattern does not match, which is how the player gets the reason in the page
        // language.
        EXPECT_NE(page.find("pattern=\"[A-Za-z0-9]{3,20}\" title=\"" + client.text(std::string(code), "error-code-invalid") +
                            "\""),
                  std::string::npos);
    }
}

TEST_F(AccountPages, CreatorApplicationRefusedWithTheFormKeptThenSent)
{
    // A blank message is no message; the code goes as typed.
    auto refused = client.post("/dashboard/creator/apply", "code=n%21&message=+++");
    EXPECT_EQ(refused.status, 422u);
    EXPECT_EQ(client.requests("POST", "/v1/me/creator/application").back().body, R"({"code":"n!"})");
    EXPECT_NE(refused.body.find("name=\"code\" value=\"n!\""), std::string::npos);
    // The form keeps the three blanks as they were typed, although they were not sent.
    EXPECT_NE(refused.body.find("maxlength=\"500\">   </textarea>"), std::string::npos);
    EXPECT_NE(refused.body.find("<span class=\"field-error\">" + client.text("en", "error-code-invalid") + "</span>"),
              std::string::npos);

    EXPECT_EQ(client.post("/dashboard/creator/apply", "code=NOVA10&message=+I+stream+").status, 303u);
    // A message with words in it keeps its outer blanks. Blanks decide whether there is a message,
    // but they are not trimmed as the Valve codes are.
    EXPECT_EQ(client.requests("POST", "/v1/me/creator/application").back().body,
              R"({"code":"NOVA10","message":" I stream "})");
    EXPECT_EQ(flash(), "flash-creator-applied");
    auto page = client.get("/dashboard/creator").body;
    EXPECT_NE(page.find("<strong class=\"font-mono\">NOVA10</strong>"), std::string::npos);
    EXPECT_EQ(page.find("action=\"/dashboard/creator/apply\""), std::string::npos) << "pending: no form";

    // A second application is refused with the page message.
    auto again = client.post("/dashboard/creator/apply", "code=NOVA11&message=");
    EXPECT_EQ(again.status, 409u);
    EXPECT_EQ(again.body.find("action=\"/dashboard/creator/apply\""), std::string::npos);
}

} // namespace
