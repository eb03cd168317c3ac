// Each way the web service fails, as the pages meet it over HTTP against the web API stand-in: the start, a page on
// this computer, a page that needs nothing of the service and a service page each say how it failed, in the words
// the offline and error pages give it, in every language; the pages that need nothing of the service open, and a
// service page that fails keeps the dashboard's menus. A session the service revoked sends the player to sign in
// with the word why.
#include "core/tests/languages.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "html/tests/escaped.h"
#include "i18n/localizer.h"
#include "i18n/texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A record of a later version of the service's: the members this launcher reads renamed, moved and retyped.
constexpr std::string_view other_version =
    R"({"version":2,"data":{"user":{"uuid":"u-1","name":"Nova"}},"items":"see data","total":"three"})";

struct Fault {
    std::string name;
    std::function<void(test::PageServer&)> start;
    // The sentence every page gives the fault.
    std::string words;
    // Where a service page (the player's sets) leads: the offline page with this address, or, when empty, the error
    // page drawn where it failed.
    std::string offline;
};

devapi::FailureRule every_call(devapi::FailureKind kind)
{
    devapi::FailureRule rule;
    rule.kind = kind;
    return rule;
}

std::vector<Fault> faults()
{
    return {
        {"refused", [](test::PageServer& server) { server.set_me(test::MeAnswer::Unreachable); },
         "launcher-offline-local", "/offline?back=%2Fdashboard%2Fsets"},
        {"connection broken before an answer", [](test::PageServer& server) { server.set_raw_answers(""); },
         "launcher-offline-no-answer", "/offline?back=%2Fdashboard%2Fsets&cause=no-answer"},
        {"an answer of another version",
         [](test::PageServer& server) {
             auto rule = every_call(devapi::FailureKind::malformed_body);
             rule.body = std::string(other_version);
             server.api().inject_failure(rule).value();
         },
         "status-unreadable", ""},
        {"a network's sign-in page in place of the answer",
         [](test::PageServer& server) {
             server.api().inject_failure(every_call(devapi::FailureKind::html_answer)).value();
         },
         "status-unreadable", ""},
        {"a redirect to another host",
         [](test::PageServer& server) {
             auto rule = every_call(devapi::FailureKind::redirect);
             rule.location = "http://portal.example/login?next=marrowfin";
             server.api().inject_failure(rule).value();
         },
         "status-redirected", ""},
        {"a redirect to a file",
         [](test::PageServer& server) {
             auto rule = every_call(devapi::FailureKind::redirect);
             rule.location = "file:///etc/passwd";
             server.api().inject_failure(rule).value();
         },
         "status-redirected", ""},
        {"a redirect to its own address",
         [](test::PageServer& server) {
             server.api().inject_failure(every_call(devapi::FailureKind::redirect)).value();
         },
         "status-redirected", ""},
    };
}

class ServiceFaultsOverHttp : public testing::Test {
protected:
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(ServiceFaultsOverHttp, EveryPageSaysHowTheServiceFailedInEveryLanguage)
{
    for (const Fault& fault : faults()) {
        SCOPED_TRACE(fault.name);
        server.set_me(test::MeAnswer::Ok);
        fault.start(server);

        // A start opens the dashboard, whatever the fault: one start lands where another does.
        EXPECT_EQ(client.get("/").headers.get("location"), "/dashboard");
        for (std::string_view code : test::language_codes) {
            SCOPED_TRACE(std::string(code));
            state::set_locale(server.state(), std::string(code));
            // The page's texts come escaped as the pages write them.
            const std::string words = client.text(code, fault.words);
            // A service that gives no answer has its note of old, which says so.
            const std::string note_words = client.text(
                code, fault.words == "launcher-offline-no-answer" ? "dashboard-account-unavailable" : fault.words);
            ASSERT_FALSE(words.empty());

            // The pages on this computer, and those that need nothing of the service, open with a note that says
            // how it failed.
            for (std::string_view path : {"/dashboard", "/dashboard/matches", "/dashboard/matchmaking",
                                          "/dashboard/bootcamp", "/dashboard/coach", "/dashboard/sessions",
                                          "/dashboard/leaderboards"}) {
                SCOPED_TRACE(std::string(path));
                auto page = client.get(std::string(path));
                ASSERT_EQ(page.status, 200u) << page.headers.get("location").value_or("") << page.body.substr(0, 300);
                auto note = page.body.find("data-account-unavailable>");
                ASSERT_NE(note, std::string::npos);
                EXPECT_EQ(page.body.compare(note + 25, note_words.size(), note_words), 0)
                    << page.body.substr(note, 300);
                EXPECT_NE(page.body.find("href=\"/dashboard/matches\""), std::string::npos) << "no menus";
                test::expect_finished_texts(page.body);
            }

            // A service page leads to the offline page with its cause, or keeps the dashboard's menus around the
            // error card, which offers to try the page again and the matches.
            auto sets = client.get("/dashboard/sets");
            if (!fault.offline.empty()) {
                EXPECT_EQ(sets.status, 303u);
                EXPECT_EQ(sets.headers.get("location"), fault.offline);
                auto offline = client.get(fault.offline);
                EXPECT_NE(offline.body.find(words), std::string::npos);
                continue;
            }
            EXPECT_EQ(sets.status, 502u);
            EXPECT_NE(sets.body.find(words), std::string::npos) << sets.body.substr(0, 200);
            EXPECT_NE(sets.body.find("data-error-card"), std::string::npos);
            EXPECT_NE(sets.body.find("<a href=\"/dashboard/matches\" class=\"app-btn app-btn-muted\">"),
                      std::string::npos);
            // A form that failed is offered again, with what was typed (its page's script gives it back).
            auto sent = client.post("/dashboard/my-sets", "name=Retake+drill");
            EXPECT_EQ(sent.status, 502u);
            EXPECT_NE(sent.body.find("<a href=\"/dashboard/my-sets\" class=\"app-btn app-btn-primary\" data-error-retry>" +
                                     client.text(code, "launcher-retry") + "</a>"),
                      std::string::npos);
            EXPECT_NE(sets.body.find("href=\"/dashboard/matches\""), std::string::npos) << "no menus";
            EXPECT_EQ(sets.body.find(client.text(code, "status-internal")), std::string::npos);
            test::expect_finished_texts(sets.body);
        }
    }
}

// A step of the set-up that fails keeps the set-up's own layout whatever the fault: its step line, the way back to
// the step before, the step offered again and the set-up's postponing, with the words of the fault.
TEST_F(ServiceFaultsOverHttp, ASetUpStepThatFailsKeepsItsWayOn)
{
    struct Step {
        std::string path;
        std::string number;
        std::string before; // empty for the first step
    };
    const Step steps[] = {
        {"/setup/cs2", "1", ""},
        {"/setup/server", "2", "/setup/cs2"},
        {"/setup/server/remote", "2", "/setup/server"},
    };
    std::size_t turn = 0;
    for (const Fault& fault : faults()) {
        SCOPED_TRACE(fault.name);
        server.set_me(test::MeAnswer::Ok);
        fault.start(server);
        const std::string code(test::language_codes[turn++ % std::size(test::language_codes)]);
        state::set_locale(server.state(), code);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.path + " in " + code);
            auto page = client.get(step.path);
            ASSERT_NE(page.status, 303u) << page.headers.get("location").value_or("");
            ASSERT_NE(page.status, 200u);
            EXPECT_NE(page.body.find(client.text(code, fault.words)), std::string::npos) << page.body.substr(0, 300);
            auto registry = i18n::texts::current_texts(*server.state().texts);
            const std::string line = html_test::escaped(i18n::localizer::text_with_args(
                *i18n::texts::localizer_for(*registry, code), "setup-step", {{"step", step.number}}));
            EXPECT_NE(page.body.find("<p class=\"eyebrow\">" + line + "</p>"), std::string::npos);
            EXPECT_NE(page.body.find("<a href=\"" + step.path + "\" class=\"app-btn app-btn-primary\" data-error-retry>" +
                                     client.text(code, "launcher-retry") + "</a>"),
                      std::string::npos);
            const std::string back = "<a href=\"" + step.before + "\" class=\"link self-start text-sm\" data-setup-back>";
            EXPECT_EQ(page.body.find(back) != std::string::npos, !step.before.empty());
            EXPECT_NE(page.body.find("action=\"/setup/later\""), std::string::npos) << "no way to put the set-up off";
            EXPECT_EQ(page.body.find("href=\"/dashboard/matches\""), std::string::npos) << "the dashboard's menus";
            test::expect_finished_texts(page.body);
        }
        // A step's form that fails is offered again on its page, where its script gives back what was typed.
        auto sent = client.post("/setup/server/remote", "host=10.0.0.2&port=27015&rcon=pw&join=");
        ASSERT_NE(sent.status, 303u) << sent.headers.get("location").value_or("");
        EXPECT_NE(sent.body.find("<a href=\"/setup/server/remote\" class=\"app-btn app-btn-primary\" data-error-retry>"),
                  std::string::npos);
        EXPECT_NE(sent.body.find("<a href=\"/setup/server\" class=\"link self-start text-sm\" data-setup-back>"),
                  std::string::npos);
    }
}

// The service revoked the session (the player signed out everywhere on the web site): every page, those on this
// computer too, sends the player to the sign-in page, which says why in the player's language, and the sign-in
// that follows leads back to the page.
TEST(RevokedSessionOverHttp, IsSaidOnTheSignInPage)
{
    const std::string_view paths[] = {"/dashboard/matches", "/dashboard/game", "/dashboard/matchmaking",
                                      "/dashboard/sets", "/dashboard"};
    std::size_t turn = 0;
    for (std::string_view path : paths) {
        const std::string code(test::language_codes[turn++ % std::size(test::language_codes)]);
        SCOPED_TRACE(std::string(path) + " in " + code);
        test::PageServer server{{nullptr, test::put_off_setup()}};
        test::PageClient client{server};
        state::set_locale(server.state(), code);
        ASSERT_EQ(client.get("/dashboard").status, 200u) << "signed in";
        server.api().revoke_sessions();
        auto page = client.get(std::string(path));
        ASSERT_EQ(page.status, 303u);
        ASSERT_EQ(page.headers.get("location"), "/login");
        EXPECT_FALSE(server.state().session->cached_token()) << "the refused token is held on";
        EXPECT_EQ(server.state().pending->lock()->after_sign_in, std::string(path)) << "no way back after sign-in";
        auto login = client.get("/login");
        ASSERT_EQ(login.status, 200u);
        EXPECT_NE(login.body.find(client.text(code, "flash-session-expired")), std::string::npos)
            << "the sign-in page says nothing of why";
    }
}

// The licences page, reached from the dashboard's account menu, keeps the dashboard's menus for a signed-in
// player, while the service fails too; signed out it stands in the sign-in shell.
TEST(LicencesOverHttp, ASignedInPlayerKeepsTheMenus)
{
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
    state::set_locale(server.state(), "en");
    const std::string menu = "href=\"/dashboard/matches\"";
    auto page = client.get("/licences");
    ASSERT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find(menu), std::string::npos) << "no sidebar";
    EXPECT_NE(page.body.find("data-notice=\"libjpeg-turbo\""), std::string::npos);
    EXPECT_NE(page.body.find("<a href=\"/dashboard\" class=\"btn-primary mt-2 self-start\">"), std::string::npos);

    server.set_me(test::MeAnswer::Unreachable);
    page = client.get("/licences");
    ASSERT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find(menu), std::string::npos) << "no sidebar while the service fails";
    EXPECT_NE(page.body.find("data-account-unavailable"), std::string::npos);

    ASSERT_EQ(client.post("/logout", "").status, 303u);
    page = client.get("/licences");
    ASSERT_EQ(page.status, 200u);
    EXPECT_EQ(page.body.find(menu), std::string::npos) << "signed out, the page is the sign-in shell's";
    EXPECT_NE(page.body.find("<a href=\"/login\" class=\"btn-primary mt-2 self-start\">"), std::string::npos);
}

} // namespace
