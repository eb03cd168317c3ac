// The shared loads of the training pages against the web API stand-in: what each asks, what it gives and which
// failures it keeps to itself.
#include "core/launcher/tests/page_server.h"
#include "core/training/filters_cache.h"
#include "core/training/page_loads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace {

namespace sets = routes::training::sets;

const base::Uuid daily = base::Uuid::parse("1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d").value();
// Arena ids stay plain text, unlike the set id above, because the arena loader takes strings and
// is also given one, "unknown", that is no UUID.
constexpr const char* mirage_arena = "5b1e2c3d-4a5f-4e6d-8c7b-9a0b1c2d3e4f";
constexpr const char* dust2_arena = "7d3a4e5f-6c7b-4a8f-ae9d-1c2d3e4f5a6b";

// GoogleTest builds a new fixture object for each test, so the server, its request log and its
// injected failures start afresh every time.
class TrainingLoads : public testing::Test {
protected:
    // The loaders are called directly, so the token goes into the context here; contexts copied
    // from it, such as the English and German ones, carry it too.
    TrainingLoads() { api.bearer_token = "marrowfin-dev-token"; }

    // Paths are given without a leading slash, while the logged targets start with one. A rule may
    // outlast the call it was meant for, so a test that needs a different failure on the same path
    // clears the rules first.
    void fail(devapi::FailureKind kind, std::string path)
    {
        devapi::FailureRule rule;
        rule.kind = kind;
        rule.path = std::move(path);
        server.api().inject_failure(rule).value();
    }
    // Gives matching requests in log order, so back() is the latest one. The whole log of the test
    // is searched, including requests made by earlier steps.
    std::vector<std::string> targets(std::string_view prefix)
    {
        std::vector<std::string> found;
        for (const auto& logged : server.requests())
            if (logged.target.starts_with(prefix))
                found.push_back(logged.target);
        return found;
    }

    // The server must stay declared before the client: members are initialised in declaration
    // order, and the client reference is taken from the server's state.
    test::PageServer server;
    const contract::client::ApiClient& client = *server.state().api;
    contract::client::RequestContext api;
};

TEST_F(TrainingLoads, OneSetByItsId)
{
    // The result has two layers: the outer one says whether the load worked, the inner optional
    // whether the set exists. An unknown id is therefore a success holding nullopt, while a bad
    // gateway is an error.
    auto found = sets::load_set_list(client, api, daily).value();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Daily aim warm-up");
    EXPECT_EQ(targets("/v1/sets").back(), "/v1/sets?ids=1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d&per_page=1");
    EXPECT_EQ(sets::load_set_list(client, api, base::Uuid::parse("00000000-0000-4000-8000-000000000000").value())
                  .value(),
              std::nullopt);
    fail(devapi::FailureKind::bad_gateway, "v1/sets");
    EXPECT_FALSE(sets::load_set_list(client, api, daily));
}

TEST_F(TrainingLoads, RunsFoldedByArena)
{
    auto runs = sets::load_my_runs(client, api).value();
    ASSERT_TRUE(runs);
    EXPECT_FALSE(runs->empty());
    EXPECT_EQ(targets("/v1/me/runs").back(), "/v1/me/runs?limit=500");

    // Unlike the set lookup, a bad gateway here is a successful load with nullopt, which a caller
    // can tell apart from an empty collection of runs.
    fail(devapi::FailureKind::bad_gateway, "v1/me/runs");
    EXPECT_EQ(sets::load_my_runs(client, api).value(), std::nullopt);
    server.api().clear_failures();
    // A refused session is not folded into nullopt: it comes through as an error, so the caller
    // can act on it.
    fail(devapi::FailureKind::unauthorized, "v1/me/runs");
    auto signed_out = sets::load_my_runs(client, api);
    ASSERT_FALSE(signed_out);
    EXPECT_TRUE(std::holds_alternative<web::Unauthorized>(signed_out.error()));
}

TEST_F(TrainingLoads, ArenasInTheSetsOrderEachOnce)
{
    EXPECT_TRUE(sets::load_set_arenas(client, api, {}).value().empty());
    // This has to precede the next load, since the log would then hold an arenas request. An empty
    // id list gives an empty result without asking the service.
    EXPECT_TRUE(targets("/v1/arenas").empty());
    // Four ids go in and two arenas come out: dust2 keeps its first place, "unknown" is dropped,
    // mirage follows and the second dust2 adds nothing. The request checked below still carries
    // all four, with the commas written as %2C.
    auto arenas = sets::load_set_arenas(client, api, {dust2_arena, "unknown", mirage_arena, dust2_arena}).value();
    ASSERT_EQ(arenas.size(), 2u);
    EXPECT_EQ(arenas[0].id, dust2_arena);
    EXPECT_EQ(arenas[1].id, mirage_arena);
    EXPECT_EQ(targets("/v1/arenas").back(),
              std::string("/v1/arenas?ids=") + dust2_arena + "%2Cunknown%2C" + mirage_arena + "%2C" + dust2_arena +
                  "&per_page=200");
}

TEST_F(TrainingLoads, OwnSetsThenTeamSets)
{
    auto choices = sets::load_team_sets(client, api, server.state().runtime).value();
    // Asked at once, so in either order.
    auto asked = targets("/v1/sets");
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"/v1/sets?section=mine&per_page=200",
                                               "/v1/sets?section=team&per_page=200"}));
    ASSERT_FALSE(choices.empty());
    auto team = std::find_if(choices.begin(), choices.end(), [](const auto& c) { return c.team.has_value(); });
    ASSERT_NE(team, choices.end());
    EXPECT_EQ(team->name, "Falcon Five strats");
    EXPECT_TRUE(std::none_of(choices.begin(), team, [](const auto& c) { return c.team.has_value(); }));
    fail(devapi::FailureKind::unauthorized, "v1/sets");
    EXPECT_FALSE(sets::load_team_sets(client, api, server.state().runtime));
}

TEST_F(TrainingLoads, BothSetListsAreAskedWhileTheFirstAnswerIsHeld)
{
    // The first list the service is asked for is answered only after `hold`; the other list is looked for in the
    // service's log during the first half of it. Asked one after the other, the second could not come before the
    // first answer.
    constexpr auto hold = std::chrono::seconds(6);
    devapi::FailureRule rule;
    rule.kind = devapi::FailureKind::delay;
    rule.path = "v1/sets";
    rule.delay = hold;
    // Only one request is held, so the other list's request is not delayed as well.
    rule.times = 1;
    server.api().inject_failure(rule).value();
    // With a hold of 6 seconds the watch ends after 3, well before the first answer can come.
    const auto watched_until = std::chrono::steady_clock::now() + hold / 2;
    // The async policy is needed: a deferred call would not start until get(), after the watch is
    // over.
    auto loading = std::async(std::launch::async,
                              [&] { return sets::load_team_sets(client, api, server.state().runtime); });
    std::size_t asked = 0;
    while (asked < 2 && std::chrono::steady_clock::now() < watched_until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        asked = targets("/v1/sets").size();
    }
    EXPECT_EQ(asked, 2u);
    // Waits out the rest of the hold, then checks that the delayed answer still yields a complete
    // list with team sets.
    auto choices = loading.get();
    ASSERT_TRUE(choices);
    EXPECT_TRUE(std::any_of(choices->begin(), choices->end(), [](const auto& c) { return c.team.has_value(); }));
}

TEST_F(TrainingLoads, SetDocumentWithItsTag)
{
    auto loaded = routes::training::builder::load_set_document(client, api, daily).value();
    ASSERT_TRUE(loaded.etag);
    EXPECT_TRUE(loaded.document.is<base::json::Object>());
    // The last logged request must be unconditional: either it has no headers or none of them is
    // if-none-match.
    EXPECT_TRUE(server.requests().back().headers.empty() ||
                !test::PageServer::header(server.requests().back(), "if-none-match"));
    // An id without a set is an error here, NotFound, where the list lookup answers the same id
    // with nullopt.
    auto missing = routes::training::builder::load_set_document(
        client, api, base::Uuid::parse("00000000-0000-4000-8000-000000000000").value());
    ASSERT_FALSE(missing);
    EXPECT_TRUE(std::holds_alternative<web::NotFound>(missing.error()));
}

TEST_F(TrainingLoads, FiltersCachedPerLanguageAndSharedWhenUnchanged)
{
    training::filters::FiltersCache cache("filters cache");
    auto english = api;
    english.accept_language = "en";
    auto first = training::filters::fetch_filters(cache, client, english);
    ASSERT_TRUE(first);
    EXPECT_EQ(training::filters::cached_filters(cache, "en")->etag, "W/\"7\"");
    // Unchanged: the service answers 304 and the page gets the very value the cache holds.
    auto again = training::filters::fetch_filters(cache, client, english);
    // Pointers are compared, not contents, so an equal but newly built value would fail.
    EXPECT_EQ(again.get(), first.get());
    // A context without a language has its own entry under the empty key.
    auto plain = training::filters::fetch_filters(cache, client, api);
    ASSERT_TRUE(plain);
    EXPECT_NE(plain.get(), first.get());
    EXPECT_TRUE(training::filters::cached_filters(cache, ""));
    EXPECT_FALSE(training::filters::cached_filters(cache, "de"));

    fail(devapi::FailureKind::malformed_body, "v1/training/filters");
    auto german = english;
    german.accept_language = "de";
    // German has no earlier entry to fall back on, so the unreadable body gives a null pointer
    // rather than an error value.
    EXPECT_EQ(training::filters::fetch_filters(cache, client, german), nullptr);
    // The English entry outlives the German failure and still gives the same pointer.
    EXPECT_EQ(training::filters::fetch_filters(cache, client, english).get(), first.get());
}

} // namespace
