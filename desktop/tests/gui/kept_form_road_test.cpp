// The real window when the service fails under a form: the player names a new set and sends it while what stands
// at the service's address redirects elsewhere (a network's sign-in page, a proxy) or answers a page of its own.
// The page that answers says so, inside the dashboard's menus; once the fault has passed, the player's "Try again"
// opens the form with the name still in it, and sending it makes the set. And when the service revokes the session,
// the sign-in page says so and the sign-in leads back to the page.
#include "desktop/tests/gui/road_launcher.h"

#include "test-support/loopback_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

struct FormFault {
    const char* name;
    const char* rule; // the stand-in's failure, on the set's creation
    const char* words; // what the error card's page says of it
};

void PrintTo(const FormFault& fault, std::ostream* out)
{
    *out << fault.name;
}

class KeptFormRoad : public RoadLauncher, public testing::WithParamInterface<FormFault> {
protected:
    KeptFormRoad() : RoadLauncher("kept-form-road-") {}

    // Sends a control request to the web API stand-in (a failure by default); true when it took it.
    bool control(const std::string& method, const std::string& body, const std::string& what = "fail")
    {
        const std::string& origin = devapi_->origin();
        const auto port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
        std::string request =
            method + " /_control/" + what + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        if (!body.empty())
            request += "Content-Type: application/json\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        auto answer = test_support::exchange_on_loopback(port, request);
        return answer && answer->starts_with("HTTP/1.1 204");
    }

    std::string field_value(Session& session)
    {
        return script_text(session, "const f = document.querySelector(\"form[action='/dashboard/my-sets'] "
                                    "input[name=name]\"); return f ? f.value : 'no field';");
    }
};

TEST_P(KeptFormRoad, TheNameTypedForANewSetIsKeptAndSentOnceTheFaultHasPassed)
{
    const FormFault& fault = GetParam();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));

    const std::string name = std::string("Retake drill after ") + fault.name;
    open(*session, "/dashboard/my-sets");
    ASSERT_TRUE(session->wait_for_element("form[action='/dashboard/my-sets'] input[name=name]", 30s).has_value())
        << diagnostics();
    fill(*session, "form[action='/dashboard/my-sets'] input[name=name]", name);
    ASSERT_TRUE(control("POST", fault.rule)) << "the stand-in took no failure";
    submit(*session, "form[action='/dashboard/my-sets'] button[type=submit]", "/dashboard/my-sets");

    // The answer says what happened, and keeps the menus: the matches are one click away.
    ASSERT_TRUE(session->wait_for_element("[data-error-card]", 30s).has_value()) << diagnostics();
    EXPECT_NE(script_text(*session, "return document.querySelector('main [data-account-unavailable]').textContent;")
                  .find(fault.words),
              std::string::npos)
        << diagnostics();
    EXPECT_EQ(script_text(*session, "return String(!!document.querySelector(\"nav a[href='/dashboard/matches']\"));"),
              "true");
    shot(*session, std::string("1-failed-") + fault.name);

    // The fault passes; the player tries again from the card and finds the name they typed.
    ASSERT_TRUE(control("DELETE", "")) << "the stand-in kept its failure";
    click(*session, "[data-error-retry]");
    ASSERT_TRUE(wait_for_text(*session, "return location.pathname;", "/dashboard/my-sets")) << diagnostics();
    ASSERT_TRUE(wait_for_text(*session, "return document.readyState;", "complete")) << diagnostics();
    EXPECT_EQ(field_value(*session), name) << "what the player typed was lost";
    shot(*session, std::string("2-kept-") + fault.name);

    // Sent again with the form's own button, it makes the set under that name.
    submit(*session, "form[action='/dashboard/my-sets'] button[type=submit]", "/dashboard/my-sets");
    ASSERT_TRUE(wait_for_text(*session, "return String(/^\\/dashboard\\/my-sets\\/[0-9a-f-]{36}$/.test(location.pathname));",
                              "true"))
        << diagnostics();
    EXPECT_NE(script_text(*session, "return document.body.textContent;").find(name), std::string::npos);
    shot(*session, std::string("3-sent-") + fault.name);
}

class RevokedSessionRoad : public KeptFormRoad {};

// The service revokes the session while the dashboard is open (its scripts still asking), as the web site's "sign
// out everywhere" does: the player's next click, to the matches, leads to the sign-in page, which says why; signing
// in again with the page's own button leads back to the matches.
TEST_F(RevokedSessionRoad, TheSignInPageSaysTheSessionEndedAndLeadsBackToThePage)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));
    open(*session, "/dashboard");
    ASSERT_TRUE(session->wait_for_element("main", 30s).has_value()) << diagnostics();
    ASSERT_TRUE(control("POST", "", "sessions/revoke")) << "the stand-in revoked nothing";
    // The page's scripts ask on meanwhile (the server pill, the showcase), and meet the ended session first.
    std::this_thread::sleep_for(4s);
    open(*session, "/dashboard/matches");
    ASSERT_TRUE(wait_for_text(*session, "return location.pathname;", "/login")) << diagnostics();
    ASSERT_TRUE(wait_for_text(*session, "return document.readyState;", "complete")) << diagnostics();
    EXPECT_NE(script_text(*session, "return document.body.textContent;").find("Your session has expired"),
              std::string::npos)
        << "the sign-in page says nothing of why";
    shot(*session, "revoked-session-sign-in");

    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_text(*session, "return location.pathname;", "/dashboard/matches", 60s)) << diagnostics();
    ASSERT_TRUE(wait_for_text(*session, "return document.readyState;", "complete")) << diagnostics();
    EXPECT_EQ(script_text(*session, "return String(!!document.querySelector('[data-account-unavailable]'));"),
              "false")
        << "signed in again, the page still misses the account";
    shot(*session, "revoked-session-signed-in-again");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KeptFormRoad,
    testing::Values(FormFault{"redirect", R"({"kind":"redirect","method":"POST","path":"v1/sets","location":"http://portal.example/login"})",
                              "sent it on to another place"},
                    FormFault{"html", R"({"kind":"html_answer","method":"POST","path":"v1/sets"})",
                              "cannot read"}),
    [](const testing::TestParamInfo<FormFault>& info) { return std::string(info.param.name); });

} // namespace
