// The arena and set lists over a catalogue of many rows, with many equal sort keys: each page of every sort and
// filter the list routes take holds the rows a plain reading gives (keep the rows that pass, order them stably, cut
// the page), before and after each kind of write that changes rows: what the lists keep of the rows must follow.
#include "tools/devapi/tests/running_server.h"

#include "tools/devapi/json_access.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace devapi::testing;
using base::json::Array;
using base::json::Object;
using base::json::Value;

// Rows with this owner are the ones the tests expect under `section=mine`, so it has to be the
// account the requests are made as.
constexpr std::string_view player = "76561198012345678";
constexpr std::string_view other_player = "76561198087654321";
const std::string team_id = "3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c";
// Every name starts with the three characters `de_`, which `arena_row` cuts off to build a
// readable name.
constexpr std::string_view maps[] = { "de_mirage", "de_inferno", "de_dust2", "de_nuke" };
constexpr std::string_view categories[] = { "retake", "utility", "aim" };
constexpr std::string_view times[] = { "2025-03-01T12:00:00Z", "2025-04-02T08:30:00Z", "2024-12-24T18:00:00Z" };

// Gives a fixed id for a kind and a number; arenas use `b` and sets use `c`, so the two never
// collide. The number is written as twelve hex digits: `uuid('b', 31)` ends in `00000000001f`. The
// result has 36 characters, which fits the buffer with its closing null.
std::string uuid(char kind, int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c0000000-0000-4000-8000-%012x", kind, static_cast<unsigned>(n));
    return text;
}

Object team_ref()
{
    Object team;
    team.insert_or_assign("id", team_id);
    team.insert_or_assign("name", "Falcon Five");
    return team;
}

// Rows whose sort keys repeat often (a few names, times, vote counts), so that the order of equal rows shows.
Object arena_row(int i)
{
    // Own arenas are 1, 7, 13, 19, 25, 31 and so on. Of these only every second one is published
    // (1, 13, 25), the others are private (7, 19, 31). The write tests count on this: they publish
    // 31, unpublish 13 and vote only on arenas of the other player.
    bool own = i % 6 == 1;
    bool published = !own || i % 12 == 1;
    Object row;
    row.insert_or_assign("id", uuid('b', i));
    // 37 numbers and 4 maps make 148 different names, so among 900 rows each name comes up about
    // six times. Arena 5 is `Drill 5 on inferno`.
    row.insert_or_assign("name", "Drill " + std::to_string(i % 37) + " on " + std::string(maps[i % 4]).substr(3));
    row.insert_or_assign("map", std::string(maps[i % 4]));
    Array tags;
    tags.emplace_back(i % 3 == 0 ? "drill" : "warmup");
    row.insert_or_assign("tags", std::move(tags));
    row.insert_or_assign("ranked", i % 5 == 0 ? Value("ranked_5v5") : Value());
    row.insert_or_assign("format", i % 11 == 0 ? 1 : 2);
    row.insert_or_assign("owner", std::string(own ? player : other_player));
    row.insert_or_assign("visibility", published ? "published" : "private");
    row.insert_or_assign("official", i % 17 == 0);
    row.insert_or_assign("updated_at", std::string(times[i % 3]));
    row.insert_or_assign("category", std::string(categories[i % 3]));
    row.insert_or_assign("brief", i % 4 == 0 ? "Bots peek from the usual angles." : "Hold the site.");
    // Null for private rows and for odd numbers, so the `newest` order also meets rows where it
    // must fall back to `updated_at`.
    row.insert_or_assign("published_at", published && i % 2 == 0 ? Value(std::string(times[(i / 2) % 3])) : Value());
    // Up votes run from 0 to 8 and down votes from 0 to 3, so the difference lies between -3
    // (arena 27) and 8 (arena 8) and hundreds of rows tie.
    row.insert_or_assign("votes_up", i % 9);
    row.insert_or_assign("votes_down", i % 4);
    row.insert_or_assign("can_vote", published && !own);
    // Some team arenas are also the player's own, such as 19. Those must show up under the team
    // and not under `mine`.
    row.insert_or_assign("team", i % 8 == 3 ? Value(team_ref()) : Value());
    row.insert_or_assign("may_change", own);
    return row;
}

devapi::SetEntry set_row(int i, int arenas)
{
    // Own sets are 1, 5, 9, 13 and so on. Those with a remainder of 5 by 8 (5, 13, 21) are
    // published and belong to the team; the rest (1, 9, 17) are private and have no team.
    bool own = i % 4 == 1;
    Object row;
    row.insert_or_assign("id", uuid('c', i));
    row.insert_or_assign("name", "Routine " + std::to_string(i % 23));
    row.insert_or_assign("map", std::string(maps[i % 4]));
    Array maps_held;
    maps_held.emplace_back(std::string(maps[i % 4]));
    // Every fifth set holds a second map that is not its main one. Set 0 has `de_mirage` as `map`
    // but also lists `de_inferno`, so a map filter that reads only `map` would miss it.
    if (i % 5 == 0)
        maps_held.emplace_back(std::string(maps[(i + 1) % 4]));
    row.insert_or_assign("maps", std::move(maps_held));
    Array ids;
    // Three arenas in a row for each set: set 2 holds 6, 7 and 8. With 300 sets and 900 arenas
    // each arena is in exactly one of them; the remainder wraps higher set numbers back to the
    // start, so set 301 holds 3, 4 and 5.
    for (int k = 0; k < 3; ++k)
        ids.emplace_back(uuid('b', (i * 3 + k) % arenas));
    row.insert_or_assign("arena_ids", std::move(ids));
    Array held_categories;
    held_categories.emplace_back(std::string(categories[i % 3]));
    row.insert_or_assign("categories", std::move(held_categories));
    row.insert_or_assign("owner", std::string(own ? player : other_player));
    row.insert_or_assign("visibility", own && i % 8 != 5 ? "private" : "published");
    row.insert_or_assign("official", i % 13 == 0);
    row.insert_or_assign("updated_at", std::string(times[i % 3]));
    row.insert_or_assign("description", i % 2 == 0 ? "Three drills in a row." : "Warm up.");
    row.insert_or_assign("saves", i % 7);
    // Sets 2, 11, 20 and so on start out saved. The write tests unsave 2 and save 3, which moves
    // rows both out of and into `section=saved`.
    row.insert_or_assign("saved", i % 9 == 2);
    // Shifted by one against `updated_at`, so `newest` and `updated` put the sets in different
    // orders.
    row.insert_or_assign("published_at", own ? Value() : Value(std::string(times[(i + 1) % 3])));
    row.insert_or_assign("votes_up", i % 6);
    row.insert_or_assign("votes_down", i % 3);
    row.insert_or_assign("can_vote", !own);
    row.insert_or_assign("may_change", own);
    row.insert_or_assign("team", own && i % 8 == 5 ? Value(team_ref()) : Value());
    return { std::move(row), Object() };
}

// The reading of the rows the test holds itself, member by member.
std::string text_of(const Object& row, std::string_view name)
{
    const auto* text = devapi::text_member(row, name);
    return text ? *text : std::string();
}

std::int64_t integer_of(const Object& row, std::string_view name)
{
    return devapi::integer_member(row, name).value_or(0);
}

bool holds(const Object& row, std::string_view name, std::string_view wanted)
{
    auto texts = devapi::text_list(row, name);
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

std::string lower(std::string text)
{
    // The cast to `unsigned char` is needed because `tolower` is undefined for a negative value
    // other than EOF, which a plain `char` can be for bytes above 127.
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string team_of(const Object& row)
{
    const auto* team = devapi::object_member(row, "team");
    return team ? text_of(*team, "id") : std::string();
}

// Says what each section must hold. The sections overlap: an official arena that is published and
// has no team is in both `official` and `published`, but not in `community`. The generated arenas
// have no `saved` member, so none of them is in `saved`. The final return stands for `team` and
// would also take a misspelt section, so a new section needs its own branch above it.
bool in_section(const Object& row, std::string_view section)
{
    bool official = devapi::bool_member(row, "official").value_or(false);
    bool published = text_of(row, "visibility") == "published";
    bool no_team = team_of(row).empty();
    if (section == "official")
        return official;
    if (section == "community")
        return !official && published && no_team;
    if (section == "mine")
        return text_of(row, "owner") == player && no_team;
    if (section == "published")
        return published && no_team;
    if (section == "saved")
        return devapi::bool_member(row, "saved").value_or(false);
    return !no_team;
}

using Keep = std::function<bool(const Object&)>;
using Before = std::function<bool(const Object&, const Object&)>;

// A query paired with the rule the rows in its answer must obey. `query` has no leading `?` or
// `&`, since `expect_pages` joins the parts; an empty one asks for the whole list.
struct Filter {
    std::string query; // appended to the list's path
    Keep keeps;
};

// A sort word paired with its comparison. `before` must be false for equal rows in both
// directions, as `std::stable_sort` requires; ties then keep the order of the unsorted list, which
// is what the server has to do as well.
struct Order {
    std::string word; // empty: the rows' own order
    Before before;
};

std::int64_t net(const Object& row) { return integer_of(row, "votes_up") - integer_of(row, "votes_down"); }

// The times share one fixed-width UTC form, so comparing them as text puts them in order of time.
std::string newest_key(const Object& row)
{
    auto published = text_of(row, "published_at");
    return published.empty() ? text_of(row, "updated_at") : published;
}

// Both lists are asked for every sort word here. Names compare character by character, so `Drill
// 10` comes before `Drill 2`. The generated arenas have no `saves`, so under `popular` they all
// count as 0 and must stay in their own order.
std::vector<Order> orders()
{
    return {
        { "", nullptr },
        { "name", [](const Object& a, const Object& b) { return text_of(a, "name") < text_of(b, "name"); } },
        { "newest", [](const Object& a, const Object& b) { return newest_key(a) > newest_key(b); } },
        { "updated",
            [](const Object& a, const Object& b) { return text_of(a, "updated_at") > text_of(b, "updated_at"); } },
        { "voted", [](const Object& a, const Object& b) { return net(a) > net(b); } },
        { "recommended",
            [](const Object& a, const Object& b) {
                bool official_a = devapi::bool_member(a, "official").value_or(false);
                bool official_b = devapi::bool_member(b, "official").value_or(false);
                // When just one of the two is official, that one goes first whatever its votes;
                // otherwise the net votes decide, the higher first.
                return official_a != official_b ? official_a : net(a) > net(b);
            } },
        { "popular", [](const Object& a, const Object& b) { return integer_of(a, "saves") > integer_of(b, "saves"); } },
    };
}

// The filters both lists take. `search_member` names the second text that `q` looks through
// besides the name: `brief` for arenas and `description` for sets. The lambda keeps only a view of
// it, so callers must pass text that outlives the filters, such as a literal.
std::vector<Filter> common_filters(std::string_view search_member)
{
    // `q=ine%201` also tests the decoding of the query: it means `ine 1`, which is found in
    // `Routine 1` and in `Routine 10` to `Routine 19`.
    std::vector<Filter> filters = {
        { "", [](const Object&) { return true; } },
        { "owner=" + std::string(player), [](const Object& row) { return text_of(row, "owner") == player; } },
        { "team=" + team_id, [](const Object& row) { return team_of(row) == team_id; } },
        { "section=team&team=" + team_id, [](const Object& row) { return team_of(row) == team_id; } },
        { "ids=" + uuid('b', 4) + "," + uuid('c', 9) + "," + uuid('b', 30) + "," + uuid('c', 2) + ",nothing",
            [](const Object& row) {
                // The query mixes arena ids, set ids and a word that is no id; whatever isn't in
                // the list asked must be passed over without an error. It names set 9 before set
                // 2, yet the rows have to come in the list's order, not in that of the query.
                auto id = text_of(row, "id");
                return id == uuid('b', 4) || id == uuid('c', 9) || id == uuid('b', 30) || id == uuid('c', 2);
            } },
        { "q=ine%201", [](const Object& row) { return lower(text_of(row, "name")).find("ine 1") != std::string::npos; } },
        { "q=THREE", [search_member](const Object& row) {
             // The search word is in capitals and the rows say `Three`, so this passes only when
             // case is ignored on both sides.
             return lower(text_of(row, "name")).find("three") != std::string::npos
                 || lower(text_of(row, search_member)).find("three") != std::string::npos;
         } },
        { "section=mine&map=de_nuke",
            [](const Object& row) { return in_section(row, "mine") && text_of(row, "map") == "de_nuke"; } },
    };
    // `team` without a team id stands for the rows of any team. Capturing the view by value is
    // enough, because it points at a literal.
    for (std::string_view section : { "official", "community", "mine", "published", "saved", "team" })
        filters.push_back({ "section=" + std::string(section),
            [section](const Object& row) { return in_section(row, section); } });
    return filters;
}

std::vector<Filter> arena_filters()
{
    auto filters = common_filters("brief");
    filters.push_back({ "map=de_dust2", [](const Object& row) { return text_of(row, "map") == "de_dust2"; } });
    filters.push_back({ "tag=drill", [](const Object& row) { return holds(row, "tags", "drill"); } });
    filters.push_back({ "category=aim", [](const Object& row) { return text_of(row, "category") == "aim"; } });
    filters.push_back({ "ranked=ranked_5v5", [](const Object& row) { return text_of(row, "ranked") == "ranked_5v5"; } });
    filters.push_back({ "format=1", [](const Object& row) { return integer_of(row, "format") == 1; } });
    // Three conditions at once, all of which must hold. The word `usual` occurs in the brief of
    // every fourth generated arena and in none of their names, so the search has to reach the
    // brief.
    filters.push_back({ "q=usual&section=community&format=2", [](const Object& row) {
        return in_section(row, "community") && integer_of(row, "format") == 2
            && (lower(text_of(row, "name")).find("usual") != std::string::npos
                || lower(text_of(row, "brief")).find("usual") != std::string::npos);
    } });
    return filters;
}

std::vector<Filter> set_filters()
{
    auto filters = common_filters("description");
    // A set passes with its main map or with any map it holds, while an arena has just the one.
    filters.push_back({ "map=de_inferno", [](const Object& row) {
        return text_of(row, "map") == "de_inferno" || holds(row, "maps", "de_inferno");
    } });
    filters.push_back({ "category=utility", [](const Object& row) { return holds(row, "categories", "utility"); } });
    // Among the generated sets only set 2 holds arena 7, so this checks a very short result.
    filters.push_back({ "arena=" + uuid('b', 7), [](const Object& row) { return holds(row, "arena_ids", uuid('b', 7)); } });
    // Sets have no tags: the parameter must be ignored, not answered with an empty list.
    filters.push_back({ "tag=drill", [](const Object&) { return true; } });
    return filters;
}

class ListPages : public RunningServer {
protected:
    // Enough rows for several pages of 200, the largest page size. Changing either number shifts
    // which set holds which arena, because `set_row` takes the remainder by the arena count.
    static constexpr int arenas = 900;
    static constexpr int sets = 300;

    void SetUp() override
    {
        // Has to run first: `server`, to which the rows are added, is set up by the base class.
        RunningServer::SetUp();
        for (int i = 0; i < arenas; ++i)
            server->add_arena(arena_row(i));
        // The arenas the writes below copy, delete, publish and unpublish need their documents.
        for (int i : { 4, 7, 13, 31 }) {
            Object document;
            document.insert_or_assign("Id", uuid('b', i));
            document.insert_or_assign("Revision", 1);
            document.insert_or_assign("RulesRevision", "3");
            server->add_arena_document(uuid('b', i), std::move(document));
        }
        for (int i = 0; i < sets; ++i)
            server->add_set(set_row(i, arenas));
    }

    // Every row of the list, in the stand-in's own order, read a page of 200 at a time.
    std::vector<Object> all_rows(const std::string& list)
    {
        // These rows are what `expect_pages` measures the other queries against. They come from
        // the server, so they include its fixture rows and the effect of earlier writes, and they
        // carry the order that ties must keep.
        std::vector<Object> rows;
        for (int page = 1;; ++page) {
            auto answer = call("GET", "/v1/" + list + "?per_page=200&page=" + std::to_string(page));
            EXPECT_EQ(answer.status, 200u) << answer.body;
            auto page_value = answer.json();
            const auto* items = member(page_value, "items");
            const auto* array = items ? items->get_if<Array>() : nullptr;
            // The first page without rows ends the reading. An answer that isn't a list ends it
            // too, so a failing server can't keep the loop running.
            if (!array || array->empty())
                return rows;
            for (const auto& item : *array)
                rows.push_back(*item.get_if<Object>());
        }
    }

    // Each page size and place against the plain reading of `rows`, for every order and filter; with `every_cut`
    // false, only a whole page and the last one, enough to see the rows and the total each query gives.
    void expect_pages(const std::string& list, const std::vector<Filter>& filters, bool every_cut = true)
    {
        // Read afresh on every call, so after a write the filters and orders are applied to the
        // changed rows. A filtered or sorted answer that still rests on the old ones then differs.
        auto rows = all_rows(list);
        // With more than 200 rows, the second page of 200 in the unfiltered list is not empty.
        ASSERT_GT(rows.size(), 200u);
        for (const auto& order : orders()) {
            for (const auto& filter : filters) {
                std::vector<Object> kept;
                // Filters first and sorts afterwards, without mixing up ties, which gives the one
                // right sequence for this query; the cuts below are slices of it.
                std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept), filter.keeps);
                if (order.before)
                    std::stable_sort(kept.begin(), kept.end(), order.before);
                // `page` and `size` are the values the answer must report and use, which are not
                // always those in `query`.
                struct Cut {
                    std::string query;
                    std::size_t page, size;
                };
                // Defaults are page 1 and 20 rows; 500 is lowered to 200, page 0 counts as page 1,
                // and a size of 0 is kept. The page of 13 is aimed at the end: 900 rows give 900 /
                // 13 + 1 = 70, which starts at row 897 and holds three. If the count divides
                // evenly, as with 26, it is page 3, just past the end, and must be empty.
                std::vector<Cut> cuts = { { "", 1, 20 }, { "&page=3", 3, 20 }, { "&per_page=7&page=2", 2, 7 },
                    { "&per_page=200", 1, 200 }, { "&per_page=500&page=2", 2, 200 },
                    { "&per_page=13&page=" + std::to_string(kept.size() / 13 + 1), kept.size() / 13 + 1, 13 },
                    { "&per_page=0", 1, 0 }, { "&page=0", 1, 20 } };
                // Picks the page of 200 and the page at the end by their places in the list above,
                // so a cut inserted before them changes what is picked.
                if (!every_cut)
                    cuts = { cuts[3], cuts[5] };
                for (const auto& cut : cuts) {
                    std::string query = filter.query;
                    // The `&` goes in only when a filter stands before the sort word. With
                    // neither, the target can read `?&page=3`, so the server also has to put up
                    // with an empty parameter.
                    if (!order.word.empty())
                        query += (query.empty() ? "" : "&") + std::string("sort=") + order.word;
                    std::string target = "/v1/" + list + "?" + query + cut.query;
                    auto answer = call("GET", target);
                    ASSERT_EQ(answer.status, 200u) << target << ": " << answer.body;
                    auto page = answer.json();
                    Array expected;
                    // Page 3 of 20 takes rows 40 to 59. A size of 0 or a page past the end adds
                    // nothing, while the total below still counts every row that passed.
                    for (std::size_t i = (cut.page - 1) * cut.size; i < kept.size() && i < cut.page * cut.size; ++i)
                        expected.emplace_back(kept[i]);
                    EXPECT_EQ(number(page, "total"), static_cast<std::int64_t>(kept.size())) << target;
                    EXPECT_EQ(number(page, "page"), static_cast<std::int64_t>(cut.page)) << target;
                    EXPECT_EQ(number(page, "per_page"), static_cast<std::int64_t>(cut.size)) << target;
                    const auto* items = member(page, "items");
                    ASSERT_NE(items, nullptr) << target;
                    // Compares whole rows, with all their members and in order. EXPECT_TRUE keeps
                    // up to 200 rows out of the failure message, which shows the target instead.
                    EXPECT_TRUE(*items == Value(expected)) << target;
                }
            }
        }
    }
};

TEST_F(ListPages, ArenaPagesHoldThePlainReadingBeforeAndAfterWrites)
{
    expect_pages("arenas", arena_filters());
    // Votes move arenas in the vote orders; a copy adds a row; a deletion takes one away.
    ASSERT_EQ(call("PUT", "/v1/arenas/" + uuid('b', 2) + "/vote", R"({"value":"up"})").status, 200u);
    // One voted arena is near the start of the generated rows and the other near the end. Both
    // belong to the other player and are published, so voting is allowed.
    ASSERT_EQ(call("PUT", "/v1/arenas/" + uuid('b', 896) + "/vote", R"({"value":"down"})").status, 200u);
    auto copied = call("POST", "/v1/arenas/" + uuid('b', 4) + "/copy", "{}");
    ASSERT_EQ(copied.status, 201u) << copied.body;
    // Any status from 200 to 299 gives 2 here; the test cares that the row is gone, not which
    // success code says so.
    ASSERT_EQ(call("DELETE", "/v1/arenas/" + uuid('b', 7)).status / 100, 2u);
    expect_pages("arenas", arena_filters());
}

// Each kind of write that changes arena rows, one after the other, with every filter and order read after each: a
// list answered from facts kept from before the write shows it.
TEST_F(ListPages, ArenaListsFollowEachKindOfWrite)
{
    // The write is kept as a function so that it runs in its turn in the loop and not while the
    // list is built. `what` names it in the trace of a failure.
    struct Write {
        std::string what;
        std::function<void()> make;
    };
    // The writes below capture this helper by reference, so it has to live as long as they do. A
    // wrong status is recorded but doesn't stop the test, and the lists are still compared.
    auto expect_status = [this](std::string_view method, const std::string& target, unsigned status,
                             const std::string& body = {}) {
        auto answer = call(method, target, body);
        EXPECT_EQ(answer.status, status) << method << " " << target << ": " << answer.body;
    };
    // The order matters: the vote on arena 40 must exist before it is withdrawn. Each arena fits
    // its write: 31 is the player's own and private, so it can be published; 13 is the player's
    // own and published, so it can be unpublished; 4, 7, 13 and 31 are the ones given documents in
    // `SetUp`.
    std::vector<Write> writes = {
        { "votes", [&] {
             expect_status("PUT", "/v1/arenas/" + uuid('b', 2) + "/vote", 200, R"({"value":"up"})");
             expect_status("PUT", "/v1/arenas/" + uuid('b', 40) + "/vote", 200, R"({"value":"down"})");
         } },
        { "a vote withdrawn", [&] { expect_status("DELETE", "/v1/arenas/" + uuid('b', 40) + "/vote", 200); } },
        { "publishing", [&] { expect_status("POST", "/v1/arenas/" + uuid('b', 31) + "/publish", 200, "{}"); } },
        { "unpublishing", [&] { expect_status("POST", "/v1/arenas/" + uuid('b', 13) + "/unpublish", 200, "{}"); } },
        { "a copy", [&] { expect_status("POST", "/v1/arenas/" + uuid('b', 4) + "/copy", 201, "{}"); } },
        { "a deletion", [&] { expect_status("DELETE", "/v1/arenas/" + uuid('b', 7), 204); } },
        { "staff taking an arena down",
            [&] { expect_status("POST", "/_control/arenas/" + uuid('b', 10) + "/changes-required", 204); } },
        { "a row added", [&] { server->add_arena(arena_row(3)); } },
    };
    for (const auto& write : writes) {
        SCOPED_TRACE("after " + write.what);
        write.make();
        // The short form is enough here, because a stale row or total shows on a full page or on
        // the last one. All page sizes for each of these writes would multiply the requests.
        expect_pages("arenas", arena_filters(), false);
    }
}

TEST_F(ListPages, SetPagesHoldThePlainReadingBeforeAndAfterWrites)
{
    expect_pages("sets", set_filters());
    // Set 3 starts out unsaved and set 2 saved, so each call makes a real change: one row enters
    // `section=saved`, another leaves it, and the `popular` order may move.
    ASSERT_EQ(call("PUT", "/v1/me/saved-sets/" + uuid('c', 3)).status / 100, 2u);
    ASSERT_EQ(call("DELETE", "/v1/me/saved-sets/" + uuid('c', 2)).status / 100, 2u);
    ASSERT_EQ(call("PUT", "/v1/sets/" + uuid('c', 6) + "/vote", R"({"value":"down"})").status, 200u);
    expect_pages("sets", set_filters());
}

TEST_F(ListPages, SetListsFollowEachKindOfWrite)
{
    struct Write {
        std::string what;
        std::function<void()> make;
    };
    auto expect_status = [this](std::string_view method, const std::string& target, unsigned status,
                             const std::string& body = {}) {
        auto answer = call(method, target, body);
        EXPECT_EQ(answer.status, status) << method << " " << target << ": " << answer.body;
    };
    // Sets 6 and 8 are published sets of the other player, and the vote on 6 has to come before
    // its withdrawal. The added row is number 301, an id no generated set has; it is the player's
    // own, published and in the team, so it must turn up in the team lists and stay out of `mine`.
    std::vector<Write> writes = {
        { "a vote", [&] { expect_status("PUT", "/v1/sets/" + uuid('c', 6) + "/vote", 200, R"({"value":"up"})"); } },
        { "a vote withdrawn", [&] { expect_status("DELETE", "/v1/sets/" + uuid('c', 6) + "/vote", 200); } },
        { "a set saved", [&] { expect_status("PUT", "/v1/me/saved-sets/" + uuid('c', 3), 204); } },
        { "staff taking a set down",
            [&] { expect_status("POST", "/_control/sets/" + uuid('c', 8) + "/changes-required", 204); } },
        { "a row added", [&] { server->add_set(set_row(sets + 1, arenas)); } },
    };
    for (const auto& write : writes) {
        SCOPED_TRACE("after " + write.what);
        write.make();
        expect_pages("sets", set_filters(), false);
    }
}

} // namespace
