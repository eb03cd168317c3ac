// The arena pages and a set's page over HTTP against the web API stand-in: every page in every language, what the
// lists and the arena page ask the service, and the votes, reports, add-to-set and copies with the messages and
// the stand-in's state they leave behind.
#include "core/tests/languages.h"
#include "core/tests/text_count.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view dust2 = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";   // another player's, published
constexpr std::string_view nuke = "8e4b5f6a-7d8c-4b9a-bfae-2d3e4f5a6b7c";    // the player's, private
constexpr std::string_view ancient = "9f5c6a7b-8e9d-4cab-80bf-3e4f5a6b7c8d"; // the team's, added by the player
constexpr std::string_view anubis = "a06d7b8c-9fae-4dbc-91c0-4f5a6b7c8d9e";  // the player's, published
constexpr std::string_view mirage = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";  // official
constexpr std::string_view warm_up = "1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d"; // official set
constexpr std::string_view my_set = "3c4d5e6f-7a8b-4c9d-aebf-2a3b4c5d6e7f";  // the player's own set
constexpr std::string_view team = "3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c";

using test::count;

std::string arena_path(std::string_view id)
{
    return "/dashboard/arenas/" + std::string(id);
}

class ArenasOverHttp : public testing::Test {
protected:
    ArenasOverHttp() { state::set_locale(server.state(), "en"); }

    // The reports the stand-in took, as its control path lists them.
    std::string reports()
    {
        test::Connection connection(server.api().port());
        auto reply = connection.send(test::request("GET", "/_control/reports", {"Host: 127.0.0.1"}));
        return reply.body;
    }

    void fail(devapi::FailureKind kind, std::string method, std::string path, std::string code = "not_found")
    {
        devapi::FailureRule rule;
        rule.kind = kind;
        rule.method = std::move(method);
        rule.path = std::move(path);
        rule.code = std::move(code);
        server.api().inject_failure(rule).value();
    }

    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(ArenasOverHttp, EveryPageInEveryLanguage)
{
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        auto list = client.get("/dashboard/arenas");
        ASSERT_EQ(list.status, 200u) << list.body.substr(0, 300);
        EXPECT_EQ(list.headers.get("content-type"), "text/html; charset=utf-8");
        test::expect_finished_texts(list.body);
        EXPECT_NE(list.body.find("<title>" + client.text(code, "nav-arenas") + " · Marrowfin</title>"),
                  std::string::npos);
        EXPECT_EQ(count(list.body, "data-arena=\""), 4u); // the published arenas of no team
        EXPECT_NE(list.body.find(client.text(code, "arenas-section-all")), std::string::npos);

        auto community = client.get("/dashboard/community/arenas");
        ASSERT_EQ(community.status, 200u);
        test::expect_finished_texts(community.body);
        EXPECT_NE(community.body.find("<title>" + client.text(code, "nav-community") + " · " +
                                      client.text(code, "community-tab-arenas") + " · Marrowfin</title>"),
                  std::string::npos);
        EXPECT_NE(community.body.find("href=\"/dashboard/community/arenas\" class=\"page-tab\" aria-current=\"page\""),
                  std::string::npos);

        auto team_tab = client.get("/dashboard/team/arenas");
        ASSERT_EQ(team_tab.status, 200u);
        test::expect_finished_texts(team_tab.body);
        EXPECT_NE(team_tab.body.find("<title>" + client.text(code, "team-title") + " · " +
                                     client.text(code, "team-tab-arenas") + " · Marrowfin</title>"),
                  std::string::npos);
        EXPECT_NE(team_tab.body.find("href=\"/dashboard/team/arenas\" class=\"page-tab\" aria-current=\"page\""),
                  std::string::npos);
        EXPECT_EQ(count(team_tab.body, "data-arena=\""), 1u); // the team's one arena; one team: no chooser
        EXPECT_EQ(team_tab.body.find("name=\"team\""), std::string::npos);

        auto page = client.get(arena_path(dust2));
        ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
        test::expect_finished_texts(page.body);
        EXPECT_NE(page.body.find("<title>Dust2 long AWP duels · Marrowfin</title>"), std::string::npos);
        EXPECT_NE(page.body.find(client.text(code, "report-title-arena")), std::string::npos);

        auto set = client.get("/dashboard/sets/" + std::string(warm_up));
        ASSERT_EQ(set.status, 200u) << set.body.substr(0, 300);
        test::expect_finished_texts(set.body);
        EXPECT_NE(set.body.find("<title>Daily aim warm-up · Marrowfin</title>"), std::string::npos);
        EXPECT_NE(set.body.find(client.text(code, "set-how-title")), std::string::npos);
        EXPECT_EQ(count(set.body, "data-arena=\""), 2u);
    }
}

TEST_F(ArenasOverHttp, ListsAskTheServiceForTheirSection)
{
    ASSERT_EQ(client.get("/dashboard/arenas").status, 200u);
    ASSERT_EQ(client.get("/dashboard/arenas?section=official&sort=newest&page=0").status, 200u);
    ASSERT_EQ(client.get("/dashboard/community/arenas?section=official").status, 200u);
    auto asked = client.requests("GET", "/v1/arenas");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].target, "/v1/arenas?section=published&sort=voted&page=1&per_page=24");
    EXPECT_EQ(asked[1].target, "/v1/arenas?section=official&sort=newest&page=1&per_page=24");
    EXPECT_EQ(asked[2].target, "/v1/arenas?section=community&sort=voted&page=1&per_page=24");

    auto empty = client.get("/dashboard/arenas?q=nothing-like-this");
    EXPECT_NE(empty.body.find("<div class=\"empty-state\"><p>" + client.text("en", "arenas-empty-filtered")),
              std::string::npos);
    auto community = client.get("/dashboard/community/arenas");
    // The community tab has no section row and its rows offer the player's sets.
    EXPECT_EQ(community.body.find("name=\"section\""), std::string::npos);
    EXPECT_NE(community.body.find("value=\"" + std::string(my_set) + "\" class=\"menu-item\">My practice</button>"),
              std::string::npos);
}

// A page of arena rows writes each of the player's sets once, in the list its rows' menus share, not once per row:
// a big catalogue's page would otherwise hold every set two dozen times.
TEST_F(ArenasOverHttp, RowsShareOneListOfTheirSetChoices)
{
    // A set whose name reads as markup: the list is the text of a data block, and the name must not end it.
    ASSERT_EQ(client.post("/dashboard/my-sets", "name=%3C%2Fscript%3E%3Cb%3Eloud").status / 100, 3u);
    const std::string button = "value=\"" + std::string(my_set) + "\" class=\"menu-item\">My practice</button>";
    for (std::string path : {std::string("/dashboard/community/arenas"), "/dashboard/sets/" + std::string(warm_up)}) {
        SCOPED_TRACE(path);
        auto page = client.get(path);
        ASSERT_EQ(page.status, 200u);
        const std::size_t rows = count(page.body, "data-arena=\"");
        ASSERT_GE(rows, 2u);
        EXPECT_EQ(count(page.body, button), 1u);
        // Text that the page's parse makes no elements of: the buttons become elements when a menu first opens.
        const auto list = page.body.find("<script type=\"text/html\" data-set-choices=\"published\">");
        ASSERT_NE(list, std::string::npos);
        const auto list_end = page.body.find("</script>", list);
        EXPECT_GT(page.body.find(button), list);
        EXPECT_LT(page.body.find(button), list_end);
        EXPECT_EQ(page.body.find("<template data-set-choices"), std::string::npos);
        // The block's first end comes after that set's button: its name ended nothing.
        EXPECT_LT(page.body.find("loud</button>", list), list_end);
        // Every published row's menu names that list and holds no set of its own.
        EXPECT_EQ(count(page.body, "class=\"flex flex-col\" data-set-choices=\"published\" role=\"none\">"), rows);
    }
}

TEST_F(ArenasOverHttp, ArenaPageAsksByTheArenasKindAndShowsItsParts)
{
    auto published = client.get(arena_path(mirage));
    ASSERT_EQ(published.status, 200u);
    auto own = client.get(arena_path(nuke));
    ASSERT_EQ(own.status, 200u);
    auto team_arena = client.get(arena_path(ancient));
    ASSERT_EQ(team_arena.status, 200u);

    auto zeduvas = client.requests("GET", "/v1/zeduvas");
    ASSERT_EQ(zeduvas.size(), 3u);
    EXPECT_EQ(zeduvas[0].target, "/v1/zeduvas?arena=" + std::string(mirage) + "&per_page=50");
    EXPECT_EQ(zeduvas[1].target, "/v1/zeduvas?section=mine&arena=" + std::string(nuke) + "&per_page=50");
    EXPECT_EQ(zeduvas[2].target,
              "/v1/zeduvas?section=team&team=" + std::string(team) + "&arena=" + std::string(ancient) + "&per_page=50");
    auto sets = client.requests("GET", "/v1/sets?section=published&arena=");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].target, "/v1/sets?section=published&arena=" + std::string(mirage) + "&per_page=6");
    EXPECT_EQ(client.requests("GET", "/v1/sets?section=team&team=" + std::string(team) + "&arena=").size(), 1u);
    // Teams are asked only for the player's own arenas.
    EXPECT_EQ(client.requests("GET", "/v1/me/teams").size(), 2u);

    // The official arena: its zeduvas, the sets that list it, no owner line, a report menu.
    EXPECT_EQ(count(published.body, "data-zeduva=\""), 2u);
    EXPECT_NE(published.body.find("Stairs smoke"), std::string::npos);
    EXPECT_NE(published.body.find("<article class=\"set-card\">"), std::string::npos);
    EXPECT_NE(published.body.find(client.text("en", "set-official")), std::string::npos);
    EXPECT_NE(published.body.find("action=\"/dashboard/arenas/" + std::string(mirage) + "/report\""),
              std::string::npos);
    EXPECT_EQ(published.body.find("copy-to-team"), std::string::npos);

    // The player's own private arena: no report, no vote row, the editor and the copy to the one team.
    EXPECT_NE(own.body.find(client.text("en", "arena-yours")), std::string::npos);
    EXPECT_EQ(own.body.find("/report\""), std::string::npos);
    EXPECT_EQ(own.body.find("class=\"vote-group\""), std::string::npos);
    EXPECT_NE(own.body.find("data-edit-arena"), std::string::npos);
    EXPECT_NE(own.body.find("<input type=\"hidden\" name=\"team\" value=\"" + std::string(team) + "\">"),
              std::string::npos);
    EXPECT_NE(own.body.find(client.text("en", "arena-zeduvas-none")), std::string::npos);

    // The team's arena: its team badge, the copy to the player's arenas, only its team's set and no new set.
    EXPECT_NE(team_arena.body.find("<span class=\"badge badge-muted\">Falcon Five</span>"), std::string::npos);
    EXPECT_NE(team_arena.body.find("/copy-to-mine\""), std::string::npos);
    EXPECT_NE(team_arena.body.find(">Falcon Five strats</button>"), std::string::npos);
    EXPECT_EQ(team_arena.body.find(">My practice</button>"), std::string::npos);
    EXPECT_EQ(team_arena.body.find("name=\"set\" value=\"new\""), std::string::npos);
    EXPECT_NE(team_arena.body.find("href=\"/dashboard/team\" class=\"page-back\""), std::string::npos);

    EXPECT_EQ(client.get("/dashboard/arenas/no-such-arena").status, 404u);
}

TEST_F(ArenasOverHttp, APartThatFailsIsLeftOutButALostSessionIsNot)
{
    fail(devapi::FailureKind::bad_gateway, "GET", "v1/zeduvas");
    auto page = client.get(arena_path(mirage));
    ASSERT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find(client.text("en", "search-group-failed")), std::string::npos);
    EXPECT_NE(page.body.find("<article class=\"set-card\">"), std::string::npos);
    server.api().clear_failures();
    fail(devapi::FailureKind::unauthorized, "GET", "v1/sets");
    auto signed_out = client.get(arena_path(mirage));
    EXPECT_EQ(signed_out.status, 303u);
}

TEST_F(ArenasOverHttp, VotesChangeTheTallyAndRefusalsBecomeMessages)
{
    const std::string page = arena_path(dust2);
    auto before = client.get(page);
    EXPECT_NE(before.body.find(">93% · 43 votes<"), std::string::npos);
    auto voted = client.post(page + "/vote", "value=up&next=" + std::string("%2Fdashboard%2Farenas%2F") +
                                                 std::string(dust2));
    EXPECT_EQ(voted.status, 303u);
    EXPECT_EQ(voted.headers.get("location"), page);
    auto after = client.get(page);
    EXPECT_NE(after.body.find(">93% · 44 votes<"), std::string::npos);
    EXPECT_NE(after.body.find("name=\"value\" value=\"none\" class=\"app-btn app-btn-muted vote-btn vote-up\" "
                              "aria-pressed=\"true\""),
              std::string::npos);
    EXPECT_EQ(after.body.find("flash flash-"), std::string::npos);

    // Withdrawn again; an unknown word makes no call.
    client.post(page + "/vote", "value=none&next=%2F");
    EXPECT_EQ(client.requests("DELETE", "/v1/arenas/" + std::string(dust2) + "/vote").size(), 1u);
    auto odd = client.post(page + "/vote", "value=Up");
    EXPECT_EQ(odd.headers.get("location"), "/dashboard/arenas");
    EXPECT_EQ(client.requests("PUT", "/v1/arenas/").size(), 1u);

    // The player's own arena: the service's "vote.own".
    client.post(arena_path(anubis) + "/vote", "value=up&next=%2Fdashboard%2Farenas");
    EXPECT_NE(client.get("/dashboard/arenas").body.find(client.text("en", "error-vote-own")), std::string::npos);

    // A rate limit wins over any code.
    fail(devapi::FailureKind::rate_limited, "PUT", "v1/arenas/{arena}/vote");
    client.post(page + "/vote", "value=down&next=%2Fdashboard%2Farenas");
    EXPECT_NE(client.get("/dashboard/arenas").body.find(client.text("en", "error-rate_limited")), std::string::npos);

    // Sets: the id must be a set id; a dots-only arena id never reaches the service.
    EXPECT_EQ(client.post("/dashboard/sets/abc/vote", "value=up").status, 404u);
    auto dots = client.post("/dashboard/arenas/%2E%2E/vote", "value=up&next=%2Fdashboard%2Fsets");
    EXPECT_EQ(dots.headers.get("location"), "/dashboard/sets");
    EXPECT_NE(client.get("/dashboard/sets").body.find(client.text("en", "error-arena-not_found")), std::string::npos);

    // A vote on a row of a list comes back to that row, not to the top of the list.
    server.api().clear_failures();
    auto list = client.get("/dashboard/arenas").body;
    const std::string anchor = "vote-" + std::string(dust2);
    EXPECT_NE(list.find("id=\"" + anchor + "\""), std::string::npos) << list;
    EXPECT_NE(list.find("name=\"next\" value=\"/dashboard/arenas#" + anchor + "\""), std::string::npos);
    auto from_row = client.post(page + "/vote", "value=down&next=%2Fdashboard%2Farenas%23" + anchor);
    EXPECT_EQ(from_row.headers.get("location"), "/dashboard/arenas#" + anchor);
}

// What the player reads when the service refuses a vote: the page names the refusal, in the player's words.
TEST_F(ArenasOverHttp, ARefusedVoteSaysWhyOnThePage)
{
    struct Case {
        const char* code;
        const char* said;
    };
    const Case cases[] = {
        {"vote.own", "You cannot vote on your own arena or set."},
        {"vote.not_played", "Play it first: only players with a run can vote."},
        {"vote.invalid", "The vote was not understood. Try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        server.api().clear_failures();
        fail(devapi::FailureKind::refused, "PUT", "v1/arenas/{arena}/vote", c.code);
        auto voted = client.post(arena_path(dust2) + "/vote", "value=up&next=%2Fdashboard%2Farenas");
        EXPECT_EQ(voted.status, 303u);
        server.api().clear_failures();
        auto page = client.get("/dashboard/arenas").body;
        EXPECT_NE(page.find("<div class=\"flash flash-error\" role=\"status\">" + html_test::escaped(c.said) + "</div>"),
                  std::string::npos);
    }
}

TEST_F(ArenasOverHttp, ReportsAreSentOrRefusedWithAMessage)
{
    auto sent = client.post(arena_path(dust2) + "/report",
                            "reason=wrong_category&note=++too+easy++&next=%2Fdashboard%2Farenas");
    EXPECT_EQ(sent.status, 303u);
    EXPECT_EQ(sent.headers.get("location"), "/dashboard/arenas");
    EXPECT_NE(client.get("/dashboard/arenas").body.find(client.text("en", "report-sent")), std::string::npos);
    EXPECT_EQ(reports(), R"([{"kind":"arena","id":")" + std::string(dust2) +
                             R"(","reason":"wrong_category","note":"too easy"}])");

    // Sets take no "wrong_category"; the form is refused before any call.
    auto refused = client.post("/dashboard/sets/" + std::string(warm_up) + "/report", "reason=wrong_category");
    EXPECT_EQ(refused.headers.get("location"), "/dashboard/sets");
    EXPECT_NE(client.get("/dashboard/sets").body.find(client.text("en", "error-report-invalid")), std::string::npos);
    EXPECT_TRUE(client.requests("POST", "/v1/sets/").empty());

    // A blank note is left out; the player's own set is the service's "report.own".
    client.post("/dashboard/sets/" + std::string(warm_up) + "/report", "reason=offensive&note=+%0A+");
    EXPECT_EQ(client.requests("POST", "/v1/sets/" + std::string(warm_up) + "/reports").at(0).body,
              R"({"reason":"offensive"})");
    client.post("/dashboard/sets/" + std::string(my_set) + "/report", "reason=offensive");
    EXPECT_NE(client.get("/dashboard/sets").body.find(client.text("en", "error-report-own")), std::string::npos);
    EXPECT_EQ(client.post("/dashboard/sets/abc/report", "reason=offensive").status, 404u);
}

TEST_F(ArenasOverHttp, AddToSetAppendsCreatesAndTellsWhatHappened)
{
    const std::string back = "&next=%2Fdashboard%2Farenas%2F" + std::string(dust2);
    auto added = client.post(arena_path(dust2) + "/add-to-set", "set=" + std::string(my_set) + back);
    EXPECT_EQ(added.status, 303u);
    EXPECT_EQ(added.headers.get("location"), arena_path(dust2));
    EXPECT_NE(client.get(arena_path(dust2)).body.find(client.text("en", "set-flash-arena-added")), std::string::npos);
    auto put = client.requests("PUT", "/v1/sets/" + std::string(my_set));
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(test::PageServer::header(put[0], "if-match"), "\"4\""); // the document's revision
    EXPECT_NE(put[0].body.find(R"("ArenaIds":[")" + std::string(nuke) + R"(",")" + std::string(mirage) + R"(",")" +
                               std::string(dust2) + R"("])"),
              std::string::npos)
        << put[0].body;
    EXPECT_EQ(put[0].body.find("\"Revision\""), std::string::npos);

    client.post(arena_path(dust2) + "/add-to-set", "set=" + std::string(my_set) + back);
    EXPECT_NE(client.get(arena_path(dust2)).body.find(client.text("en", "set-flash-arena-already")),
              std::string::npos);
    EXPECT_EQ(client.requests("PUT", "/v1/sets/").size(), 1u);

    auto created = client.post(arena_path(dust2) + "/add-to-set", "set=new" + back);
    EXPECT_EQ(created.headers.get("location"), arena_path(dust2));
    auto posted = client.requests("POST", "/v1/sets");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, R"({"Name":"Dust2 long AWP duels","ArenaIds":[")" + std::string(dust2) + R"("]})");
    // The new set is among the player's sets now.
    auto page = client.get(arena_path(dust2));
    EXPECT_NE(page.body.find(client.text("en", "set-flash-created")), std::string::npos);
    EXPECT_EQ(count(page.body, ">Dust2 long AWP duels</button>"), 1u);

    EXPECT_EQ(client.post(arena_path(dust2) + "/add-to-set", "set=not-a-set").status, 404u);
    client.post(arena_path(dust2) + "/add-to-set", "set=00000000-0000-4000-8000-000000000000" + back);
    EXPECT_NE(client.get(arena_path(dust2)).body.find(client.text("en", "error-set-not_found")), std::string::npos);
}

TEST_F(ArenasOverHttp, CopiesGoWhereTheCopyLives)
{
    auto to_team = client.post(arena_path(anubis) + "/copy-to-team",
                               "team=+" + std::string("3F2A9C1E-7B4D-4E8A-B5C6-0D1E2F3A4B5C") + "+&next=%2F");
    EXPECT_EQ(to_team.status, 303u);
    EXPECT_EQ(to_team.headers.get("location"), "/dashboard/team/arenas?team=" + std::string(team));
    auto copied = client.requests("POST", "/v1/arenas/" + std::string(anubis) + "/copy");
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].body, R"({"team_id":")" + std::string(team) + R"("})");
    EXPECT_NE(client.get("/dashboard/arenas").body.find(client.text("en", "flash-team-arena-copied")),
              std::string::npos);

    auto mine = client.post(arena_path(ancient) + "/copy-to-mine", "team=" + std::string(team) + "&next=%2F");
    auto location = mine.headers.get("location").value_or("");
    ASSERT_TRUE(location.starts_with("/dashboard/arenas/")) << location;
    EXPECT_NE(location, arena_path(ancient));
    EXPECT_EQ(client.requests("POST", "/v1/arenas/" + std::string(ancient) + "/copy").at(0).body,
              R"({"team_id":null})");
    auto copy_page = client.get(std::string(location));
    ASSERT_EQ(copy_page.status, 200u);
    EXPECT_NE(copy_page.body.find(client.text("en", "flash-arena-copied-out")), std::string::npos);

    auto set_copy = client.post("/dashboard/sets/" + std::string(my_set) + "/copy-to-team", "team=" + std::string(team));
    EXPECT_EQ(set_copy.headers.get("location"), "/dashboard/team/sets?team=" + std::string(team));
    EXPECT_EQ(client.post("/dashboard/sets/" + std::string(my_set) + "/copy-to-team", "team=falcons").status, 404u);
    EXPECT_EQ(client.post("/dashboard/sets/%20" + std::string(my_set) + "/copy-to-team", "team=" + std::string(team))
                  .status,
              404u);

    // A team the service does not know: its refusal, back to the page.
    auto unknown = client.post(arena_path(anubis) + "/copy-to-team",
                               "team=00000000-0000-4000-8000-000000000000&next=%2Fdashboard%2Fsets");
    EXPECT_EQ(unknown.headers.get("location"), "/dashboard/sets");
    EXPECT_NE(client.get("/dashboard/sets").body.find(client.text("en", "error-team-not_found")), std::string::npos);
}

// An arena the service keeps in the old format is read only: its copy is refused and the page says why.
TEST_F(ArenasOverHttp, AnArenaInTheOldFormatIsNotCopied)
{
    const std::string old = "b17e8c9d-0fab-4ecd-a2d1-5a6b7c8d9e0f";
    base::json::Object arena;
    arena.insert_or_assign("id", old);
    arena.insert_or_assign("name", "Overpass old drills");
    arena.insert_or_assign("map", "de_overpass");
    arena.insert_or_assign("tags", base::json::Array{});
    arena.insert_or_assign("format", 1);
    arena.insert_or_assign("revision", 4);
    arena.insert_or_assign("visibility", "published");
    arena.insert_or_assign("official", false);
    arena.insert_or_assign("rated", false);
    arena.insert_or_assign("updated_at", "2024-06-01T08:00:00Z");
    server.api().add_arena(std::move(arena));

    for (const std::string where : {"/copy-to-mine", "/copy-to-team"}) {
        SCOPED_TRACE(where);
        auto refused = client.post(arena_path(old) + where,
                                   "team=" + std::string(team) + "&next=%2Fdashboard%2Fcommunity%2Farenas");
        EXPECT_EQ(refused.status, 303u);
        EXPECT_EQ(refused.headers.get("location"), "/dashboard/community/arenas");
        EXPECT_NE(client.get("/dashboard/community/arenas").body.find(client.text("en", "error-arena-format_mismatch")),
                  std::string::npos);
    }
}

TEST_F(ArenasOverHttp, NewTeamSetChecksItsName)
{
    std::string eighty;
    for (int i = 0; i < 80; ++i)
        eighty += "%C3%A9"; // é, one character of two bytes
    auto made = client.post("/dashboard/team/sets/new", "team=" + std::string(team) + "&name=++" + eighty + "++");
    auto location = made.headers.get("location").value_or("");
    EXPECT_TRUE(location.starts_with("/dashboard/my-sets/") && location.ends_with("?section=team")) << location;
    auto posted = client.requests("POST", "/v1/sets?team=" + std::string(team));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].body.ends_with(R"(","ArenaIds":[]})"));

    for (std::string name : {eighty + "x", std::string("+++"), std::string()}) {
        auto refused = client.post("/dashboard/team/sets/new", "team=" + std::string(team) + "&name=" + name);
        EXPECT_EQ(refused.headers.get("location"), "/dashboard/team/sets?team=" + std::string(team));
    }
    EXPECT_EQ(client.requests("POST", "/v1/sets").size(), 1u);
    EXPECT_EQ(client.post("/dashboard/team/sets/new", "team=x&name=a").status, 404u);
}

TEST_F(ArenasOverHttp, SetPageShowsItsRowsCountsAndActions)
{
    // An id in upper case is written in lower case in the page's links.
    auto official = client.get("/dashboard/sets/1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D");
    ASSERT_EQ(official.status, 200u);
    const std::string& body = official.body;
    EXPECT_NE(body.find("action=\"/dashboard/sets/" + std::string(warm_up) + "/unsave\""), std::string::npos);
    EXPECT_NE(body.find("action=\"/dashboard/sets/" + std::string(warm_up) + "/report\""), std::string::npos);
    EXPECT_NE(body.find("action=\"/dashboard/sets/" + std::string(warm_up) + "/vote\""), std::string::npos);
    EXPECT_NE(body.find("href=\"/dashboard/sets\" class=\"page-back\""), std::string::npos);
    // The set's own report offers three reasons, each of its two arenas' reports four.
    EXPECT_EQ(count(body, "name=\"reason\" value=\"impossible\" required"), 3u);
    EXPECT_EQ(count(body, "name=\"reason\" value=\"wrong_category\""), 2u);
    EXPECT_EQ(count(body, client.text("en", "report-title-set")), 1u);
    // Both arenas were cleared in the player's runs (one of them also failed once).
    EXPECT_EQ(count(body, "<span class=\"text-accent\">" + client.text("en", "set-arena-cleared") + "</span>"), 2u);
    EXPECT_EQ(client.requests("GET", "/v1/me/teams").size(), 0u);

    auto own = client.get("/dashboard/sets/" + std::string(my_set));
    ASSERT_EQ(own.status, 200u);
    EXPECT_NE(own.body.find("href=\"/dashboard/my-sets\" class=\"page-back\""), std::string::npos);
    EXPECT_NE(own.body.find("href=\"/dashboard/my-sets/" + std::string(my_set) + "\""), std::string::npos);
    EXPECT_EQ(own.body.find("action=\"/dashboard/sets/" + std::string(my_set) + "/report\""), std::string::npos);
    EXPECT_NE(own.body.find("action=\"/dashboard/sets/" + std::string(my_set) + "/copy-to-team\""), std::string::npos);
    // A private set has no vote row of its own.
    EXPECT_EQ(own.body.find("<span class=\"field\">" + client.text("en", "vote-group") + "</span>"),
              std::string::npos);

    EXPECT_EQ(client.get("/dashboard/sets/abc").status, 404u);
    EXPECT_EQ(client.get("/dashboard/sets/00000000-0000-4000-8000-000000000000").status, 404u);
}

} // namespace
