// The roads of a signed-in player whose web service fails when the launcher starts: however it fails (a proxy in
// front of a service that is down answering 404, 500 or 503 to everything, a gateway error, a refusal, a silence,
// an answer that is no account), the first page leads to the player's matches by its own links. And the class
// around it: no page that tells of a failure offers a control that leads to the page itself.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a proxy answers for a service behind it that is down, to every request.
std::string proxy_answer(unsigned status, std::string_view reason)
{
    std::string body = "<html><body><h1>" + std::to_string(status) + " " + std::string(reason) + "</h1></body></html>";
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void fail_every_call(test::PageServer& server, devapi::FailureKind kind, std::uint16_t status = 409)
{
    devapi::FailureRule rule;
    rule.kind = kind;
    rule.refused_status = status;
    server.api().inject_failure(rule).value();
}

struct Way {
    const char* name;
    std::function<void(test::PageServer&)> fail;
    // Every call waits out the client's whole time: asked once at the start, not for every page.
    bool silent = false;
};

void PrintTo(const Way& way, std::ostream* out)
{
    *out << way.name;
}

const Way ways[] = {
    {"ProxyNotFound", [](test::PageServer& s) { s.set_raw_answers(proxy_answer(404, "Not Found")); }},
    {"ProxyServerError", [](test::PageServer& s) { s.set_raw_answers(proxy_answer(500, "Internal Server Error")); }},
    {"ProxyUnavailable", [](test::PageServer& s) { s.set_raw_answers(proxy_answer(503, "Service Unavailable")); }},
    {"BadGateway", [](test::PageServer& s) { s.set_me(test::MeAnswer::Unavailable); }},
    {"AccountNotFound", [](test::PageServer& s) { fail_every_call(s, devapi::FailureKind::not_found); }},
    {"ServerErrorProblem", [](test::PageServer& s) { fail_every_call(s, devapi::FailureKind::refused, 500); }},
    {"RateLimited", [](test::PageServer& s) { s.set_me(test::MeAnswer::RateLimited); }},
    {"NoAccountInTheAnswer", [](test::PageServer& s) { s.set_me(test::MeAnswer::NotMe); }},
    {"Refused", [](test::PageServer& s) { s.set_me(test::MeAnswer::Unreachable); }},
    {"Silent", [](test::PageServer& s) { s.set_me(test::MeAnswer::Stalled); }, true},
};

// The path of a local address, without its query.
std::string path_of(std::string_view target)
{
    return std::string(target.substr(0, target.find_first_of("?#")));
}

// The local addresses a page's links and forms lead to, as written (entities of "&" undone), in page order;
// the page's own anchors ("#content"), the assets and addresses of other hosts are left out.
// The addresses the page's links and forms lead to. A menu's entry of the page itself (marked as the current page)
// is where the player is in the menu, and the header's search asks anew for what is typed: neither is a way back,
// and both are left out when `without_current` is set.
std::vector<std::string> controls_of(const std::string& page, bool with_forms = true, bool without_current = false)
{
    std::vector<std::string> found;
    std::vector<std::string_view> attributes = {"href=\""};
    if (with_forms)
        attributes.push_back("action=\"");
    for (std::string_view attribute : attributes) {
        for (auto at = page.find(attribute); at != std::string::npos; at = page.find(attribute, at + 1)) {
            if (without_current) {
                const auto tag_start = page.rfind('<', at);
                const auto tag_end = page.find('>', at);
                const std::string tag = tag_start != std::string::npos && tag_end != std::string::npos
                                            ? page.substr(tag_start, tag_end - tag_start)
                                            : std::string();
                if (tag.find("aria-current=\"page\"") != std::string::npos || tag.find("role=\"search\"") != std::string::npos)
                    continue;
            }
            auto start = at + attribute.size();
            std::string value = page.substr(start, page.find('"', start) - start);
            if (!value.starts_with("/") || value.starts_with("//") || value.starts_with("/assets/"))
                continue;
            for (auto amp = value.find("&amp;"); amp != std::string::npos; amp = value.find("&amp;", amp + 1))
                value.replace(amp, 5, "&");
            found.push_back(value);
        }
    }
    return found;
}

std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return "[" + text + "]";
}

// A GET of `target` with the window's own following of redirects; `target` becomes the address it ends on.
test::Reply follow(test::PageClient& client, std::string& target)
{
    test::Reply reply = client.get(target);
    for (int hop = 0; hop < 8 && reply.status == 303; ++hop) {
        target = reply.headers.get("location").value_or("");
        reply = client.get(target);
    }
    EXPECT_NE(reply.status, 303u) << "a chain of redirects from " << target;
    return reply;
}

class ServiceFailingAtStart : public testing::TestWithParam<Way> {
protected:
    test::PageServer server{{.setup = test::put_off_setup()}};
    test::PageClient client{server};
};

// The window opens on "/" at each start; from where that leads, the player reaches their matches by links alone.
TEST_P(ServiceFailingAtStart, TheFirstPageLeadsToThePlayersMatchesByItsLinks)
{
    state::set_locale(server.state(), "en");
    GetParam().fail(server);
    std::string at = "/";
    test::Reply landed = follow(client, at);
    SCOPED_TRACE("the first page: " + at + " (" + std::to_string(landed.status) + ")");

    const std::vector<std::string> local_pages = {"/dashboard", "/dashboard/matches", "/dashboard/game"};
    auto is_local_page = [&](const std::string& target) {
        return std::find(local_pages.begin(), local_pages.end(), path_of(target)) != local_pages.end();
    };
    std::string page = at;
    test::Reply shown = landed;
    if (!is_local_page(at)) {
        auto links = controls_of(landed.body, false);
        auto local = std::find_if(links.begin(), links.end(), is_local_page);
        ASSERT_NE(local, links.end()) << "no link to the pages on this computer; its links lead to " << listed(links);
        page = *local;
        shown = follow(client, page);
    }
    ASSERT_EQ(shown.status, 200u) << page;
    ASSERT_TRUE(is_local_page(page)) << page;
    EXPECT_NE(shown.body.find("data-account-unavailable"), std::string::npos) << page;

    if (path_of(page) != "/dashboard/matches") {
        auto links = controls_of(shown.body, false);
        ASSERT_NE(std::find(links.begin(), links.end(), "/dashboard/matches"), links.end()) << listed(links);
        page = "/dashboard/matches";
        shown = follow(client, page);
    }
    ASSERT_EQ(page, "/dashboard/matches");
    ASSERT_EQ(shown.status, 200u);
    EXPECT_NE(shown.body.find("<h1 class=\"page-title\">" + client.text("en", "nav-matches") + "</h1>"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, ServiceFailingAtStart, testing::ValuesIn(ways),
                         [](const auto& info) { return std::string(info.param.name); });

// Every page that tells the player of a failure (the error page of each way the service fails, on each kind of
// page, the offline page with each way back, the update-required page) offers no control whose address is the
// page itself: a button that brings the player back to where they stand is no way out.
TEST(FailurePages, NoControlLeadsToThePageItIsOn)
{
    // Pages of each kind: the front door, the service's lists and items, a form's page, an invitation, an address
    // the launcher does not have; and the status pages asked for with every sort of way back, their own among them.
    const std::vector<std::string> asked = {
        "/",
        "/dashboard/sets",
        "/dashboard/arenas/7b3c3bd2-6d4a-4c55-9a4b-0c5f0f0d1e21",
        "/dashboard/search?q=mirage",
        "/dashboard/profile",
        "/team/join/ABCDEFGHJKLMNPQR",
        "/no-such-page",
        "/offline",
        "/offline?back=%2Foffline",
        "/offline?back=%2Foffline%3Fback%3D%252Fdashboard&cause=no-answer",
        "/offline?back=%2Fupdate-required%3Fmin%3D2.0",
        "/update-required",
        "/update-required?min=2.0",
    };
    // Each way the service fails at start, and a service that refuses this launcher, which sends it to update.
    std::vector<Way> failing(std::begin(ways), std::end(ways));
    failing.push_back(
        {"UpdateRequired", [](test::PageServer& s) { fail_every_call(s, devapi::FailureKind::upgrade_required); }});
    for (const Way& way : failing) {
        if (way.silent)
            continue;
        SCOPED_TRACE(way.name);
        test::PageServer server{{.setup = test::put_off_setup()}};
        test::PageClient client{server};
        state::set_locale(server.state(), "en");
        way.fail(server);
        for (const std::string& first : asked) {
            std::string at = first;
            test::Reply shown = follow(client, at);
            SCOPED_TRACE(first + " shows " + at + " (" + std::to_string(shown.status) + ")");
            const bool status_page = path_of(at) == "/offline" || path_of(at) == "/update-required";
            if (shown.status < 400 && !status_page)
                continue;
            ASSERT_TRUE(shown.headers.get("content-type").value_or("").starts_with("text/html"));
            auto controls = controls_of(shown.body, true, true);
            EXPECT_FALSE(controls.empty()) << "a failure page without a way on";
            for (const std::string& control : controls)
                EXPECT_NE(path_of(control), path_of(at)) << "a control leads to the page itself: " << control;
        }
    }
}

// The pages a failing service leads to greet a signed-in player as one: they do not ask them to sign in, and the
// offline page leads them to the pages on this computer, which work without the service. A signed-out player is
// still asked to sign in, and offered no dashboard that would only send them to sign in.
TEST(FailurePages, GreetASignedInPlayerWithoutAskingThemToSignIn)
{
    test::PageServer server{{.setup = test::put_off_setup()}};
    test::PageClient client{server};
    server.set_me(test::MeAnswer::Unreachable);
    const std::vector<std::string> pages = {"/offline?back=%2Fdashboard%2Fsets",
                                            "/offline?back=%2Fdashboard%2Fsets&cause=no-answer",
                                            "/update-required?min=2.0", "/update-required"};
    for (bool signed_in : {true, false}) {
        SCOPED_TRACE(signed_in ? "signed in" : "signed out");
        if (!signed_in)
            server.state().session->sign_out();
        for (std::string_view code : test::language_codes) {
            SCOPED_TRACE(std::string(code));
            state::set_locale(server.state(), std::string(code));
            const std::string hero = client.text(code, "account-hero-lead");
            const std::string dashboard_link = "<a href=\"/dashboard\" class=\"btn-secondary\">" +
                                               client.text(code, "launcher-offline-dashboard") + "</a>";
            for (const std::string& page : pages) {
                SCOPED_TRACE(page);
                auto reply = client.get(page);
                ASSERT_EQ(reply.status, 200u);
                EXPECT_EQ(reply.body.find(hero) != std::string::npos, !signed_in);
                if (page.starts_with("/offline")) {
                    EXPECT_EQ(reply.body.find(dashboard_link) != std::string::npos, signed_in);
                }
                test::expect_finished_texts(reply.body);
            }
        }
    }
}

} // namespace
