// The dashboard's own pages over HTTP against the web API stand-in: the overview with the player's data and the
// official sets in every language, and the pages of the sections that are not open yet.
#include "core/tests/languages.h"
#include "core/tests/text_count.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "html/tests/captured_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::count;

class DashboardOverHttp : public testing::Test {
protected:
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(DashboardOverHttp, OverviewInEveryLanguageWithThePlayersData)
{
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        auto reply = client.get("/dashboard");
        ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
        EXPECT_EQ(reply.headers.get("content-type"), "text/html; charset=utf-8");
        const std::string& page = reply.body;
        EXPECT_NE(page.find("<html lang=\"" + std::string(code) + "\">"), std::string::npos);
        EXPECT_NE(page.find("<title>" + client.text(code, "dashboard-title") + " · Marrowfin</title>"),
                  std::string::npos);
        test::expect_finished_texts(page);
        // The stand-in's player in the account menu.
        EXPECT_NE(page.find("<p class=\"truncate font-bold text-fg\">Nova</p>"), std::string::npos);
        EXPECT_NE(page.find("76561198012345678"), std::string::npos);
        // The first three official sets, recommended first, the set with five maps naming three.
        EXPECT_EQ(count(page, " data-set=\""), 3u);
        auto first = page.find("data-set=\"5e6f7a8b-9cad-4ebf-80d1-4c5d6e7f8091\"");
        auto second = page.find("data-set=\"6f7a8b9c-adbe-4fc0-91e2-5d6e7f8091a2\"");
        auto third = page.find("data-set=\"1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d\"");
        ASSERT_NE(third, std::string::npos);
        EXPECT_LT(first, second);
        EXPECT_LT(second, third);
        EXPECT_NE(page.find(">Smokes &#38; flashes: Inferno</a>"), std::string::npos);
        EXPECT_NE(page.find("<span>Mirage, Dust II, Inferno +2</span>"), std::string::npos);
        EXPECT_EQ(page.find("Retake drills"), std::string::npos);
        EXPECT_NE(page.find(client.text(code, "dashboard-sets-all")), std::string::npos);
    }
    // One question for the sets per page, in the page language, for the first three official ones.
    auto asked = client.requests("GET", "/v1/sets");
    ASSERT_EQ(asked.size(), test::language_codes.size());
    EXPECT_EQ(asked.back().target, "/v1/sets?section=official&sort=recommended&page=1&per_page=3");
    EXPECT_EQ(test::PageServer::header(asked.back(), "accept-language"), "sk");
    EXPECT_EQ(asked.back().bearer, devapi::BearerCheck::accepted);
}

TEST_F(DashboardOverHttp, WithoutTheSetsThePageStillOpens)
{
    state::set_locale(server.state(), "en");
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::bad_gateway;
    rule.path = "v1/sets";
    server.api().inject_failure(rule).value();
    html::testing::CapturedLog log;
    auto reply = client.get("/dashboard");
    ASSERT_EQ(reply.status, 200u);
    EXPECT_EQ(reply.body.find("sets-heading"), std::string::npos);
    EXPECT_NE(reply.body.find("<div class=\"grid gap-8\">"), std::string::npos);
    EXPECT_NE(reply.body.find("id=\"coach-heading\""), std::string::npos);
    std::size_t warnings = 0;
    for (const auto& line : log.lines())
        if (line.starts_with("warning dashboard.overview: failed to fetch the official sets for the overview err="))
            ++warnings;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(DashboardOverHttp, ASectionSoonPageOpensWhileTheServiceFails)
{
    // A section that is being built asks nothing of the service: it opens without the account, with the note, as
    // the pages on this computer do; only an ended session is followed.
    server.set_me(test::MeAnswer::Unreachable);
    auto coach = client.get("/dashboard/coach");
    EXPECT_EQ(coach.status, 200u);
    EXPECT_NE(coach.body.find("data-account-unavailable"), std::string::npos);
    server.set_me(test::MeAnswer::NotMe);
    coach = client.get("/dashboard/coach");
    EXPECT_EQ(coach.status, 200u);
    EXPECT_NE(coach.body.find("data-account-unavailable"), std::string::npos);
    server.set_me(test::MeAnswer::Unauthorized);
    EXPECT_EQ(client.get("/dashboard/coach").headers.get("location"), "/login");
    EXPECT_TRUE(client.requests("GET", "/v1/sets").empty()) << "nothing is fetched after a failed load";
}

TEST_F(DashboardOverHttp, SectionSoonPages)
{
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        for (std::string_view word : {"coach", "privacy", "matchmaking"}) {
            auto reply = client.get("/dashboard/" + std::string(word));
            ASSERT_EQ(reply.status, 200u) << word;
            test::expect_finished_texts(reply.body);
            EXPECT_NE(reply.body.find("<h2 id=\"soon-heading\" class=\"app-heading\">" +
                                      client.text(code, "section-soon-title") + "</h2>"),
                      std::string::npos);
        }
    }
    state::set_locale(server.state(), "en");
    auto coach = client.get("/dashboard/coach");
    EXPECT_NE(coach.body.find("<title>Coach · Marrowfin</title>"), std::string::npos);
    EXPECT_NE(coach.body.find("<span class=\"badge badge-new\">New</span>"), std::string::npos);
    EXPECT_NE(coach.body.find("<a href=\"/dashboard\" class=\"app-btn app-btn-muted\">"), std::string::npos);

    // Each section's lead sentence says what the section is to hold.
    const struct {
        const char* word;
        const char* lead;
    } leads[] = {
        {"matchmaking", "Quick 5v5 matches against players of a similar level, on our servers."},
        {"bootcamp", "Multi-day training programmes with a plan for every day."},
        {"coach", "The coach compares your stats with your rank's average and suggests what to practise."},
        {"sessions", "A log of your practice sessions: what you practised, for how long and with what result."},
        {"leaderboards", "Top scores in practice modes, weekly and for the whole season."},
        {"privacy", "Your consent history, marketing consent and account deletion."},
    };
    for (const auto& c : leads) {
        SCOPED_TRACE(c.word);
        auto page = client.get("/dashboard/" + std::string(c.word)).body;
        const std::string open = "<p class=\"max-w-2xl leading-7 text-fg-muted\">";
        auto at = page.find(open);
        ASSERT_NE(at, std::string::npos);
        at += open.size();
        std::string shown = page.substr(at, page.find("</p>", at) - at);
        for (std::string_view quote : {"&#39;", "&#x27;", "&apos;"})
            for (auto found = shown.find(quote); found != std::string::npos; found = shown.find(quote))
                shown.replace(found, quote.size(), "'");
        EXPECT_EQ(shown, c.lead);
    }

    // Other words are not found: a different case, a longer word; sections that have pages of their own answer
    // those pages.
    EXPECT_EQ(client.get("/dashboard/guide").status, 200u);
    for (std::string target : {"/dashboard/Coach", "/dashboard/coaches", "/dashboard/%63oach%20"}) {
        SCOPED_TRACE(target);
        auto reply = client.get(target);
        EXPECT_EQ(reply.status, 404u);
        EXPECT_NE(reply.body.find(client.text("en", "status-not-found-title")), std::string::npos);
    }
    EXPECT_EQ(client.get("/dashboard/%63oach").status, 200u) << "the word is read decoded";
}

} // namespace
