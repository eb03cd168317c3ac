// The player's own sets over HTTP against the web API stand-in: the my sets page and what it asks, creating a set
// (refused names keep what was typed), the builder page in every language, its edits as whole-document writes with
// the page's revision, a stale revision that keeps the player's settings, publishing refused and accepted, a set
// staff took down, deletion, and marking staff notices as read.
#include "core/tests/languages.h"
#include "core/launcher/tests/builder_arenas.h"
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"

#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::string_view mirage = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";  // official, published
constexpr std::string_view inferno = "6c2f3d4e-5b6a-4f7e-9d8c-0b1c2d3e4f5a"; // official, published
constexpr std::string_view nuke = "8e4b5f6a-7d8c-4b9a-bfae-2d3e4f5a6b7c";    // the player's, private
constexpr std::string_view other_mirage = test::second_mirage_arena;

std::size_t count(const std::string& text, std::string_view part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

// A list's grid of the my sets page, by its heading's id.
std::string grid_of(const std::string& body, std::string_view heading_id)
{
    auto heading = body.find("id=\"" + std::string(heading_id) + "\"");
    auto end = body.find("</section>", heading);
    return body.substr(heading, end - heading);
}

std::string built_grid(const std::string& body)
{
    return grid_of(body, "built-heading");
}

std::string saved_grid(const std::string& body)
{
    return grid_of(body, "saved-heading");
}

// The addresses the blocks of later cards of a grid name, in order.
std::vector<std::string> later_card_urls(const std::string& grid)
{
    const std::string attribute = "data-later-cards=\"";
    std::vector<std::string> urls;
    for (auto at = grid.find(attribute); at != std::string::npos; at = grid.find(attribute, at + 1)) {
        const auto from = at + attribute.size();
        std::string url = grid.substr(from, grid.find('"', from) - from);
        for (auto amp = url.find("&#38;"); amp != std::string::npos; amp = url.find("&#38;", amp + 1))
            url.replace(amp, 5, "&");
        urls.push_back(std::move(url));
    }
    return urls;
}

class BuilderOverHttp : public testing::Test {
protected:
    BuilderOverHttp()
    {
        state::set_locale(server.state(), "en");
        test::add_second_mirage(server);
    }

    // Creates a set through the page and gives its builder path.
    std::string create(const std::string& name)
    {
        auto created = client.post("/dashboard/my-sets", "name=" + name);
        EXPECT_EQ(created.status, 303u) << created.body.substr(0, 300);
        return std::string(created.headers.get("location").value_or(""));
    }

    // The stand-in's document of the set behind a builder path.
    base::json::Object document(const std::string& path)
    {
        std::string id = path.substr(path.rfind('/') + 1);
        for (auto& set : server.api().sets()) {
            const auto* found = set.summary.find("id");
            if (found && *found->get_if<std::string>() == id)
                return set.document;
        }
        ADD_FAILURE() << "no set " << id;
        return {};
    }

    std::vector<std::string> arena_ids(const std::string& path)
    {
        std::vector<std::string> ids;
        auto set = document(path);
        if (const auto* list = set.find("ArenaIds"))
            for (const auto& id : *list->get_if<base::json::Array>())
                ids.push_back(*id.get_if<std::string>());
        return ids;
    }

    std::int64_t revision(const std::string& path)
    {
        auto set = document(path);
        const auto* value = set.find("Revision");
        return value && value->get_if<std::uint64_t>() ? static_cast<std::int64_t>(*value->get_if<std::uint64_t>()) : -1;
    }

    std::string post(const std::string& path, const std::string& form, unsigned status = 303)
    {
        auto reply = client.post(path, form);
        EXPECT_EQ(reply.status, status) << path << " " << form << "\n" << reply.body.substr(0, 400);
        return std::string(reply.headers.get("location").value_or(""));
    }

    test::PageServer server{{nullptr, test::put_off_setup()}};
    test::PageClient client{server};
};

TEST_F(BuilderOverHttp, MySetsAsksForBothListsAndShowsThemInEveryLanguage)
{
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        auto page = client.get("/dashboard/my-sets");
        ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
        test::expect_finished_texts(page.body);
        EXPECT_NE(page.body.find("<title>" + client.text(code, "nav-my-sets") + " · Marrowfin</title>"),
                  std::string::npos);
        EXPECT_NE(page.body.find("id=\"built-heading\""), std::string::npos);
        EXPECT_NE(page.body.find("action=\"/dashboard/my-sets\""), std::string::npos);
    }
    server.api().clear_log();
    state::set_locale(server.state(), "en");
    ASSERT_EQ(client.get("/dashboard/my-sets?q=smoke&map=de_mirage&tag=a&tag=b&page=3").status, 200u);
    auto asked = client.requests("GET", "/v1/sets");
    // Both lists load at once, so the stand-in may see them in either order.
    std::set<std::string> targets;
    for (const auto& request : asked)
        targets.insert(request.target);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(targets, (std::set<std::string>{
                           "/v1/sets?section=mine&map=de_mirage&q=smoke&tag=a%2Cb&sort=name&page=1&per_page=24",
                           "/v1/sets?section=saved&map=de_mirage&q=smoke&tag=a%2Cb&sort=name&page=1&per_page=24"}));

    // The own sets fail, the saved ones still show.
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::refused;
    rule.refused_status = 500;
    rule.code = "server.error";
    rule.path = "v1/sets";
    rule.times = 1;
    server.api().inject_failure(rule).value();
    auto failed = client.get("/dashboard/my-sets");
    ASSERT_EQ(failed.status, 200u);
    EXPECT_EQ(count(failed.body, client.text("en", "search-group-failed")), 1u);
}

TEST_F(BuilderOverHttp, MySetsSaysHowManyMoreOwnSetsTheServiceHoldsThanItShows)
{
    // Past one page of the service's list: the page shows the first 200 and says how many more there are.
    std::string owner;
    for (int i = 0; i < 205; ++i) {
        std::string path = create("Drill+" + std::to_string(i));
        if (owner.empty())
            owner = *document(path).find("Owner")->get_if<std::string>();
    }
    std::size_t own = 0;
    for (const auto& set : server.api().sets()) {
        const auto* row_owner = set.summary.find("owner");
        const auto* team = set.summary.find("team");
        if (row_owner && row_owner->get_if<std::string>() && *row_owner->get_if<std::string>() == owner &&
            (!team || team->get_if<std::nullptr_t>()))
            ++own;
    }
    ASSERT_GT(own, 200u);
    auto registry = i18n::texts::current_texts(*server.state().texts);
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        auto page = client.get("/dashboard/my-sets");
        ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
        test::expect_finished_texts(page.body);
        const std::string more = html_test::escaped(i18n::localizer::text_with_numbers(
            *i18n::texts::localizer_for(*registry, code), "my-sets-built-more",
            {{"count", static_cast<double>(own - 200)}}));
        EXPECT_EQ(count(page.body, more), 1u) << more;
    }
    // A filter that leaves one page or less says nothing of more.
    state::set_locale(server.state(), "en");
    auto few = client.get("/dashboard/my-sets?q=Drill+7");
    ASSERT_EQ(few.status, 200u);
    EXPECT_EQ(few.body.find("id=\"built-more\""), std::string::npos);
    auto all = client.get("/dashboard/my-sets");
    EXPECT_EQ(count(all.body, "id=\"built-more\""), 1u);
    // The cards in place and those of the later batches are the 200 shown, the last batch stopping there.
    const std::string card = "<article class=\"set-card\">";
    std::size_t shown = count(built_grid(all.body), card);
    const std::vector<std::string> urls = later_card_urls(built_grid(all.body));
    ASSERT_EQ(urls.size(), 8u);
    for (const std::string& url : urls)
        shown += count(client.get(url).body, card);
    EXPECT_EQ(shown, 200u);
    EXPECT_EQ(count(client.get(urls.back()).body, card), 8u);
}

// A long list of the player's sets sends its first cards in the grid and, where the rest belong, a block for each
// batch of them naming the address the page's script asks for them at: the page's answer holds its first screens
// only. The batches hold the service's next pages in its order, the last the rest, with the page's filter and the
// page as their forms' way back; the saved sets below a long list of own sets come whole in batches. A short list has
// none.
TEST_F(BuilderOverHttp, MySetsSendsTheCardsPastTheFirstScreensForLater)
{
    const std::string card = "<article class=\"set-card\">";
    auto few = client.get("/dashboard/my-sets");
    ASSERT_EQ(few.status, 200u);
    EXPECT_EQ(count(few.body, "data-later-cards"), 0u);
    EXPECT_EQ(count(few.body, "<script type=\"module\" src=\"/assets/js/later-cards.js\"></script>"), 0u);
    const std::string saved_in_place = saved_grid(few.body);
    ASSERT_GT(count(saved_in_place, card), 0u);

    for (int i = 0; i < 60; ++i)
        create("Drill+" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    for (const std::string query : {"", "?q=Drill&sort=name"}) {
        SCOPED_TRACE(query);
        auto many = client.get("/dashboard/my-sets" + query);
        ASSERT_EQ(many.status, 200u);
        const std::string grid = built_grid(many.body);
        EXPECT_EQ(count(grid, "<script type=\"text/html\""), 0u);
        EXPECT_EQ(count(grid, card), 24u);
        const std::vector<std::string> urls = later_card_urls(grid);
        ASSERT_FALSE(urls.empty());
        // The blocks follow the cards in place.
        EXPECT_GT(grid.find("data-later-cards"), grid.rfind(card));
        std::string all = grid;
        std::size_t later = 0;
        for (std::size_t i = 0; i < urls.size(); ++i) {
            EXPECT_EQ(urls[i], "/dashboard/my-sets/cards/built/" + std::to_string(i + 2) + query);
            auto batch = client.get(urls[i]);
            ASSERT_EQ(batch.status, 200u) << urls[i];
            EXPECT_EQ(batch.body.find("<html"), std::string::npos);
            EXPECT_NE(batch.body.find("name=\"next\" value=\"" + html_test::escaped("/dashboard/my-sets" + query) + "\""),
                      std::string::npos) << batch.body.substr(0, 3000);
            const std::size_t held = count(batch.body, card);
            later += held;
            if (i + 1 < urls.size())
                EXPECT_EQ(held, 24u) << urls[i];
            else
                EXPECT_GE(held, 1u);
            all += batch.body;
        }
        EXPECT_EQ(urls.size(), (24 + later + 23) / 24 - 1);
        if (query.empty())
            EXPECT_GT(24 + later, 60u);
        else
            EXPECT_EQ(24 + later, 60u);
        for (int i = 0; i < 60; ++i) {
            const std::string name = "Drill " + std::string(i < 10 ? "0" : "") + std::to_string(i);
            EXPECT_EQ(count(all, ">" + name + "</a>"), 1u) << name;
        }
        EXPECT_LT(all.find("Drill 00"), all.find("Drill 59"));
        EXPECT_EQ(count(many.body, "<script type=\"module\" src=\"/assets/js/later-cards.js\"></script>"), 1u);
        // Below them the saved sets, out of sight, come whole in batches: here the cards a short list had in place.
        if (!query.empty())
            continue;
        const std::string saved = saved_grid(many.body);
        EXPECT_EQ(count(saved, card), 0u);
        const std::vector<std::string> saved_urls = later_card_urls(saved);
        ASSERT_EQ(saved_urls, std::vector<std::string>{"/dashboard/my-sets/cards/saved/1"}) << saved.substr(0, 2000);
        auto first_saved = client.get(saved_urls.front());
        ASSERT_EQ(first_saved.status, 200u);
        EXPECT_EQ(count(first_saved.body, card), count(saved_in_place, card));
        const std::string title = "<h3 class=\"card-title\">";
        EXPECT_EQ(first_saved.body.substr(first_saved.body.find(title), 200),
                  saved_in_place.substr(saved_in_place.find(title), 200));
    }

    // Only the two lists' batches, and only those a list of 200 holds.
    for (const std::string_view path : {"/dashboard/my-sets/cards/other/2", "/dashboard/my-sets/cards/built/0",
                                        "/dashboard/my-sets/cards/saved/10", "/dashboard/my-sets/cards/built/201",
                                        "/dashboard/my-sets/cards/built/x", "/dashboard/my-sets/cards/built/-2",
                                        "/dashboard/my-sets/cards/built/99999999999999999999"})
        EXPECT_EQ(client.get(std::string(path)).status, 404u) << path;
    EXPECT_EQ(client.get("/dashboard/my-sets/cards/saved/9").status, 200u);
}

// The requests a later batch made of the stand-in, as "METHOD target" lines.
std::vector<std::string> asked_for(test::PageClient& client, test::PageServer& server, const std::string& url)
{
    const std::size_t before = server.requests().size();
    auto batch = client.get(url);
    EXPECT_EQ(batch.status, 200u) << url;
    std::vector<std::string> asked;
    const auto log = server.requests();
    for (std::size_t i = before; i < log.size(); ++i)
        asked.push_back(log[i].method + " " + log[i].target.substr(0, log[i].target.find('?')));
    return asked;
}

// The page that names the batches has just read the training filters for its language: each batch uses that copy
// and asks the service for its sets; a batch in a language whose filters are not kept asks for them once.
TEST_F(BuilderOverHttp, MySetsLaterBatchesShareThePagesFilters)
{
    for (int i = 0; i < 60; ++i)
        create("Drill+" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    auto page = client.get("/dashboard/my-sets");
    ASSERT_EQ(page.status, 200u);
    const std::vector<std::string> urls = later_card_urls(built_grid(page.body));
    ASSERT_GE(urls.size(), 2u);
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const auto asked = asked_for(client, server, url);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "GET /v1/training/filters"), 0);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "GET /v1/sets"), 1);
    }
    state::set_locale(server.state(), "de");
    const auto first = asked_for(client, server, urls.front());
    EXPECT_EQ(std::count(first.begin(), first.end(), "GET /v1/training/filters"), 1);
    const auto again = asked_for(client, server, urls.back());
    EXPECT_EQ(std::count(again.begin(), again.end(), "GET /v1/training/filters"), 0);
}

TEST_F(BuilderOverHttp, CreatingASetRefusesBadNamesAndSaysWhatTheServiceRefused)
{
    auto blank = client.post("/dashboard/my-sets", "name=++");
    EXPECT_EQ(blank.status, 422u);
    EXPECT_NE(blank.body.find("name=\"name\" value=\"  \""), std::string::npos);
    EXPECT_NE(blank.body.find("<span class=\"field-error\">" + client.text("en", "builder-error-name") + "</span>"),
              std::string::npos);
    auto long_name = client.post("/dashboard/my-sets", "name=" + std::string(81, 'a'));
    EXPECT_EQ(long_name.status, 422u);
    EXPECT_TRUE(client.requests("POST", "/v1/sets").empty());

    // The service refuses the set: the player is sent back to the list, where the refusal shows once as an error in
    // the player's language; the service's own codes are never shown.
    struct Refusal {
        const char* name;
        devapi::FailureKind kind;
        std::uint16_t status;
        const char* code;
        const char* flash;
    };
    const Refusal refusals[] = {
        {"invalid", devapi::FailureKind::refused, 422, "set.invalid", "error-set-invalid"},
        {"too many", devapi::FailureKind::rate_limited, 429, "", "error-rate_limited"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        devapi::FailureRule rule;
        rule.kind = r.kind;
        rule.method = "POST";
        rule.path = "v1/sets";
        rule.refused_status = r.status;
        rule.code = r.code;
        rule.errors["Name"] = {"set.name.taken"};
        rule.times = 1;
        server.api().inject_failure(rule).value();
        auto refused = client.post("/dashboard/my-sets", "name=Mirage+warm-up");
        EXPECT_EQ(refused.status, 303u) << refused.body;
        EXPECT_EQ(refused.headers.get("location").value_or(""), "/dashboard/my-sets");
        auto list = client.get("/dashboard/my-sets");
        EXPECT_NE(list.body.find("<div class=\"flash flash-error\" role=\"status\">" + client.text("en", r.flash)),
                  std::string::npos)
            << list.body;
        EXPECT_EQ(list.body.find("set.name.taken"), std::string::npos);
        // Shown once.
        EXPECT_EQ(client.get("/dashboard/my-sets").body.find(client.text("en", r.flash)), std::string::npos);
    }

    std::string path = create("++Mirage+warm-up++");
    ASSERT_TRUE(path.starts_with("/dashboard/my-sets/")) << path;
    auto set = document(path);
    EXPECT_EQ(base::json::to_text(*set.find("Name")).value(), "\"Mirage warm-up\"");
    EXPECT_TRUE(arena_ids(path).empty());
}

TEST_F(BuilderOverHttp, BuilderPageInEveryLanguage)
{
    std::string path = create("Mirage+warm-up");
    post(path + "/add", "arena=" + std::string(mirage) + "&revision=1");
    post(path + "/add", "arena=" + std::string(inferno) + "&revision=2");
    post(path + "/add", "arena=" + std::string(other_mirage) + "&revision=3");
    for (std::string_view code : test::language_codes) {
        SCOPED_TRACE(std::string(code));
        state::set_locale(server.state(), std::string(code));
        auto page = client.get(path);
        ASSERT_EQ(page.status, 200u) << page.body.substr(0, 300);
        test::expect_finished_texts(page.body);
        EXPECT_EQ(count(page.body, "class=\"set-item\""), 3u);
        EXPECT_NE(page.body.find("action=\"" + path + "/group-by-map\""), std::string::npos);
        EXPECT_NE(page.body.find("<script type=\"module\" src=\"/assets/js/builder.js\"></script>"),
                  std::string::npos);
    }
    state::set_locale(server.state(), "en");
    auto page = client.get(path).body;
    // The middle row moves both ways; the first has no up, the last no down.
    EXPECT_NE(page.find("name=\"from\" value=\"1\"><input type=\"hidden\" name=\"to\" value=\"0\""), std::string::npos);
    EXPECT_NE(page.find("name=\"from\" value=\"1\"><input type=\"hidden\" name=\"to\" value=\"2\""), std::string::npos);
    EXPECT_EQ(page.find("name=\"from\" value=\"0\"><input type=\"hidden\" name=\"to\" value=\"-"), std::string::npos);
    EXPECT_NE(page.find("This order changes the map 2 times."), std::string::npos);
    EXPECT_NE(page.find("name=\"revision\" value=\"4\""), std::string::npos);

    EXPECT_EQ(client.get("/dashboard/my-sets/not-a-set").status, 404u);
    // Another player's set looks like one that does not exist.
    auto other = client.get("/dashboard/my-sets/5e6f7a8b-9cad-4ebf-80d1-4c5d6e7f8091");
    EXPECT_EQ(other.status, 404u);
}

TEST_F(BuilderOverHttp, EditsWriteTheWholeSetWithThePagesRevision)
{
    std::string path = create("Mirage+warm-up");
    EXPECT_EQ(post(path + "/add", "arena=" + std::string(mirage) + "&revision=1&next=" + path + "%3Fq%3Dmir"),
              path + "?q=mir");
    EXPECT_EQ(arena_ids(path), (std::vector<std::string>{std::string(mirage)}));
    // Already in the set: a message, no write.
    EXPECT_EQ(post(path + "/add", "arena=" + std::string(mirage) + "&revision=2"), path);
    EXPECT_EQ(revision(path), 2);
    auto already = client.get(path);
    EXPECT_NE(already.body.find(client.text("en", "set-flash-arena-already")), std::string::npos);

    post(path + "/add", "arena=" + std::string(inferno) + "&revision=2");
    post(path + "/add", "arena=" + std::string(other_mirage) + "&revision=3");
    post(path + "/move", "from=2&to=0&revision=4");
    EXPECT_EQ(arena_ids(path), (std::vector<std::string>{std::string(other_mirage), std::string(mirage),
                                                         std::string(inferno)}));
    post(path + "/move", "from=2&to=1&revision=5");
    // Out of range and in place: nothing written.
    post(path + "/move", "from=3&to=0&revision=6");
    post(path + "/move", "from=1&to=1&revision=6");
    EXPECT_EQ(revision(path), 6);
    post(path + "/group-by-map", "revision=6");
    EXPECT_EQ(arena_ids(path), (std::vector<std::string>{std::string(other_mirage), std::string(mirage),
                                                         std::string(inferno)}));
    post(path + "/remove", "index=1&revision=7");
    EXPECT_EQ(arena_ids(path), (std::vector<std::string>{std::string(other_mirage), std::string(inferno)}));

    // Each write carried the page's revision as its precondition and none of the service's own members.
    auto writes = client.requests("PUT", "/v1/sets/");
    ASSERT_EQ(writes.size(), 7u);
    EXPECT_EQ(test::PageServer::header(writes[0], "if-match"), "\"1\"");
    EXPECT_EQ(test::PageServer::header(writes[6], "if-match"), "\"7\"");
    for (const auto& write : writes) {
        EXPECT_EQ(write.body.find("\"Revision\""), std::string::npos) << write.body;
        EXPECT_EQ(write.body.find("\"Owner\""), std::string::npos) << write.body;
        EXPECT_EQ(write.body.find("\"Id\""), std::string::npos) << write.body;
    }
    // A form that cannot be read changes nothing.
    EXPECT_EQ(client.post(path + "/move", "from=&to=1&revision=8").status, 422u);
}

TEST_F(BuilderOverHttp, AStaleRevisionKeepsThePlayersSettingsForASecondTry)
{
    std::string path = create("Mirage+warm-up");
    // The page was shown at revision 1; meanwhile another window added an arena (revision 2).
    post(path + "/add", "arena=" + std::string(mirage) + "&revision=1");
    const std::string typed = "name=Mirage+warm-up+II&description=Three+rounds+%26+out&random_order=on&repeat=3"
                              "&skip_after=2&next=" + path;
    auto stale = client.post(path, typed + "&revision=1");
    EXPECT_EQ(stale.status, 412u);
    EXPECT_NE(stale.body.find("<div class=\"flash flash-error\" role=\"alert\">" +
                              client.text("en", "error-arena-revision_moved_on")),
              std::string::npos);
    EXPECT_NE(stale.body.find("name=\"name\" value=\"Mirage warm-up II\""), std::string::npos);
    EXPECT_NE(stale.body.find(">Three rounds &#38; out</textarea>"), std::string::npos);
    EXPECT_NE(stale.body.find("name=\"random_order\" checked"), std::string::npos);
    EXPECT_EQ(stale.body.find("name=\"endless\" checked"), std::string::npos);
    EXPECT_NE(stale.body.find("name=\"repeat\" value=\"3\""), std::string::npos);
    EXPECT_NE(stale.body.find("name=\"skip_after\" value=\"2\""), std::string::npos);
    // The page now carries the set's current revision, and the arena added in the meantime.
    EXPECT_NE(stale.body.find("name=\"revision\" value=\"2\""), std::string::npos);
    EXPECT_EQ(count(stale.body, "class=\"set-item\""), 1u);
    auto unchanged = document(path);
    EXPECT_EQ(base::json::to_text(*unchanged.find("Name")).value(), "\"Mirage warm-up\"");

    // Sent again from that page, the same settings are saved over the current set.
    EXPECT_EQ(post(path, typed + "&revision=2"), path);
    auto saved = document(path);
    EXPECT_EQ(base::json::to_text(*saved.find("Name")).value(), "\"Mirage warm-up II\"");
    EXPECT_EQ(base::json::to_text(*saved.find("Description")).value(), "\"Three rounds & out\"");
    EXPECT_EQ(base::json::to_text(*saved.find("Repeat")).value(), "3");
    EXPECT_EQ(base::json::to_text(*saved.find("AutoSkipAfter")).value(), "2");
    EXPECT_EQ(base::json::to_text(*saved.find("RandomOrder")).value(), "true");
    EXPECT_EQ(base::json::to_text(*saved.find("Endless")).value(), "false");
    EXPECT_EQ(arena_ids(path), (std::vector<std::string>{std::string(mirage)}));
    EXPECT_NE(client.get(path).body.find(client.text("en", "builder-flash-saved")), std::string::npos);

    // Settings the launcher refuses itself: every field at once, nothing written.
    auto refused = client.post(path, "name=++&description=&repeat=0&skip_after=100&revision=3");
    EXPECT_EQ(refused.status, 422u);
    EXPECT_EQ(count(refused.body, "<span class=\"field-error\">"), 3u);
    EXPECT_EQ(revision(path), 3);
}

TEST_F(BuilderOverHttp, ARefusedSaveShowsTheServicesFieldErrorsInThePlayersWords)
{
    std::string path = create("Mirage+warm-up");
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::refused;
    rule.method = "PUT";
    rule.path = "v1/sets/" + path.substr(path.rfind('/') + 1);
    rule.refused_status = 422;
    rule.code = "set.invalid";
    // Two reasons the page has no words of its own for: the field says its one text once, not once for each.
    rule.errors["Name"] = {"set.name.taken", "set.name.plain"};
    rule.times = 1;
    server.api().inject_failure(rule).value();
    auto refused = client.post(path, "name=Taken&description=&repeat=1&skip_after=0&revision=1");
    EXPECT_EQ(refused.status, 422u);
    EXPECT_NE(refused.body.find("name=\"name\" value=\"Taken\""), std::string::npos) << "what was typed stays";
    EXPECT_EQ(refused.body.find("set.name.taken"), std::string::npos) << refused.body;
    const std::string said = "<span class=\"field-error\">" + client.text("en", "error-unknown") + "</span>";
    auto first = refused.body.find(said);
    EXPECT_NE(first, std::string::npos) << refused.body;
    EXPECT_EQ(refused.body.find(said, first + 1), std::string::npos) << "the same reason is said twice:\n"
                                                                        << refused.body;
}

TEST_F(BuilderOverHttp, TheDescriptionsCounterCountsTheCharactersTheSaveCounts)
{
    std::string path = create("Mirage+warm-up");
    auto emoji = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += "%F0%9F%99%82";
        return text;
    };
    struct Case {
        std::size_t emoji;
        bool saved;
    };
    // Signs beyond the basic plane, four bytes and two UTF-16 units each: each is one character to the counter and
    // to the save alike.
    for (const Case c : {Case{10, true}, Case{280, true}, Case{281, false}}) {
        SCOPED_TRACE(c.emoji);
        auto answer = client.post(path, "name=Smiles&description=" + emoji(c.emoji) +
                                            "&repeat=1&skip_after=0&revision=" + std::to_string(revision(path)));
        ASSERT_EQ(answer.status, c.saved ? 303u : 422u) << answer.body;
        std::string page = c.saved ? client.get(path).body : answer.body;
        EXPECT_NE(page.find(">" + std::to_string(c.emoji) + " of 280 characters<"), std::string::npos) << page;
    }
}

TEST_F(BuilderOverHttp, PublishingIsRefusedNamingTheArenasThenAccepted)
{
    std::string path = create("Mirage+warm-up");
    post(path + "/add", "arena=" + std::string(mirage) + "&revision=1");
    post(path + "/add", "arena=" + std::string(nuke) + "&revision=2");
    auto blocked = client.post(path + "/publish", "next=" + path);
    EXPECT_EQ(blocked.status, 409u);
    EXPECT_NE(blocked.body.find(client.text("en", "builder-publish-blocked")), std::string::npos);
    EXPECT_EQ(count(blocked.body, "set-item set-item-blocked"), 1u);
    EXPECT_NE(blocked.body.find("data-item=\"" + std::string(nuke) + "\""), std::string::npos);
    post(path + "/remove", "index=1&revision=3");
    EXPECT_EQ(post(path + "/publish", "next=" + path), path);
    auto published = client.get(path);
    EXPECT_NE(published.body.find(client.text("en", "builder-flash-published")), std::string::npos);
    EXPECT_NE(published.body.find("action=\"" + path + "/unpublish\""), std::string::npos);
    post(path + "/unpublish", "");
    EXPECT_EQ(post(path + "/delete", "next=%2F%2Fevil.example"), "/dashboard/my-sets");
    EXPECT_NE(client.get("/dashboard/my-sets").body.find(client.text("en", "my-sets-flash-deleted")),
              std::string::npos);
    EXPECT_EQ(client.get(path).status, 404u);
}

// Staff took the set down: the builder says so, publishing is refused, and a change lets it go up again.
TEST_F(BuilderOverHttp, ASetStaffTookDownIsPublishedAgainOnlyAfterAChange)
{
    std::string path = create("Mirage+entries");
    post(path + "/add", "arena=" + std::string(mirage) + "&revision=1");
    EXPECT_EQ(post(path + "/publish", "next=" + path), path);
    test::Connection control(server.api().port());
    ASSERT_EQ(control.send(test::request("POST", "/_control/sets/" + path.substr(path.rfind('/') + 1) + "/changes-required",
                                         {"Host: 127.0.0.1"}))
                  .status,
              204u);

    const std::string notice = client.text("en", "builder-changes-required");
    EXPECT_NE(client.get(path).body.find(notice), std::string::npos);
    auto refused = client.post(path + "/publish", "next=" + path);
    EXPECT_EQ(refused.status, 409u);
    EXPECT_NE(refused.body.find(notice), std::string::npos);
    EXPECT_EQ(refused.body.find(client.text("en", "builder-flash-published")), std::string::npos);

    post(path + "/add", "arena=" + std::string(inferno) + "&revision=2");
    EXPECT_EQ(client.get(path).body.find(notice), std::string::npos);
    EXPECT_EQ(post(path + "/publish", "next=" + path), path);
    auto published = client.get(path);
    EXPECT_NE(published.body.find(client.text("en", "builder-flash-published")), std::string::npos);
    EXPECT_NE(published.body.find("action=\"" + path + "/unpublish\""), std::string::npos);
}

TEST_F(BuilderOverHttp, NoticesAreMarkedReadAndTheCacheAskedAgain)
{
    EXPECT_EQ(post("/dashboard/notices/read", "id=abc", 404), "");
    EXPECT_TRUE(client.requests("POST", "/v1/me/training/notices/read").empty());
    EXPECT_EQ(post("/dashboard/notices/read", "next=%2Fdashboard%2Fmy-sets"), "/dashboard/my-sets");
    EXPECT_EQ(post("/dashboard/notices/read", "id=3F2A9C1E-7B4D-4E8A-B5C6-0D1E2F3A4B5C&next=https%3A%2F%2Fx"),
              "/dashboard");
    auto marked = client.requests("POST", "/v1/me/training/notices/read");
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0].body, "{}");
    EXPECT_EQ(marked[1].body, R"({"ids":["3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c"]})");
}

} // namespace
