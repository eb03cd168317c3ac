// The launcher's front door, language switch, sign-out and set-up start over HTTP, against the web API stand-in.
#include "core/sign_in/locale.h"
#include "core/state/language_memory.h"
#include "core/session/session_file.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/page/offered_language.h"

#include "platform/tests/temp_folder.h"

#include "html/tests/captured_log.h"

#include "contract/client/account.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string dev_token = "marrowfin-dev-token";

// Counts matching lines, not matches: a line that holds the part twice counts once. The search is
// a plain case-sensitive substring, so "locale.switch" takes in lines of every severity, while a
// part that starts with "warning" narrows it to one.
std::size_t count_lines(const html::testing::CapturedLog& log, std::string_view part)
{
    auto lines = log.lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Sets the stand-in player's account language, as another device would.
void set_account_language(test::PageServer& server, const std::string& code)
{
    // Talks to the API with a context of its own instead of posting to the launcher's /locale, so
    // the launcher's own language stays as it was until a later request to "/" picks up the
    // account's.
    contract::client::RequestContext context;
    context.bearer_token = dev_token;
    contract::client::update_me(*server.state().api, context, code).value();
}

// An empty store, new on each call so that no two servers share a session. Passed as the server's
// first option it makes a guest; a null pointer there gives the default session, which is signed
// in.
std::shared_ptr<test::MemorySessionStore> signed_out_store()
{
    return std::make_shared<test::MemorySessionStore>();
}

// A server control that counts how often the local work was stopped.
class CountingControl : public ports::NoServerControl {
public:
    // Counts instead of setting a flag, because the sign-out tests expect exactly one stop and a
    // second would otherwise go unseen.
    void shutdown() override { ++stops; }
    // Atomic, so that the count can be raised on another thread than the one where the test reads
    // it.
    std::atomic<int> stops{0};
};

TEST(RootRoute, SignedOutGoesToSignInWithoutAskingTheService)
{
    test::PageServer server({signed_out_store()});
    test::PageClient client(server);
    // Set to a language before the request so that the last check can tell "left alone" from
    // "replaced by the account's".
    state::set_locale(server.state(), "de");
    auto reply = client.get("/");
    EXPECT_EQ(reply.status, 303u);
    EXPECT_EQ(reply.headers.get("location"), "/login");
    // No profile request at all: the redirect is decided from the local session alone.
    EXPECT_TRUE(client.requests("GET", "/v1/me").empty());
    EXPECT_EQ(state::locale(server.state()), "de");
}

TEST(RootRoute, SignedInFollowsTheAccountLanguage)
{
    test::PageServer server;
    test::PageClient client(server);
    // Must differ from the account's "en". Otherwise neither the change of language nor the old
    // language in the request's accept-language header could be seen.
    state::set_locale(server.state(), "pl");
    // The tab inside the id is expected to reach the service unchanged, whereas the byte 0x80 used
    // in the loop below makes the whole header disappear.
    auto reply = client.get("/", {"x-request-id: req-7\tA"});
    EXPECT_EQ(reply.status, 303u);
    EXPECT_EQ(reply.headers.get("location"), "/dashboard");
    EXPECT_EQ(state::locale(server.state()), "en"); // the stand-in player's language
    auto me = client.requests("GET", "/v1/me");
    // ASSERT rather than EXPECT, because me[0] is read next and would be out of bounds on an empty
    // list.
    ASSERT_EQ(me.size(), 1u);
    EXPECT_EQ(me[0].bearer, devapi::BearerCheck::accepted);
    EXPECT_EQ(test::PageServer::header(me[0], "x-request-id"), "req-7\tA");
    EXPECT_EQ(test::PageServer::header(me[0], "accept-language"), "pl"); // the language shown until then

    // A preview language of the account is taken too, and the next page is drawn in it.
    for (std::string code : {"sv", "de"}) {
        SCOPED_TRACE(code);
        set_account_language(server, code);
        EXPECT_EQ(client.get("/", {"x-request-id: req-\x80"}).headers.get("location"), "/dashboard");
        EXPECT_EQ(state::locale(server.state()), code);
        // The request list grows with each visit to "/", so the newest entry is the one that
        // belongs to this pass.
        EXPECT_FALSE(test::PageServer::header(client.requests("GET", "/v1/me").back(), "x-request-id"))
            << "a request id that is not visible ASCII is not passed on";
        auto page = client.get("/dashboard/sample");
        EXPECT_NE(page.body.find("<html lang=\"" + code + "\">"), std::string::npos);
    }
}

TEST(RootRoute, AnExpiredSessionEndsOnTheSignInPage)
{
    test::PageServer server;
    test::PageClient client(server);
    state::set_locale(server.state(), "de");
    // The token is still held locally at this point; only the service's answer is a refusal. The
    // sign-out checked below therefore comes from that answer, not from an empty store.
    server.set_me(test::MeAnswer::Unauthorized);
    auto reply = client.get("/");
    EXPECT_EQ(reply.status, 303u);
    EXPECT_EQ(reply.headers.get("location"), "/login");
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"flash-session-expired", false}));
    // A refusal brings no account language with it, so the one shown before stays for the sign-in
    // page.
    EXPECT_EQ(state::locale(server.state()), "de");
    EXPECT_FALSE(server.state().session->token());

    // A second server is needed because the first has lost its session by now, and a guest would
    // go to /login before the service is asked.
    test::PageServer unavailable;
    test::PageClient other(unavailable);
    unavailable.set_me(test::MeAnswer::Unreachable);
    // A service out of reach opens the pages on this computer, as every other fault but these two does.
    EXPECT_EQ(other.get("/").headers.get("location"), "/dashboard");
    unavailable.set_me(test::MeAnswer::UpdateRequired);
    // The minimum version travels as a query value, where a space is written as a plus.
    EXPECT_EQ(other.get("/").headers.get("location"), "/update-required?min=2.0+beta");
}

TEST(OfferedLanguage, ListedAndNotDisabledByExactCode)
{
    // The indexes below depend on the order of this list. A row added ahead of them would hide or
    // disable other languages than the two meant here.
    auto rows = test::public_languages();
    rows[1].status = i18n::LocaleStatus::hidden;   // en
    rows[2].status = i18n::LocaleStatus::disabled; // de
    auto texts = i18n::texts::new_texts(i18n::resources());
    i18n::texts::apply_locales(*texts, i18n::texts::with_base_language(rows));
    // Pairs of the code asked for and the code given back. Hidden "en" is still given when asked
    // for by name, disabled "de" and unknown "xx" fall back to "pl", and "FR" and "fr-FR" do too,
    // as neither case nor region is adjusted.
    for (auto [asked, offered] : std::vector<std::pair<std::string, std::string>>{
             {"fr", "fr"}, {"en", "en"}, {"de", "pl"}, {"xx", "pl"}, {"FR", "pl"}, {"fr-FR", "pl"}, {"pl", "pl"}}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(web::page::offered_language(*texts, asked), offered);
    }
    // Switching from the menu takes public languages only.
    auto registry = i18n::texts::current_texts(*texts);
    EXPECT_TRUE(routes::locale::can_switch_to(*registry, "fr"));
    EXPECT_TRUE(routes::locale::can_switch_to(*registry, "pl"));
    // This is where the two checks part: the hidden "en" was offered above to a request by exact
    // code, but the menu may not switch to it.
    EXPECT_FALSE(routes::locale::can_switch_to(*registry, "en"));
    EXPECT_FALSE(routes::locale::can_switch_to(*registry, "de"));
    // "pl" even without a row of its own.
    auto bare = i18n::texts::build_registry(i18n::resources(), {});
    EXPECT_TRUE(routes::locale::can_switch_to(*bare, "pl"));
}

// Gives each test a fresh signed-in server whose pages start in "en", so a changed language, a
// saved one and an untouched one can be told apart.
class LanguageSwitch : public testing::Test {
protected:
    void SetUp() override { state::set_locale(server.state(), "en"); }
    // The account-language saves the service has received, in a list; an empty one means the
    // switch stayed local or was turned down.
    std::vector<devapi::LoggedRequest> patches() const { return client.requests("PATCH", "/v1/me"); }

    // Must stay declared before the client, which is built from it: members are constructed in
    // this order and destroyed in reverse.
    test::PageServer server;
    test::PageClient client{server};
};

TEST_F(LanguageSwitch, SignedInSwitchesAndSavesTheAccountLanguage)
{
    // The target arrives percent-encoded: %2Fdashboard%2Fsample%3Fa%3D1 decodes to
    // /dashboard/sample?a=1, so the query part has to survive into the redirect.
    auto reply = client.post("/locale", "locale=de&next=%2Fdashboard%2Fsample%3Fa%3D1", {"x-request-id: req-9"});
    EXPECT_EQ(reply.status, 303u);
    EXPECT_EQ(reply.headers.get("location"), "/dashboard/sample?a=1");
    EXPECT_EQ(state::locale(server.state()), "de");
    auto sent = patches();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"locale":"de"})");
    EXPECT_EQ(test::PageServer::header(sent[0], "content-type"), "application/json");
    // The save already carries the new language although the pages began in "en".
    EXPECT_EQ(test::PageServer::header(sent[0], "accept-language"), "de");
    EXPECT_EQ(test::PageServer::header(sent[0], "x-request-id"), "req-9");
    EXPECT_FALSE(state::take_flash(server.state())) << "no message for a switch";

    // The base language is always offered; `back` is the other name of `next`.
    reply = client.post("/locale", "locale=pl&back=%2Fdashboard");
    EXPECT_EQ(reply.headers.get("location"), "/dashboard");
    EXPECT_EQ(state::locale(server.state()), "pl");
}

// The service keeps a signed-in player's language; a signed-out player's choice is kept by the launcher itself,
// so that the next start shows the pages in it rather than in the system's language.
TEST_F(LanguageSwitch, AChoiceWhileSignedOutOutlivesARestart)
{
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp.path() / "language";
    // Does two things: it takes over a language already kept in the file, if there is one, and
    // remembers the path for later choices. With no file yet, only the second has an effect.
    state::keep_language_in(server.state(), file);
    EXPECT_EQ(state::locale(server.state()), "en") << "nothing kept yet: the language stays";
    // Needed before the post: a signed-in choice would be sent to the account as a PATCH, and the
    // test is about the local file.
    server.state().session->sign_out();
    EXPECT_EQ(client.post("/locale", "locale=fr&next=%2Flogin").status, 303u);
    EXPECT_EQ(state::locale(server.state()), "fr");
    EXPECT_TRUE(patches().empty());

    // The next start begins in the system's language and reads the kept one.
    state::set_locale(server.state(), "de");
    state::keep_language_in(server.state(), file);
    EXPECT_EQ(state::locale(server.state()), "fr");
    // A kept word that is no language the pages speak is ignored.
    std::ofstream(file) << "../../etc";
    // The temporary stream above closes at the end of its statement, so the word is on disk before
    // it is read. "de" differs from the "fr" kept earlier, so a leftover of that would show.
    state::set_locale(server.state(), "de");
    state::keep_language_in(server.state(), file);
    EXPECT_EQ(state::locale(server.state()), "de");
}

// On a first start from an empty home the data folder is not there yet when the player picks a language on the
// sign-in page.
TEST_F(LanguageSwitch, AChoiceOnAFirstStartIsKeptBeforeTheDataFolderExists)
{
    platform::testing::TempFolder temp;
    // Two folder levels are missing here, so creating just the last one would not be enough to
    // write the file.
    const std::filesystem::path file = temp.path() / "state" / "tolvo" / "language-pl.txt";
    state::keep_language_in(server.state(), file);
    server.state().session->sign_out();
    html::testing::CapturedLog log;
    EXPECT_EQ(client.post("/locale", "locale=fr&next=%2Flogin").status, 303u);
    // The 303 alone proves little, since the answer is the same when the choice cannot be kept.
    // The silent log and the re-read below are the real evidence.
    EXPECT_EQ(count_lines(log, "locale.switch"), 0u);
    state::set_locale(server.state(), "de");
    state::keep_language_in(server.state(), file);
    EXPECT_EQ(state::locale(server.state()), "fr");
}

// A choice that cannot be kept (a folder stands where the kept file goes) still changes the pages, and says that
// the next start will not find it.
TEST_F(LanguageSwitch, AChoiceThatCannotBeKeptIsSaidSo)
{
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp.path() / "language";
    // The folder has a child, so a plain remove or a rename over it cannot clear the way for the
    // file either.
    std::filesystem::create_directories(file / "in the way");
    state::keep_language_in(server.state(), file);
    server.state().session->sign_out();
    EXPECT_EQ(client.post("/locale", "locale=fr&next=%2Flogin").status, 303u);
    EXPECT_EQ(state::locale(server.state()), "fr");
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"flash-error-language-not-kept", false}));

    // With the obstacle gone, the same server keeps the next choice without being given the path
    // again, and no message is left behind.
    std::filesystem::remove_all(file);
    EXPECT_EQ(client.post("/locale", "locale=de&next=%2Flogin").status, 303u);
    EXPECT_EQ(state::take_flash(server.state()), std::nullopt);
}

TEST_F(LanguageSwitch, LanguagesTheMenuDoesNotOfferChangeNothing)
{
    // "sv" is turned down here although the front door takes it as an account language. "DE" and
    // "de-DE" show that the menu compares exact codes too.
    for (std::string code : {"sv", "nb", "xx", "", "DE", "de-DE"}) {
        SCOPED_TRACE(code);
        auto reply = client.post("/locale", "locale=" + code + "&next=%2Fdashboard%2Fsets");
        EXPECT_EQ(reply.status, 303u);
        EXPECT_EQ(reply.headers.get("location"), "/dashboard/sets");
        EXPECT_EQ(state::locale(server.state()), "en");
    }
    // No language at all is the empty one: back to the page, nothing changed.
    auto reply = client.post("/locale", "next=%2Fdashboard%2Fsets");
    EXPECT_EQ(reply.status, 303u);
    EXPECT_EQ(reply.headers.get("location"), "/dashboard/sets");
    EXPECT_EQ(state::locale(server.state()), "en");
    // Checked once after all seven posts, so a save sent by any one of them would fail it.
    EXPECT_TRUE(patches().empty());
}

TEST_F(LanguageSwitch, ReturnsOnlyToSafePaths)
{
    // Decoded, these are //evil.example/x, which a browser reads as another host, a path with a
    // backslash, one with a tab, an empty value, no field, a full URL, and a word without a
    // leading slash. Each ends at "/".
    for (std::string next : {"next=%2F%2Fevil.example%2Fx", "next=%2Fa%5Cb", "next=%2Fa%09%2Fb", "next=", "",
                             "next=https%3A%2F%2Fevil.example", "back=dashboard"}) {
        SCOPED_TRACE(next);
        // The empty entry adds no "&", so that body is just "locale=de" and covers the field being
        // absent.
        auto reply = client.post("/locale", "locale=de" + (next.empty() ? "" : "&" + next));
        EXPECT_EQ(reply.status, 303u);
        EXPECT_EQ(reply.headers.get("location"), "/");
    }
}

TEST_F(LanguageSwitch, UnreadableFormsChangeNothing)
{
    struct Case {
        std::string name;
        std::string method_body;
        // Chooses how the body is sent: true as a form, false as text/plain.
        bool form_type;
        unsigned status;
    };
    // "next" and "back" name one field, so giving both is refused with 422 just like "locale"
    // given twice. The last body would be a valid form, but its content type alone earns a 415.
    for (const Case& c : std::vector<Case>{{"locale twice", "locale=de&locale=fr", true, 422u},
                                           {"next and back", "locale=de&next=%2Fa&back=%2Fb", true, 422u},
                                           {"not a form", "locale=de", false, 415u}}) {
        SCOPED_TRACE(c.name);
        auto reply = c.form_type ? client.post("/locale", c.method_body)
                                 : client.send("POST", "/locale", c.method_body, {"Content-Type: text/plain"});
        EXPECT_EQ(reply.status, c.status);
    }
    EXPECT_EQ(state::locale(server.state()), "en");
    EXPECT_TRUE(patches().empty());
}

TEST_F(LanguageSwitch, AFailedSaveIsLoggedAndTheSwitchStands)
{
    html::testing::CapturedLog log;
    // The rule is limited to PATCH on the profile, so other calls to the service are still
    // answered normally.
    devapi::FailureRule broken;
    broken.kind = devapi::FailureKind::bad_gateway;
    broken.method = "PATCH";
    broken.path = "v1/me";
    server.api().inject_failure(broken).value();
    auto reply = client.post("/locale", "locale=de&next=%2Fdashboard%2Fsample");
    EXPECT_EQ(reply.headers.get("location"), "/dashboard/sample");
    EXPECT_EQ(state::locale(server.state()), "de");
    EXPECT_EQ(count_lines(log, "warning locale.switch: saving the account language failed; switching anyway error=API "
                               "returned "),
              1u);

    // A refused session is no news here: nothing logged, the session left to the next page that meets it.
    server.api().clear_failures();
    // Copies method and path and changes only the kind of failure. The earlier rule is cleared
    // first so that it cannot answer in place of this one.
    devapi::FailureRule refused = broken;
    refused.kind = devapi::FailureKind::unauthorized;
    server.api().inject_failure(refused).value();
    reply = client.post("/locale", "locale=fr&next=%2Fdashboard%2Fsample");
    EXPECT_EQ(reply.headers.get("location"), "/dashboard/sample");
    EXPECT_EQ(state::locale(server.state()), "fr");
    // The log has been captured since the start of the test, so this is still the one warning from
    // the first half; the refusal added none.
    EXPECT_EQ(count_lines(log, "locale.switch"), 1u);
    // Unlike at the front door, where an unauthorized answer ends the session, the token is still
    // held here.
    EXPECT_EQ(server.state().session->cached_token(), dev_token);
}

TEST(LanguageSwitchSignedOut, SwitchesOnlyHere)
{
    test::PageServer guest({signed_out_store()});
    test::PageClient guest_client(guest);
    state::set_locale(guest.state(), "en");
    // The switch does not ask for a session: the guest gets the new language and is sent to the
    // page named in the form.
    EXPECT_EQ(guest_client.post("/locale", "locale=it&next=%2Fdashboard").headers.get("location"), "/dashboard");
    EXPECT_EQ(state::locale(guest.state()), "it");
    EXPECT_TRUE(guest_client.requests("PATCH", "/v1/").empty());
}

TEST(LanguageSwitchPage, ChangesTheTextsOfThePage)
{
    // With the set-up put off beforehand /dashboard is drawn with status 200; otherwise the gate
    // would redirect to /setup and there would be no texts to check.
    ports::ServerSetup put_off;
    put_off.later = true;
    test::PageServer pages({nullptr, std::make_shared<ports::MemorySetup>(put_off)});
    test::PageClient browser(pages);
    std::string previous;
    for (std::string code : {"de", "fr", "pl"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(browser.post("/locale", "locale=" + code + "&next=%2Fdashboard").headers.get("location"), "/dashboard");
        auto page = browser.get("/dashboard");
        ASSERT_EQ(page.status, 200u);
        EXPECT_NE(page.body.find("<html lang=\"" + code + "\">"), std::string::npos);
        test::expect_finished_texts(page.body);
        for (std::string_view id : {"dashboard-title", "dashboard-overview-heading", "coach-title", "coach-lead",
                                    "dashboard-sets-title", "news-title", "news-crosshair-lead", "nav-sets",
                                    "app-sign-out", "set-play", "locale-switch-label"}) {
            EXPECT_NE(page.body.find(browser.text(code, id)), std::string::npos) << id;
            // Nothing of the language before is left where it differs.
            if (!previous.empty() && browser.text(previous, id) != browser.text(code, id)) {
                // The surrounding ">" and "<" limit the search to an element's whole text, so an
                // old word that is part of a longer new text is no false hit. Texts equal in both
                // languages are skipped by the condition above.
                EXPECT_EQ(page.body.find(">" + browser.text(previous, id) + "<"), std::string::npos) << id;
            }
        }
        previous = code;
    }
}

TEST(SignOut, ClearsTheSessionAndEverythingOfThePlayer)
{
    platform::testing::TempFolder temp;
    // One description of the store serves the file written here, the server's store and the
    // simulated restart, so all of them look at the same file.
    session_file::StoreData data{"dev", temp.path() / "tolvo"};
    ASSERT_TRUE(session_file::write(data, dev_token));
    auto control = std::make_shared<CountingControl>();
    test::PageServer server({std::make_shared<session_file::FileSessionStore>(data), nullptr, control});
    test::PageClient client(server);
    // The waiting launch and the unread badge are filled with values that differ from the empty
    // state, or their clearing could not be seen below.
    state::set_launch_ask(server.state(), state::AskSet{"set-1"});
    *server.state().ticket_badge->lock() = {4, true, 0};
    ASSERT_EQ(server.state().session->token(), dev_token);

    auto reply = client.post("/logout", "", {"x-request-id: req-out"});
    EXPECT_EQ(reply.status, 303u);
    EXPECT_EQ(reply.headers.get("location"), "/login");
    auto ended = client.requests("POST", "/v1/auth/logout");
    ASSERT_EQ(ended.size(), 1u);
    // The service still received a valid bearer, so the logout call has to be made before the
    // local token is cleared.
    EXPECT_EQ(ended[0].bearer, devapi::BearerCheck::accepted);
    EXPECT_EQ(test::PageServer::header(ended[0], "x-request-id"), "req-out");

    EXPECT_FALSE(std::filesystem::exists(temp.path() / "tolvo" / session_file::file_name(data)));
    EXPECT_FALSE(server.state().session->token());
    EXPECT_EQ(control->stops, 1);
    EXPECT_FALSE(state::take_launch_ask(server.state()));
    auto badge = *server.state().ticket_badge->lock();
    EXPECT_EQ(badge.unread, 0u);
    EXPECT_FALSE(badge.known);
    EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"flash-signed-out", false}));
    EXPECT_EQ(state::flash_kind({"flash-signed-out", false}), "success");

    // The front door now asks nobody, and a restart finds no session either, even when the editor wrote the same
    // token back.
    std::size_t asked = client.requests("GET", "/v1/me").size();
    EXPECT_EQ(client.get("/").headers.get("location"), "/login");
    // Compared with the count taken just before, so that earlier profile requests do not matter.
    EXPECT_EQ(client.requests("GET", "/v1/me").size(), asked);
    // A new session over a new store stands for a restart. It remembers no refused token, so only
    // the missing file can leave it empty; this check must therefore come before the file is
    // written again.
    EXPECT_FALSE(session::Session(std::make_shared<session_file::FileSessionStore>(data)).token());
    ASSERT_TRUE(session_file::write(data, dev_token));
    EXPECT_FALSE(server.state().session->token()) << "a token refused at sign-out is not taken back";
}

TEST(SignOut, CompletesWhateverTheServiceSays)
{
    struct Case {
        std::string name;
        std::optional<devapi::FailureKind> failure;
        bool signed_in;
        bool reachable;
        // How many log lines about a failed API logout the row expects.
        std::size_t warnings;
    };
    // A bad gateway and a stopped service each leave one warning. A refused token leaves none, and
    // a guest causes no call that could fail. Everything checked on the launcher's side is the
    // same in all four rows.
    for (const Case& c : std::vector<Case>{{"unavailable", devapi::FailureKind::bad_gateway, true, true, 1},
                                           {"unreachable", std::nullopt, true, false, 1},
                                           {"refused", devapi::FailureKind::unauthorized, true, true, 0},
                                           {"signed out", std::nullopt, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        auto control = std::make_shared<CountingControl>();
        test::PageServer server({c.signed_in ? nullptr : signed_out_store(), nullptr, control});
        test::PageClient client(server);
        if (c.failure) {
            devapi::FailureRule rule;
            rule.kind = *c.failure;
            rule.path = "v1/auth/logout";
            server.api().inject_failure(rule).value();
        }
        state::set_launch_ask(server.state(), state::AskArena{"arena-1"});
        ASSERT_EQ(server.state().session->token().has_value(), c.signed_in);
        // Stopped only now, after the server has started and the session has been checked, so that
        // sign-out is the first thing to meet the missing service.
        if (!c.reachable)
            server.api().stop();
        html::testing::CapturedLog log;
        auto reply = client.post("/logout", "");
        EXPECT_EQ(reply.headers.get("location"), "/login");
        // An injected failure still counts as a received request. Zero is expected when the
        // service is stopped, and for a guest, who has no session to end there.
        EXPECT_EQ(client.requests("POST", "/v1/auth/logout").size(), c.signed_in && c.reachable ? 1u : 0u);
        EXPECT_EQ(count_lines(log, "warning auth.logout: API logout failed; clearing the session anyway error="),
                  c.warnings);
        EXPECT_FALSE(server.state().session->token());
        // The local work is stopped for a guest as well.
        EXPECT_EQ(control->stops, 1);
        EXPECT_FALSE(state::take_launch_ask(server.state()));
        EXPECT_EQ(state::take_flash(server.state()), (state::Flash{"flash-signed-out", false}));
    }
}

// A set-up whose file cannot be written.
class UnwritableSetup : public ports::MemorySetup {
public:
    // Only putting off fails; the rest is inherited, so the set-up still reads as not put off and
    // the gate stays closed.
    base::Result<void, ports::SetupSaveError> put_off() override
    {
        return base::unexpected(ports::SetupFileNotWritten{});
    }
};

TEST(SetupStart, FromTheFrontDoorThroughTheGate)
{
    test::PageServer server;
    test::PageClient client(server);
    // The front door does not look at the set-up itself. It sends the player to /dashboard, whose
    // gate leads to /setup, which in turn leads to the first step, /setup/cs2.
    EXPECT_EQ(client.get("/").headers.get("location"), "/dashboard");
    EXPECT_EQ(client.get("/dashboard").headers.get("location"), "/setup");
    EXPECT_EQ(client.get("/dashboard/coach").headers.get("location"), "/setup");
    EXPECT_EQ(client.get("/setup").headers.get("location"), "/setup/cs2");

    // The set-up pages, the assets and the overlay are never sent to the set-up.
    EXPECT_EQ(client.get("/assets/app.css").status, 200u);
    // Only the redirect target is compared, so the test does not depend on what these paths answer
    // otherwise.
    EXPECT_NE(client.get("/setup/sample").headers.get("location"), "/setup");
    EXPECT_NE(client.get("/overlay/anything").headers.get("location"), "/setup");

    auto later = client.post("/setup/later", "");
    EXPECT_EQ(later.status, 303u);
    EXPECT_EQ(later.headers.get("location"), "/dashboard");
    EXPECT_EQ(client.get("/dashboard").status, 200u);
    EXPECT_EQ(client.get("/dashboard/coach").status, 200u);
    EXPECT_EQ(client.get("/setup").headers.get("location"), "/setup/cs2") << "the next step, put off or not";
    EXPECT_TRUE(server.state().setup->current().later);
    // Putting off opens the pages without filling in the set-up: the flag is set while the folder
    // stays empty.
    EXPECT_FALSE(server.state().setup->current().cs2_root);
}

TEST(SetupStart, ASetUpThatCannotBeStoredStaysOnTheSetUp)
{
    test::PageServer server({nullptr, std::make_shared<UnwritableSetup>()});
    test::PageClient client(server);
    // Fixed because the expected message is looked up in the "en" texts at the end.
    state::set_locale(server.state(), "en");
    html::testing::CapturedLog log;
    auto later = client.post("/setup/later", "");
    EXPECT_EQ(later.headers.get("location"), "/setup");
    EXPECT_EQ(count_lines(log, "warning setup: the setup file could not be written code=write_denied"), 1u);
    // The failed save must not count as put off in memory either, or the gate would let this
    // request through.
    EXPECT_EQ(client.get("/dashboard").headers.get("location"), "/setup");
    // The message waits through the redirect just above and appears on the next page that is
    // drawn. This path is not sent back to /setup by the gate, so it can show it.
    auto next = client.get("/setup/sample");
    EXPECT_NE(next.body.find("<div class=\"flash flash-error\" role=\"status\">" +
                             client.text("en", "server-error-write-denied") + "</div>"),
              std::string::npos);
}

} // namespace
