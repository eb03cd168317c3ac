// The zeduva lists, the team library's tabs and the search page over HTTP against the web API stand-in: every page
// in every language, what each asks the service, the radar drawn from a test map-art port, the team choice, and
// how failed lists show.
#include "core/tests/languages.h"
#include "core/tests/text_count.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/launcher/tests/team_library.h"
#include "core/launcher/tests/showcase_ports.h"
#include "core/launcher/tests/test_map_art.h"

#include "core/showcase/entry_task.h"
#include "core/showcase/showcase.h"
#include "core/showcase/worker.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view inferno_arena = "6c2f3d4e-5b6a-4f7e-9d8c-0b1c2d3e4f5a";

using test::count;

// A case-sensitive search for the exact bytes: attribute order, line breaks and escapes such as
// &#38; in an expected part must be as the page writes them.
bool has(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Every test gets its own port, server and client, so added teams, failures and logged calls do
// not reach the next test.
class LibraryOverHttp : public testing::Test {
protected:
    // The body runs after the members below are built, so the server is there. English is set
    // because many checks compare literal English words, such as "3 zeduvas".
    LibraryOverHttp() { state::set_locale(server.state(), "en"); }

    void fail(devapi::FailureKind kind, std::string path, unsigned status = 0)
    {
        devapi::FailureRule rule;
        rule.kind = kind;
        rule.method = "GET";
        rule.path = std::move(path);
        rule.code = "server_error";
        // Zero means that the caller chose no status, and the rule then keeps its own default.
        if (status != 0)
            rule.refused_status = status;
        server.api().inject_failure(rule).value();
    }

    // The logged GET targets that begin with the prefix, query included. A prefix may reach into
    // the query: "/v1/sets?section=published" leaves out calls for a team's sets. The log also
    // holds the calls of earlier page loads unless clear_log() was called, so later checks look at
    // back() alone.
    std::vector<std::string> targets(std::string_view prefix)
    {
        std::vector<std::string> found;
        for (const auto& logged : client.requests("GET", prefix))
            found.push_back(logged.target);
        return found;
    }

    // Declared before the server, which takes it while it is being built, and the client comes
    // last because it needs the server. The test keeps its share of the port, so a change made
    // here is seen by the running server.
    std::shared_ptr<test::TestMapArt> art = std::make_shared<test::TestMapArt>();
    test::PageServer server{{.setup = test::put_off_setup(), .map_art = art}};
    test::PageClient client{server};
};

// The locale changes on one running server, so each round also shows that the pages follow the new
// language at once. Expected words come from client.text() for the same language, not from
// literals.
TEST_F(LibraryOverHttp, EveryPageInEveryLanguage)
{
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        // Replaces the English set by the constructor, for this round only.
        state::set_locale(server.state(), std::string(code));
        auto zeduvas = client.get("/dashboard/zeduvas");
        // ASSERT ends the test here, since the text checks below would say little about an error
        // page; the start of the body is printed to show what came instead.
        ASSERT_EQ(zeduvas.status, 200u) << zeduvas.body.substr(0, 300);
        EXPECT_EQ(zeduvas.headers.get("content-type"), "text/html; charset=utf-8");
        test::expect_finished_texts(zeduvas.body);
        EXPECT_TRUE(has(zeduvas.body, "<title>" + client.text(code, "nav-zeduvas") + " · Marrowfin</title>"));
        EXPECT_EQ(count(zeduvas.body, "data-zeduva=\""), 6u); // the published zeduvas of no team
        EXPECT_TRUE(has(zeduvas.body, client.text(code, "zeduvas-from-published")));

        // A map without a chosen zeduva: the page then shows the hint that goes with the map.
        auto radar = client.get("/dashboard/zeduvas?map=de_inferno");
        ASSERT_EQ(radar.status, 200u);
        test::expect_finished_texts(radar.body);
        EXPECT_TRUE(has(radar.body, client.text(code, "zeduvas-map-hint")));

        auto community = client.get("/dashboard/community/zeduvas");
        ASSERT_EQ(community.status, 200u);
        test::expect_finished_texts(community.body);
        EXPECT_TRUE(has(community.body, "<title>" + client.text(code, "nav-community") + " · " +
                                            client.text(code, "community-tab-zeduvas") + " · Marrowfin</title>"));
        EXPECT_EQ(count(community.body, "data-zeduva=\""), 1u);

        // The tab's word serves as the path, the end of the text key and the link: "sets" gives
        // /dashboard/team/sets and "team-tab-sets".
        for (std::string_view tab : {"sets", "zeduvas"}) {
            auto page = client.get("/dashboard/team/" + std::string(tab));
            ASSERT_EQ(page.status, 200u) << tab;
            test::expect_finished_texts(page.body);
            EXPECT_TRUE(has(page.body, "<title>" + client.text(code, "team-title") + " · " +
                                           client.text(code, "team-tab-" + std::string(tab)) + " · Marrowfin</title>"));
            // Only the open tab's link carries aria-current, so finding it with this address shows
            // that the right tab is marked.
            EXPECT_TRUE(has(page.body, "href=\"/dashboard/team/" + std::string(tab) +
                                           "\" class=\"page-tab\" aria-current=\"page\""));
        }

        auto search = client.get("/dashboard/search?q=smoke");
        ASSERT_EQ(search.status, 200u);
        test::expect_finished_texts(search.body);
        EXPECT_TRUE(has(search.body, "data-group=\"sets\""));
        EXPECT_TRUE(has(search.body, "data-group=\"arenas\""));
        EXPECT_TRUE(has(search.body, "data-group=\"zeduvas\""));
        // With no q at all, the page asks for search words instead of showing groups.
        auto ask = client.get("/dashboard/search");
        ASSERT_EQ(ask.status, 200u);
        test::expect_finished_texts(ask.body);
        EXPECT_TRUE(has(ask.body, client.text(code, "search-ask")));
    }
}

// Four lists share one kind of page but not one source, so the first half compares the calls they
// make and the second half the filter bar and the empty texts.
TEST_F(LibraryOverHttp, ZeduvaListsAskForTheirSectionAndKeepTheirFilters)
{
    ASSERT_EQ(client.get("/dashboard/zeduvas").status, 200u);
    // The query is tidied before it is passed on: "+coffins+" is the word between two spaces and
    // goes out as q=coffins, and page=0 goes out as page=1.
    ASSERT_EQ(client.get("/dashboard/zeduvas?section=official&grenade=smoke&technique=Jump&q=+coffins+&page=0")
                  .status,
              200u);
    // The community tab fixes its section: "mine" in the query is passed over and
    // section=community is asked, while page=2 is kept.
    ASSERT_EQ(client.get("/dashboard/community/zeduvas?section=mine&page=2").status, 200u);
    // Likewise "official" gives way to section=team, with the player's own team filled in though
    // the query names none.
    ASSERT_EQ(client.get("/dashboard/team/zeduvas?section=official").status, 200u);
    // The whole list is compared, in order, so an extra or repeated call fails too. This has to
    // come before the page loads below, which add to the same log.
    EXPECT_EQ(targets("/v1/zeduvas"),
              (std::vector<std::string>{
                  "/v1/zeduvas?section=published&page=1&per_page=30",
                  "/v1/zeduvas?section=official&grenade=smoke&technique=Jump&q=coffins&page=1&per_page=30",
                  "/v1/zeduvas?section=community&page=2&per_page=30",
                  "/v1/zeduvas?section=team&team=" + std::string(test::falcon_five) + "&page=1&per_page=30"}));

    // The filter bar keeps the choices; the community tab and the team tab have no source row.
    auto filtered = client.get("/dashboard/zeduvas?grenade=smoke&section=official");
    EXPECT_TRUE(has(filtered.body, "<option value=\"smoke\" selected>Smoke</option>"));
    EXPECT_TRUE(has(filtered.body, "<option value=\"official\" selected>"));
    // The link that clears the filters leads to the bare list, with neither grenade nor section
    // left in it.
    EXPECT_TRUE(has(filtered.body, "<a href=\"/dashboard/zeduvas\" class=\"link self-center text-sm\">"));
    EXPECT_TRUE(has(filtered.body, "3 zeduvas"));
    auto community = client.get("/dashboard/community/zeduvas?section=mine");
    // No field named "section" may be in the form, even though this query carries one.
    EXPECT_FALSE(has(community.body, "name=\"section\""));
    EXPECT_TRUE(has(community.body, "Xbox smoke"));
    EXPECT_TRUE(has(community.body, "By Kite"));
    auto team = client.get("/dashboard/team/zeduvas");
    EXPECT_FALSE(has(team.body, "name=\"section\""));
    EXPECT_TRUE(has(team.body, "Mid window smoke"));
    EXPECT_EQ(count(team.body, "data-zeduva=\""), 1u);

    // Empty texts: filtered, unfiltered (the source alone is no filter), and a list that failed.
    auto none = client.get("/dashboard/zeduvas?q=nothing-like-this");
    // The paragraph is left open in the expected part, so more may follow the text; the unfiltered
    // case below also checks the closing tag.
    EXPECT_TRUE(has(none.body, "<div class=\"empty-state\"><p>" + client.text("en", "zeduvas-empty-filtered")));
    auto mine = client.get("/dashboard/zeduvas?section=mine");
    EXPECT_TRUE(has(mine.body, "<div class=\"empty-state\"><p>" + client.text("en", "zeduvas-empty") + "</p>"));
    // A refusal with status 500 leaves the page itself at 200: the failure is told in the list's
    // place, and no pager is drawn.
    fail(devapi::FailureKind::refused, "v1/zeduvas", 500);
    auto failed = client.get("/dashboard/zeduvas?grenade=smoke");
    ASSERT_EQ(failed.status, 200u);
    EXPECT_TRUE(has(failed.body, "<div class=\"empty-state\"><p>" + client.text("en", "search-group-failed")));
    EXPECT_FALSE(has(failed.body, "class=\"pager\""));
    // Without this, the refusal would still be in force when the next rule is added for the same
    // path.
    server.api().clear_failures();
    // An unauthorized answer is not shown as a failed list; it ends in a redirect to the login
    // page.
    fail(devapi::FailureKind::unauthorized, "v1/zeduvas");
    auto signed_out = client.get("/dashboard/zeduvas");
    EXPECT_EQ(signed_out.status, 303u);
    // A missing header becomes an empty text, which fails the check instead of reading a value
    // that is not there.
    EXPECT_TRUE(signed_out.headers.get("location").value_or("").starts_with("/login"));
}

TEST_F(LibraryOverHttp, RadarOfTheChosenMapMarksTheChosenThrow)
{
    // A zeduva is chosen by its arena's id and its own, joined with a colon.
    const std::string coffins = std::string(inferno_arena) + ":z1";
    auto page = client.get("/dashboard/zeduvas?map=de_inferno&zeduva=" + coffins);
    ASSERT_EQ(page.status, 200u);
    EXPECT_TRUE(has(page.body, "<svg viewBox=\"0 0 1024 1024\""));
    // The picture's address carries the port's stamp as b.
    EXPECT_TRUE(has(page.body, "<image href=\"/game/maps/de_inferno/radar.png?b=1.40.8.5_test\""));
    // All three throws of the map are marked, not just the chosen one.
    EXPECT_EQ(count(page.body, "data-throw=\""), 3u);
    // The chosen throw: its mark and its row; the other marks link to the page with their zeduva chosen.
    EXPECT_TRUE(has(page.body, "data-throw=\"" + coffins + "\" aria-current=\"true\""));
    // The line is in the units of the 1024 by 1024 viewBox above.
    EXPECT_TRUE(has(page.body, "<line x1=\"844.6\" y1=\"552.4\" x2=\"506.3\" y2=\"359.2\" class=\"stroke-accent\""));
    EXPECT_TRUE(has(page.body, "data-zeduva=\"" + coffins + "\" aria-current=\"true\""));
    // In the chosen mark aria-current follows data-throw; here aria-label follows at once, so this
    // part also shows that z2 is not marked as chosen.
    EXPECT_EQ(count(page.body, "data-throw=\"" + std::string(inferno_arena) + ":z2\" aria-label=\""), 1u);
    // In the link the colon is percent-encoded, so ":z2" becomes "%3Az2", and the ampersand is
    // written as &#38; for HTML.
    EXPECT_TRUE(has(page.body, "<a href=\"/dashboard/zeduvas?map=de_inferno&#38;zeduva=" + std::string(inferno_arena) +
                                   "%3Az2\" data-throw=\""));
    // The nameless zeduva's mark is titled with its arena, and named so for screen readers, to which the radar is
    // a group of links, not one picture.
    EXPECT_TRUE(has(page.body, "<title>Inferno banana smokes</title>"));
    EXPECT_TRUE(has(page.body, "aria-label=\"Inferno banana smokes\">\n<title>"));

    // No radar for the map, no map at all, or no game: the list alone.
    for (std::string target : {"/dashboard/zeduvas?map=de_mirage", "/dashboard/zeduvas"}) {
        SCOPED_TRACE(target);
        auto plain = client.get(target);
        EXPECT_FALSE(has(plain.body, "<figure"));
        EXPECT_TRUE(has(plain.body, "<ol class=\"app-card flex flex-col\">"));
    }
    // Taking the stamp from the shared port stands for having no game. The same map drew its radar
    // above, so the figure's absence now comes from the stamp alone.
    art->stamp.reset();
    EXPECT_FALSE(has(client.get("/dashboard/zeduvas?map=de_inferno").body, "<figure"));
}

// Starts with one team and adds the second halfway, so both halves run on the same server and the
// order of the steps matters.
TEST_F(LibraryOverHttp, TeamTabsChooseTheTeamAndCarryIt)
{
    // One team: no chooser, and no link of the tab carries a team.
    auto single = client.get("/dashboard/team/zeduvas?team=" + std::string(test::night_owls));
    EXPECT_FALSE(has(single.body, "<select name=\"team\""));
    EXPECT_FALSE(has(single.body, "href=\"/dashboard/team/sets?team="));
    EXPECT_FALSE(has(single.body, "<input type=\"hidden\" name=\"team\""));

    test::add_second_team(server);
    const std::string falcon(test::falcon_five);
    const std::string owls(test::night_owls);
    // The owned team comes first and is shown when the query names no team of the player.
    for (const std::string& query :
         std::vector<std::string>{"", "?team=abc", "?team=", "?TEAM=" + owls, "?team=2b3c4d5e-6f7a-4b8c-9dae-1f2a3b4c5d6e"}) {
        SCOPED_TRACE(query);
        auto page = client.get("/dashboard/team/zeduvas" + query);
        ASSERT_EQ(page.status, 200u);
        EXPECT_TRUE(has(page.body, "<option value=\"" + falcon + "\" selected>Falcon Five</option>"));
        EXPECT_TRUE(has(page.body, "Mid window smoke"));
    }
    // The team is given twice, and the first one counts: Night Owls is shown, not Falcon Five.
    auto owls_page = client.get("/dashboard/team/zeduvas?team=" + owls + "&team=" + falcon + "&map=de_inferno");
    ASSERT_EQ(owls_page.status, 200u);
    EXPECT_TRUE(has(owls_page.body, "<option value=\"" + owls + "\" selected>Night Owls</option>"));
    EXPECT_TRUE(has(owls_page.body, "Owl nest smoke"));
    EXPECT_FALSE(has(owls_page.body, "Mid window smoke"));
    // The tabs, the filter form, the clear link and the radar's marks keep the team.
    EXPECT_TRUE(has(owls_page.body, "href=\"/dashboard/team/sets?team=" + owls + "\""));
    EXPECT_TRUE(has(owls_page.body, "<input type=\"hidden\" name=\"team\" value=\"" + owls + "\">"));
    EXPECT_TRUE(has(owls_page.body, "href=\"/dashboard/team/zeduvas?team=" + owls + "\" class=\"link"));
    // The mark's link holds both the chosen zeduva and the team; without the team, following it
    // would fall back to the owned team's list.
    EXPECT_TRUE(has(owls_page.body, "zeduva=c1d2e3f4-a5b6-4c7d-8e9f-0a1b2c3d4e5f%3An1&#38;team=" + owls));
    // Earlier loads in this test logged calls as well, so only the last one is compared.
    EXPECT_EQ(targets("/v1/zeduvas").back(),
              "/v1/zeduvas?section=team&team=" + owls + "&map=de_inferno&page=1&per_page=30");

    auto sets = client.get("/dashboard/team/sets?team=" + owls);
    ASSERT_EQ(sets.status, 200u);
    EXPECT_TRUE(has(sets.body, "<div class=\"empty-state\"><p>" + client.text("en", "team-library-empty")));
    EXPECT_TRUE(has(sets.body, "<input type=\"hidden\" name=\"team\" value=\"" + owls + "\">"));
    // The new-set form is named by its hidden heading, as on the player's own sets page.
    EXPECT_TRUE(has(sets.body, "action=\"/dashboard/team/sets/new\" class=\"app-card flex flex-wrap items-end gap-3 p-4\" "
                               "aria-labelledby=\"new-set-heading\">\n<h2 id=\"new-set-heading\" class=\"sr-only\">" +
                                   client.text("en", "team-set-new") + "</h2>"));
    // No team in the query again: the choice of Night Owls made above lives in the links, not in
    // the session.
    auto falcon_sets = client.get("/dashboard/team/sets");
    EXPECT_TRUE(has(falcon_sets.body, "Falcon Five strats"));
    EXPECT_EQ(targets("/v1/sets").back(),
              "/v1/sets?section=team&team=" + falcon + "&sort=name&page=1&per_page=24");
}

// Checks the edges of a page of 30: 31 entries need a second page with one entry, and exactly 30
// need no pager.
TEST_F(LibraryOverHttp, ZeduvasPageThirtyAtATime)
{
    test::add_second_team(server);
    const std::string owls(test::night_owls);
    // Thirty are added, n2 to n31; the second team brings n1 with it, which makes 31.
    for (int i = 2; i <= 31; ++i) {
        base::json::Object zeduva;
        zeduva.insert_or_assign("arena_id", "c1d2e3f4-a5b6-4c7d-8e9f-0a1b2c3d4e5f");
        zeduva.insert_or_assign("zeduva_id", "n" + std::to_string(i));
        zeduva.insert_or_assign("name", "Owl line-up " + std::to_string(i));
        // The zeduva that came with the team is no flash, so the flash filter further down leaves
        // exactly these 30.
        zeduva.insert_or_assign("grenade", "flash");
        zeduva.insert_or_assign("technique", "Run");
        zeduva.insert_or_assign("map", "de_nuke");
        zeduva.insert_or_assign("arena_name", "Owls on Nuke");
        zeduva.insert_or_assign("official", false);
        zeduva.insert_or_assign("updated_at", "2025-02-06T10:00:00Z");
        base::json::Object ref;
        // The id ties the entry to the team whose list is asked for below.
        ref.insert_or_assign("id", owls);
        ref.insert_or_assign("name", "Night Owls");
        zeduva.insert_or_assign("team", std::move(ref));
        server.api().add_zeduva(std::move(zeduva));
    }
    auto first = client.get("/dashboard/team/zeduvas?team=" + owls);
    ASSERT_EQ(first.status, 200u);
    EXPECT_EQ(count(first.body, "data-zeduva=\""), 30u);
    EXPECT_TRUE(has(first.body, "31 zeduvas"));
    EXPECT_TRUE(has(first.body, "<a href=\"/dashboard/team/zeduvas?page=2&#38;team=" + owls + "\" class=\"app-btn app-btn-muted\" rel=\"next\">"));
    auto second = client.get("/dashboard/team/zeduvas?team=" + owls + "&page=2");
    EXPECT_EQ(count(second.body, "data-zeduva=\""), 1u);
    // The link back to the first page leaves the page number out instead of writing page=1.
    EXPECT_TRUE(has(second.body, "<a href=\"/dashboard/team/zeduvas?team=" + owls + "\" class=\"app-btn app-btn-muted\" rel=\"prev\">"));
    EXPECT_FALSE(has(second.body, "rel=\"next\""));
    // Thirty fit on one page: no pager.
    auto flashes = client.get("/dashboard/team/zeduvas?team=" + owls + "&grenade=flash");
    EXPECT_TRUE(has(flashes.body, "30 zeduvas"));
    EXPECT_FALSE(has(flashes.body, "class=\"pager\""));
}

TEST_F(LibraryOverHttp, UnnamedTeamIsLabelledByItsOwner)
{
    // With false the second team is added without a name, so the chooser has to build a label.
    test::add_second_team(server, false);
    auto page = client.get("/dashboard/team/arenas");
    ASSERT_EQ(page.status, 200u);
    EXPECT_TRUE(has(page.body, ">team of Rhea</option>"));
}

// Uses no fixture because the session must be in the store before the server is built; this
// player, unlike the fixture's, has no team.
TEST(LibraryWithoutTeam, EveryTabSendsToTheTeamPage)
{
    auto store = std::make_shared<test::MemorySessionStore>();
    store->stored = "marrowfin-dev-token-rook";
    test::PageServer server{{.store = store, .setup = test::put_off_setup()}};
    test::PageClient client{server};
    for (std::string tab : {"sets", "arenas", "zeduvas"}) {
        SCOPED_TRACE(tab);
        auto reply = client.get("/dashboard/team/" + tab);
        EXPECT_EQ(reply.status, 303u);
        // The address is compared whole: each tab sends to the team page itself, with no query
        // added.
        EXPECT_EQ(reply.headers.get("location"), "/dashboard/team");
    }
}

// The first checks need an empty log, so the pages without search words must be loaded before any
// real search.
TEST_F(LibraryOverHttp, SearchAsksOnlyWhatItShows)
{
    // Without search words nothing is asked.
    for (std::string target : {"/dashboard/search", "/dashboard/search?q=+++&group=sets"}) {
        auto page = client.get(target);
        ASSERT_EQ(page.status, 200u);
        EXPECT_TRUE(has(page.body, "<div class=\"empty-state\"><p>" + client.text("en", "search-ask")));
        // The field takes the focus only while there is nothing to show; the overview below must
        // not have it.
        EXPECT_TRUE(has(page.body, " autofocus>"));
    }
    EXPECT_TRUE(targets("/v1/sets").empty());
    EXPECT_TRUE(targets("/v1/arenas").empty());
    EXPECT_TRUE(targets("/v1/zeduvas").empty());

    // The overview has no pages of its own: page=4 is dropped, and each group is asked for its
    // first six.
    auto overview = client.get("/dashboard/search?q=smoke&page=4");
    ASSERT_EQ(overview.status, 200u);
    EXPECT_EQ(targets("/v1/sets?section=published"),
              (std::vector<std::string>{"/v1/sets?section=published&q=smoke&page=1&per_page=6"}));
    EXPECT_EQ(targets("/v1/arenas"),
              (std::vector<std::string>{"/v1/arenas?section=published&q=smoke&page=1&per_page=6"}));
    EXPECT_EQ(targets("/v1/zeduvas"), (std::vector<std::string>{"/v1/zeduvas?q=smoke&page=1&per_page=6"}));
    // Arenas were found: the runs and the teams' sets were asked for the rows.
    EXPECT_EQ(targets("/v1/me/runs").size(), 1u);
    EXPECT_TRUE(has(overview.body, "value=\"smoke\" maxlength=\"80\""));
    EXPECT_TRUE(has(overview.body, "data-zeduva=\""));
    EXPECT_FALSE(has(overview.body, "class=\"pager\""));
    EXPECT_FALSE(has(overview.body, " autofocus>"));

    // Empties the log, so that the checks below see only what the search in one group asks.
    server.api().clear_log();
    auto past_end = client.get("/dashboard/search?q=smoke&group=arenas&page=3&sort=voted");
    ASSERT_EQ(past_end.status, 200u);
    EXPECT_TRUE(targets("/v1/sets?section=published").empty());
    EXPECT_TRUE(targets("/v1/zeduvas").empty());
    // A single group passes on the sort and the page, and asks for 24 at a time instead of six.
    EXPECT_EQ(targets("/v1/arenas"),
              (std::vector<std::string>{"/v1/arenas?section=published&q=smoke&sort=voted&page=3&per_page=24"}));
    // Page 3 of one page holds nothing: the search says so, and nothing else.
    EXPECT_TRUE(has(past_end.body, "Nothing found for “smoke”."));
    EXPECT_FALSE(has(past_end.body, client.text("en", "search-all-results")));

    auto arenas = client.get("/dashboard/search?q=smoke&group=arenas&sort=voted");
    // The link back to the overview keeps the words and the sort but drops the group.
    EXPECT_TRUE(has(arenas.body, "<a href=\"/dashboard/search?q=smoke&#38;sort=voted\" class=\"link"));
    EXPECT_TRUE(has(arenas.body, "data-group=\"arenas\""));
    EXPECT_FALSE(has(arenas.body, "data-group=\"sets\""));
    EXPECT_FALSE(has(arenas.body, client.text("en", "search-show-all")));

    // Nothing anywhere.
    auto nothing = client.get("/dashboard/search?q=nothing-like-this");
    EXPECT_TRUE(has(nothing.body, "<div class=\"empty-state\"><p>Nothing found for “nothing-like-this”.</p></div>"));
}

TEST_F(LibraryOverHttp, SearchedSetsShowTheirMapsArtwork)
{
    // The port has no artwork until this is set, so it must come before the page load. The radar's
    // bytes serve as the picture; the test looks only at the addresses.
    art->artwork_png = test::radar_png;
    auto page = client.get("/dashboard/search?q=smoke&group=sets");
    ASSERT_EQ(page.status, 200u);
    // The map's name is left open after "de_", as any found set's map will do.
    EXPECT_TRUE(has(page.body, "<img class=\"map-art\" src=\"/game/maps/de_")) << page.body.substr(0, 400);
    EXPECT_TRUE(has(page.body, "/art.png?b=1.40.8.5_test\""));
}

TEST_F(LibraryOverHttp, SearchShowsFailedGroupsAndEndsOnLostSessions)
{
    // The words match nothing in the groups that do answer. The page still may not say "Nothing
    // found", because what the failed group holds is unknown.
    fail(devapi::FailureKind::refused, "v1/sets", 500);
    auto one_failed = client.get("/dashboard/search?q=nothing-like-this");
    ASSERT_EQ(one_failed.status, 200u);
    EXPECT_TRUE(has(one_failed.body, "data-group=\"sets\""));
    EXPECT_TRUE(has(one_failed.body, client.text("en", "search-group-failed")));
    EXPECT_FALSE(has(one_failed.body, "Nothing found"));
    server.api().clear_failures();

    // Only the chosen group is asked, so its failure alone is the page's.
    fail(devapi::FailureKind::bad_gateway, "v1/zeduvas");
    auto chosen = client.get("/dashboard/search?q=smoke&group=zeduvas");
    EXPECT_EQ(chosen.status, 503u);
    // The same failure is still in force: it fails the page that shows only this group, but not
    // the overview, which has other groups to show.
    auto overview = client.get("/dashboard/search?q=smoke");
    EXPECT_EQ(overview.status, 200u);
    server.api().clear_failures();

    // A lost session is different from a failed group: one unauthorized answer sends the whole
    // overview to the login page.
    fail(devapi::FailureKind::unauthorized, "v1/zeduvas");
    auto signed_out = client.get("/dashboard/search?q=smoke");
    EXPECT_EQ(signed_out.status, 303u);
    EXPECT_TRUE(signed_out.headers.get("location").value_or("").starts_with("/login"));
}

// Training pages with a showcase that can draw: the search results are the same cards as the lists' and ask for
// their posters as the lists do; an arena's page shows its viewer, the posters of the sets that list it, and to its
// owner the note that no clear is recorded for the arena's rules.
class PicturesOnTrainingPages : public testing::Test {
protected:
    // The order counts: the showcase is held before the server that uses it starts, and the client
    // is made last, for the finished server.
    void SetUp() override
    {
        showcase_ = showcase::new_showcase(std::make_shared<test::DrawingPort>(),
                                           std::make_shared<ports::NoGameWatch>(), temp_.path());
        {
            // No helper can be started here: the entries wait instead of failing.
            auto lock = showcase_->lock_state();
            // Set under the state's lock, which the inner block gives back before the server is
            // built.
            showcase_->work().holds = 1;
        }
        server_ = std::make_unique<test::PageServer>(test::PageServerOptions{
            .setup = test::put_off_setup(), .map_art = std::make_shared<test::StampedArt>(), .showcase = showcase_});
        state::set_locale(server_->state(), "en");
        client_ = std::make_unique<test::PageClient>(*server_);
    }
    void TearDown() override
    {
        // The worker is stopped while the server is still there, and only then is the server
        // dropped.
        showcase::stop_worker_at_exit(showcase_);
        server_.reset();
    }

    // Declared first and so destroyed last: the folder outlives this fixture's hold on the
    // showcase that was given its path.
    platform::testing::TempFolder temp_;
    std::shared_ptr<showcase::Showcase> showcase_;
    std::unique_ptr<test::PageServer> server_;
    std::unique_ptr<test::PageClient> client_;
};

TEST_F(PicturesOnTrainingPages, EveryGroupAsksForItsPosters)
{
    auto page = client_->get("/dashboard/search?q=smoke");
    ASSERT_EQ(page.status, 200u);
    // The groups are asserted first, so that a missing slot below means a missing poster request
    // and not an empty search.
    ASSERT_TRUE(has(page.body, "data-group=\"sets\""));
    ASSERT_TRUE(has(page.body, "data-group=\"arenas\""));
    ASSERT_TRUE(has(page.body, "data-group=\"zeduvas\""));
    EXPECT_TRUE(has(page.body, "data-showcase-slot=\"set:"));
    EXPECT_TRUE(has(page.body, "data-showcase-slot=\"arena:"));
    EXPECT_TRUE(has(page.body, "data-showcase-slot=\"zeduva:"));
    EXPECT_TRUE(has(page.body, "/assets/js/showcase.js")) << "the page follows the posters with its script";

    // Without search words nothing is asked, and the page loads no script.
    auto empty = client_->get("/dashboard/search");
    EXPECT_FALSE(has(empty.body, "/assets/js/showcase.js"));
}

TEST_F(PicturesOnTrainingPages, TheSetsThatListAnArenaAskForTheirPostersOnItsPage)
{
    // The official Mirage arena, which the official warm-up set lists.
    auto page = client_->get("/dashboard/arenas/5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f");
    ASSERT_EQ(page.status, 200u);
    // The search for a set's slot starts at the grid, so a slot higher up on the page cannot
    // satisfy it.
    auto grid = page.body.find("<div class=\"set-grid\">");
    ASSERT_NE(grid, std::string::npos) << "the sets that list the arena";
    EXPECT_NE(page.body.find("data-showcase-slot=\"set:", grid), std::string::npos);
}

TEST_F(PicturesOnTrainingPages, TheOwnerIsToldWhenTheArenaHasNoClearForItsRules)
{
    // What the page's showcase question leads to in the background: the session fetches and keeps the documents.
    contract::client::RequestContext context;
    context.bearer_token = "marrowfin-dev-token";
    auto session = web::with_token_digest(context, "marrowfin-dev-token");
    constexpr std::string_view nuke = "8e4b5f6a-7d8c-4b9a-bfae-2d3e4f5a6b7c";  // the player's, no solution
    constexpr std::string_view dust2 = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b"; // another player's
    // Documents are kept for both arenas, so the note's absence on the second page comes from who
    // owns it and not from documents that were never fetched.
    for (std::string_view arena : {nuke, dust2}) {
        auto kept = showcase::entry_task(*showcase_, *server_->state().api, std::string(arena), session,
                                         std::chrono::steady_clock::now(), showcase::FetchMode::Page);
        // Any other alternative would mean that the documents are not at hand yet, and the pages
        // below would then prove nothing about the note.
        ASSERT_TRUE(std::holds_alternative<showcase::documents::Shared>(kept)) << arena;
    }
    const std::string note = client_->text("en", "showcase-owner-no-solution");
    auto own = client_->get("/dashboard/arenas/" + std::string(nuke));
    ASSERT_EQ(own.status, 200u);
    EXPECT_TRUE(has(own.body, "data-showcase")) << "the viewer is shown";
    EXPECT_TRUE(has(own.body, note));
    auto other = client_->get("/dashboard/arenas/" + std::string(dust2));
    ASSERT_EQ(other.status, 200u);
    EXPECT_FALSE(has(other.body, note)) << "only the owner records a clear";
}

TEST_F(PicturesOnTrainingPages, TheOverviewsOfficialSetsAskForTheirPosters)
{
    auto page = client_->get("/dashboard");
    ASSERT_EQ(page.status, 200u);
    // The slot names the kind and the id, so this looks for one particular set and not just any
    // poster.
    EXPECT_TRUE(has(page.body, "data-showcase-slot=\"set:1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d\""));
    EXPECT_TRUE(has(page.body, "/assets/js/showcase.js"));
}

} // namespace
