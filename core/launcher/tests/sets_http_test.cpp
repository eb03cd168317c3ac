// The sets catalogue over HTTP against the web API stand-in: both lists in every language, the filter bar and the
// pager with what they ask the service, the revalidated training filters, and the save, unsave and copy actions.
#include "core/tests/languages.h"
#include "core/tests/text_count.h"
#include "core/launcher/tests/community_sets.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/tests/http_test_client.h"

#include "html/tests/captured_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view saved_set = "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d";   // official, saved
constexpr std::string_view inferno_set = "5e6f7a8b-9cad-4ebf-80d1-4c5d6e7f8091"; // official, not saved

using test::count;

class SetsOverHttp : public testing::Test {
protected:
    // The body runs once both members below are built, so the running server's state is there to
    // take the locale. English is the start for every test; those that need another language
    // switch it themselves.
    SetsOverHttp() { state::set_locale(server.state(), "en"); }

    // Declared before the client, which is built from it: members are built in this order and
    // destroyed in reverse, so the client does not outlive its server.
    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(SetsOverHttp, BothListsInEveryLanguage)
{
    // One server serves all languages. The locale is changed while it runs, so a text kept from
    // the language before would fail the checks of the next.
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        auto official = client.get("/dashboard/sets");
        ASSERT_EQ(official.status, 200u) << official.body.substr(0, 300);
        EXPECT_EQ(official.headers.get("content-type"), "text/html; charset=utf-8");
        test::expect_finished_texts(official.body);
        EXPECT_NE(official.body.find("<title>" + client.text(code, "nav-sets") + " · Marrowfin</title>"),
                  std::string::npos);
        EXPECT_EQ(count(official.body, "<article class=\"set-card\">"), 5u);
        EXPECT_NE(official.body.find(client.text(code, "filters-apply")), std::string::npos);
        EXPECT_EQ(official.body.find("class=\"page-tabs\""), std::string::npos);

        // No set has this map, so the list comes back empty with a filter set. That brings the
        // filtered wording of the empty state and the link that clears the filters.
        auto community = client.get("/dashboard/community?map=de_nowhere");
        ASSERT_EQ(community.status, 200u);
        test::expect_finished_texts(community.body);
        EXPECT_NE(community.body.find("<title>" + client.text(code, "nav-community") + " · " +
                                      client.text(code, "community-tab-sets") + " · Marrowfin</title>"),
                  std::string::npos);
        EXPECT_NE(community.body.find("<div class=\"empty-state\"><p>" + client.text(code, "sets-empty-filtered")),
                  std::string::npos);
        EXPECT_NE(community.body.find(client.text(code, "filters-clear")), std::string::npos);
    }
}

TEST_F(SetsOverHttp, MapFilterAsksTheServiceAndMarksTheChoice)
{
    auto reply = client.get("/dashboard/sets?map=de_inferno&sort=voted");
    ASSERT_EQ(reply.status, 200u);
    auto asked = client.requests("GET", "/v1/sets");
    ASSERT_EQ(asked.size(), 1u);
    // The whole address is compared, the order of its parameters too. The section follows from the
    // page's path, and page=1 and per_page=24 are sent although the page was asked for without
    // them.
    EXPECT_EQ(asked[0].target, "/v1/sets?section=official&map=de_inferno&sort=voted&page=1&per_page=24");
    const std::string& page = reply.body;
    EXPECT_NE(page.find("<option value=\"de_inferno\" selected>Inferno</option>"), std::string::npos);
    EXPECT_NE(page.find("<option value=\"voted\" selected>"), std::string::npos);
    // Anubis has no official set, so the official list does not offer it.
    EXPECT_EQ(page.find("<option value=\"de_anubis\""), std::string::npos);
    // The link that clears the filters is the bare path, so following it drops both the map and
    // the sort.
    EXPECT_NE(page.find("<a href=\"/dashboard/sets\" class=\"link self-center text-sm\">"), std::string::npos);
    EXPECT_EQ(count(page, "<article class=\"set-card\">"), 2u);
    // The set's name holds a plain ampersand, which the page writes as a numeric entity; a search
    // for the raw character would not match.
    EXPECT_NE(page.find("Smokes &#38; flashes: Inferno"), std::string::npos);
    EXPECT_EQ(page.find("Retake drills"), std::string::npos);
    EXPECT_NE(page.find(">2 sets</p>"), std::string::npos);
    // Two sets fit on one page of 24, so no pager is drawn.
    EXPECT_EQ(page.find("class=\"pager\""), std::string::npos);

    // With no sort in the address the community list marks "popular", the value it also sends to
    // the service.
    auto community = client.get("/dashboard/community");
    EXPECT_NE(community.body.find("<option value=\"de_anubis\">Anubis</option>"), std::string::npos);
    EXPECT_NE(community.body.find("<option value=\"popular\" selected>"), std::string::npos);
}

TEST_F(SetsOverHttp, FiltersAreRevalidatedAndKeptWhenTheServiceFails)
{
    // The first load fills the launcher's kept filters and the second revalidates them. Both must
    // come before the failure is injected below, or there would be nothing to fall back on.
    ASSERT_EQ(client.get("/dashboard/sets").status, 200u);
    ASSERT_EQ(client.get("/dashboard/sets").status, 200u);
    auto asked = client.requests("GET", "/v1/training/filters");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(test::PageServer::header(asked[0], "if-none-match"), std::nullopt);
    // The tag from the first answer goes back with the second request. The service answers 304, so
    // the options of the second page come from the kept copy.
    EXPECT_EQ(test::PageServer::header(asked[1], "if-none-match"), "W/\"7\"");
    EXPECT_EQ(asked[1].status, 304u);

    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::bad_gateway;
    // The rule names its path without the leading slash that logged targets have. It covers the
    // filters alone, so the list of sets still loads.
    rule.path = "v1/training/filters";
    server.api().inject_failure(rule).value();
    auto kept = client.get("/dashboard/sets");
    EXPECT_NE(kept.body.find("<option value=\"de_mirage\""), std::string::npos);
    // The note is absent because the English entry from the loads above still fills the bar.
    EXPECT_EQ(kept.body.find("class=\"filter-note\""), std::string::npos);

    // Another language has no entry to fall back on: the bar says the filters are unavailable.
    state::set_locale(server.state(), "de");
    auto without = client.get("/dashboard/sets");
    ASSERT_EQ(without.status, 200u);
    EXPECT_NE(without.body.find("<p class=\"filter-note\" role=\"status\">" + client.text("de", "filters-unavailable")),
              std::string::npos);
    EXPECT_EQ(without.body.find("<option value=\"de_mirage\""), std::string::npos);
    // Failed filters cost the page its options only: all five cards are still there.
    EXPECT_EQ(count(without.body, "<article class=\"set-card\">"), 5u);
}

TEST_F(SetsOverHttp, PagerWalksTheCommunityList)
{
    // With 24 sets to a page, 26 make two pages: 24 cards on the first and 2 on the second.
    test::add_community_sets(server, 26);
    auto first = client.get("/dashboard/community?map=de_dust2");
    ASSERT_EQ(first.status, 200u);
    EXPECT_EQ(count(first.body, "<article class=\"set-card\">"), 24u);
    EXPECT_NE(first.body.find("<span>Page 1 of 2</span>"), std::string::npos);
    // The link to the next page keeps the map filter, and its ampersand is escaped inside the
    // attribute.
    EXPECT_NE(first.body.find("href=\"/dashboard/community?map=de_dust2&#38;page=2\" class=\"app-btn app-btn-muted\" "
                              "rel=\"next\""),
              std::string::npos);
    auto second = client.get("/dashboard/community?map=de_dust2&page=2");
    EXPECT_EQ(count(second.body, "<article class=\"set-card\">"), 2u);
    // The way back to the first page carries no page number, so that page has one address however
    // it is reached.
    EXPECT_NE(second.body.find("href=\"/dashboard/community?map=de_dust2\" class=\"app-btn app-btn-muted\" rel=\"prev\""),
              std::string::npos);
    // A page past the end shows the last page.
    auto past = client.get("/dashboard/community?map=de_dust2&page=9");
    EXPECT_NE(past.body.find("<span>Page 2 of 2</span>"), std::string::npos);
    // The last list request still asks for page 9: the number is not corrected beforehand, and no
    // further request for page 2 follows.
    EXPECT_EQ(client.requests("GET", "/v1/sets").back().target,
              "/v1/sets?section=community&map=de_dust2&sort=popular&page=9&per_page=24");
}

TEST_F(SetsOverHttp, SaveAndUnsaveShowOnTheNextPage)
{
    const std::string id(inferno_set);
    // The form's "next" decodes to /dashboard/sets?map=de_inferno, so the redirect keeps the
    // filter the player had set. The client does not follow the redirect, which leaves the flash
    // for the GET below.
    auto saved = client.post("/dashboard/sets/" + id + "/save", "next=%2Fdashboard%2Fsets%3Fmap%3Dde_inferno");
    EXPECT_EQ(saved.status, 303u);
    EXPECT_EQ(saved.headers.get("location"), "/dashboard/sets?map=de_inferno");
    auto page = client.get("/dashboard/sets?map=de_inferno");
    EXPECT_NE(page.body.find(client.text("en", "set-flash-saved")), std::string::npos);
    // The card now offers the opposite action, which shows that the page reads the saved state
    // anew after the change.
    EXPECT_NE(page.body.find("action=\"/dashboard/sets/" + id + "/unsave\""), std::string::npos);
    EXPECT_EQ(client.requests("PUT", "/v1/me/saved-sets/" + id).size(), 1u);

    auto removed = client.post("/dashboard/sets/" + id + "/unsave", "next=%2Fdashboard%2Fsets");
    EXPECT_EQ(removed.headers.get("location"), "/dashboard/sets");
    auto after = client.get("/dashboard/sets");
    EXPECT_NE(after.body.find(client.text("en", "set-flash-unsaved")), std::string::npos);
    EXPECT_NE(after.body.find("action=\"/dashboard/sets/" + id + "/save\""), std::string::npos);
    // Taking out one set leaves the other saved one as it was.
    EXPECT_NE(after.body.find("action=\"/dashboard/sets/" + std::string(saved_set) + "/unsave\""), std::string::npos);
}

TEST_F(SetsOverHttp, ActionsRefuseBadIdsAndUnsafeReturnPaths)
{
    // A malformed id is refused before the service is asked. The two checks of the request log
    // must stand before the loop below, whose saves use a well-formed id.
    EXPECT_EQ(client.post("/dashboard/sets/not-a-set/save", "").status, 404u);
    EXPECT_EQ(client.post("/dashboard/sets/not-a-set/copy", "").status, 404u);
    EXPECT_TRUE(client.requests("PUT", "/v1/me/saved-sets").empty());
    EXPECT_TRUE(client.requests("GET", "/v1/sets/").empty());

    // In turn: no path at all, "//evil.example" (which a browser reads as another host), a full
    // address, a path with a backslash and a path with a tab. The save is still answered with a
    // redirect each time, but to the default list.
    for (const char* next : {"", "next=%2F%2Fevil.example", "next=https%3A%2F%2Fevil.example", "next=%2Fa%5Cb",
                             "next=%2Fa%09b"}) {
        SCOPED_TRACE(next);
        auto reply = client.post("/dashboard/sets/" + std::string(saved_set) + "/save", next);
        EXPECT_EQ(reply.status, 303u);
        EXPECT_EQ(reply.headers.get("location"), "/dashboard/sets");
    }
    // An unknown set is a message on the page, not a failure.
    auto unknown = client.post("/dashboard/sets/00000000-0000-4000-8000-000000000000/unsave", "next=%2Fdashboard%2Fsets");
    EXPECT_EQ(unknown.status, 303u);
    EXPECT_NE(client.get("/dashboard/sets").body.find("flash flash-error"), std::string::npos);
    // The player's own set needs no saving: the service's refusal is told on the page.
    client.post("/dashboard/sets/3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f/save", "next=%2Fdashboard%2Fcommunity");
    EXPECT_NE(client.get("/dashboard/community").body.find(client.text("en", "error-set-own")), std::string::npos);
}

TEST_F(SetsOverHttp, RateLimitedSaveBecomesAMessage)
{
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::rate_limited;
    // Only the PUT for this one set is limited, so the list that must show the message still
    // loads.
    rule.method = "PUT";
    rule.path = "v1/me/saved-sets/" + std::string(inferno_set);
    server.api().inject_failure(rule).value();
    auto reply = client.post("/dashboard/sets/" + std::string(inferno_set) + "/save", "next=%2Fdashboard%2Fsets");
    // The refusal is answered like a success, with a redirect back, and the reason waits for the
    // next page.
    EXPECT_EQ(reply.status, 303u);
    auto page = client.get("/dashboard/sets");
    EXPECT_NE(page.body.find(client.text("en", "error-rate_limited")), std::string::npos);
}

TEST_F(SetsOverHttp, CopyGoesToTheNewSetWithTheSourcesArenas)
{
    auto reply = client.post("/dashboard/sets/" + std::string(saved_set) + "/copy", "next=%2Fdashboard%2Fsets");
    ASSERT_EQ(reply.status, 303u);
    auto location = reply.headers.get("location").value_or("");
    ASSERT_TRUE(location.starts_with("/dashboard/my-sets/")) << location;
    auto created = client.requests("POST", "/v1/sets");
    ASSERT_EQ(created.size(), 1u);
    // The raw string needs its own delimiter because the text itself holds a parenthesis followed
    // by a quote, which would end a plain one. The name gains "(copy)", and the list opens with
    // the source's first arena.
    EXPECT_TRUE(created[0].body.starts_with(
        R"j({"Name":"Daily aim warm-up (copy)","ArenaIds":["5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f",)j"))
        << created[0].body;
    EXPECT_EQ(created[0].body.find("\"Owner\""), std::string::npos);
    EXPECT_EQ(created[0].body.find("\"Description\""), std::string::npos);
    // The copy is in the service now and the flash waits for the next page.
    auto document = client.requests("GET", "/v1/sets/");
    // The trailing slash leaves out requests for the list, so this counts single sets read: the
    // source, once. The page of the new set has not been opened.
    EXPECT_EQ(document.size(), 1u);
    EXPECT_NE(client.get("/dashboard/sets").body.find(client.text("en", "set-flash-copied")), std::string::npos);
}

} // namespace

namespace {

// A set whose list names arena ids of millions of letters, between two arenas the service has: those ids never go
// into the address of the arena lookup (whose joined ids passed what the HTTP client takes, and the whole page
// failed), each is said in the log for what it is, and the page shows the two arenas with the others counted as
// missing.
TEST_F(SetsOverHttp, ArenaIdsLongerThanAnyArenaIdAreNotAskedForAndCostOnlyThemselves)
{
    const std::string first = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
    const std::string second = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";
    // The letter W is no hexadecimal digit, so a run of it cannot come from a genuine id.
    const std::string long_id(4'000'000, 'W');
    // The list runs first, long, long with an "x", second, long. The long ids stand between and
    // after the good ones, and one of them comes twice.
    const std::string document = R"({"Id":")" + std::string(saved_set) + R"(","Name":"Daily aim warm-up",)" +
                                 R"("Owner":"","Revision":12,"ArenaIds":[")" + first + R"(",")" + long_id + R"(",")" +
                                 long_id + "x" + R"(",")" + second + R"(",")" + long_id + R"("]})";
    devapi::FailureRule rule;
    // The body is valid JSON that takes the place of the set's own record. The rule covers only
    // this GET, so the arena lookup gets the service's usual answer.
    rule.kind = devapi::FailureKind::malformed_body;
    rule.method = "GET";
    rule.path = "v1/sets/" + std::string(saved_set);
    rule.body = document;
    server.api().inject_failure(rule).value();

    // Made before the request, so that the lines written while the page is built are caught.
    html::testing::CapturedLog log;
    test::Connection connection(server.port());
    auto reply = connection.send(test::request("GET", "/dashboard/sets/" + std::string(saved_set),
                                               server.page_headers(), ""));
    ASSERT_EQ(reply.status, 200u) << reply.body.substr(0, 300);
    auto lookups = client.requests("GET", "/v1/arenas?");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_LT(lookups.front().target.size(), 1000u);
    // The two genuine ids are joined by an encoded comma with nothing between them: the long ones
    // are dropped before joining, and the order is kept.
    EXPECT_NE(lookups.front().target.find(first + "%2C" + second), std::string::npos) << lookups.front().target;
    EXPECT_EQ(lookups.front().target.find("WWW"), std::string::npos);
    // Both arenas the service has are shown, the three ids that name none are counted.
    EXPECT_NE(reply.body.find("href=\"/dashboard/arenas/" + first + "\""), std::string::npos);
    EXPECT_NE(reply.body.find("href=\"/dashboard/arenas/" + second + "\""), std::string::npos);
    // Five ids are listed and two are found, which leaves three; the repeated long id counts each
    // time.
    EXPECT_NE(reply.body.find("3 arenas of this set are no longer available."), std::string::npos);
    // A single long id written into the page would alone pass this bound.
    EXPECT_LT(reply.body.size(), 1'000'000u);
    std::size_t said = 0;
    for (const auto& line : log.lines()) {
        EXPECT_LT(line.size(), 8192u) << line.substr(0, 200);
        if (line.find("training.sets: an arena id of the set is longer than an arena id may be") != std::string::npos) {
            ++said;
            // The long ids have 4000000, 4000001 and 4000000 characters; the shorter number
            // searched for is the beginning of each.
            EXPECT_NE(line.find("characters=400000"), std::string::npos) << line.substr(0, 300);
            EXPECT_NE(line.find("limit=128"), std::string::npos) << line.substr(0, 300);
            EXPECT_NE(line.find("id=\"WWWW"), std::string::npos) << line.substr(0, 300);
        }
    }
    // One line for each entry in the list, the repeated id included.
    EXPECT_EQ(said, 3u);
}

} // namespace
