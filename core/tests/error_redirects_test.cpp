/*
 * Drives the error layer in front of a stub handler and checks what it makes of each response: a
 * plain answer comes back as it is, while an error carried by the response becomes a redirect or a
 * rendered page. The fixture's tests go through one helper that builds a new layer over the shared
 * application state, so session, flash and pending changes made by one request are seen by the
 * next in the same test. The stub renderer writes the error, its id and the language into the
 * body, so a test can read what the layer passed on. The path helpers are tested directly, without
 * the fixture.
 */
#include "core/error/error_redirects.h"

#include "core/tests/test_state.h"

#include <gtest/gtest.h>

namespace {

// A server control that counts shutdowns.
class CountingServer : public ports::NoServerControl {
public:
    void shutdown() override { ++shutdowns; }
    int shutdowns = 0;
};

class ErrorRedirects : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the runtime stops while the state and the server
    // still exist.
    void TearDown() override { runtime.stop(); }

    // Runs one request through the layer with a handler that answers `answer`.
    web::Response run(web::Method method, std::string target, web::Response answer)
    {
        web::Request request(method, std::move(target));
        auto layer = web::error::error_redirects(state, [](const web::WebError& error,
                                                           const std::optional<std::string>& id,
                                                           const std::string& language, const std::string&) {
            // The generic lambda needs a to_string() on each alternative of the error variant. A
            // missing id shows as "-".
            std::string kind = std::visit([](const auto& e) { return e.to_string(); }, error);
            return web::Response::text(web::status_of(error), kind + " id=" + id.value_or("-") + " lang=" + language);
        });
        // The handler ignores the request and returns a copy of `answer`, so the target matters
        // only to the layer.
        return layer(request, [&](web::Request&) { return answer; });
    }
    web::Response fail(web::Method method, std::string target, web::WebError error)
    {
        // The error reaches the layer inside the response, not as an exception.
        return run(method, std::move(target), web::into_response(std::move(error)));
    }
    std::optional<std::string> location(const web::Response& response)
    {
        auto value = response.headers.get("location");
        // Copies the value into its own string, so the result outlives a temporary response, as in
        // location(fail(...)).
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }

    // Members are built in this order and destroyed in reverse: the state's initializer reads the
    // runtime, the store and the server, so it has to come last.
    base::Runtime runtime{base::RuntimeOptions{.threads = 1, .blocking_threads = 1}};
    std::shared_ptr<test::MemorySessionStore> store = std::make_shared<test::MemorySessionStore>();
    std::shared_ptr<CountingServer> server = std::make_shared<CountingServer>();
    state::AppState state = state::with_server(test::make_state(runtime, store), server);
};

TEST_F(ErrorRedirects, AnswersWithoutAnErrorPassThrough)
{
    // An error status and a location header, but no attached error: the layer goes by the error
    // alone and leaves both as they are.
    web::Response own = web::Response::text(418, "{\"ok\":true}");
    own.headers.set("location", "/somewhere");
    auto passed = run(web::Method::Post, "/dashboard/play", own);
    EXPECT_EQ(passed.status, 418);
    EXPECT_EQ(passed.body.view(), "{\"ok\":true}");
    EXPECT_EQ(location(passed), "/somewhere");
}

TEST_F(ErrorRedirects, UnreachableServiceLeadsToTheOfflinePageWithAWayBack)
{
    struct Case {
        web::Method method;
        const char* target;
        const char* location;
    };
    // A plain GET comes back to its full address, query included. A POST, and a GET for a part of
    // a page such as /sources, lose the last segment: /dashboard/sets/abc/save gives
    // /dashboard/sets/abc. A doubled slash or a backslash falls back to /dashboard.
    const Case cases[] = {
        {web::Method::Get, "/dashboard/game/status", "/offline?back=%2Fdashboard%2Fgame%2Fstatus"},
        {web::Method::Post, "/dashboard/sets/abc/save", "/offline?back=%2Fdashboard%2Fsets%2Fabc"},
        {web::Method::Get, "/dashboard/academy/c/l/sources", "/offline?back=%2Fdashboard%2Facademy%2Fc%2Fl"},
        {web::Method::Get, "/dashboard/sets?map=de_dust2", "/offline?back=%2Fdashboard%2Fsets%3Fmap%3Dde_dust2"},
        {web::Method::Get, "/dashboard//sets", "/offline?back=%2Fdashboard"},
        {web::Method::Get, "/dashboard/a%5Cb\\x", "/offline?back=%2Fdashboard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto response = fail(c.method, c.target, web::ApiUnreachable{});
        EXPECT_EQ(response.status, 303);
        EXPECT_EQ(location(response), c.location);
        EXPECT_FALSE(response.error.has_value());
    }
}

TEST_F(ErrorRedirects, AServiceThatDoesNotAnswerLeadsToTheOfflinePageThatSaysSo)
{
    auto response = fail(web::Method::Get, "/dashboard/sets?map=de_dust2",
                         web::ApiUnreachable{web::ApiUnreachable::Why::no_answer});
    EXPECT_EQ(response.status, 303);
    EXPECT_EQ(location(response), "/offline?back=%2Fdashboard%2Fsets%3Fmap%3Dde_dust2&cause=no-answer");
    EXPECT_FALSE(response.error.has_value());
}

TEST_F(ErrorRedirects, UpdateRequiredAndErrorPages)
{
    // The plus sign has to become %2B, because a query parser reads a bare plus as a space.
    EXPECT_EQ(location(fail(web::Method::Get, "/dashboard", web::UpdateRequired{"1.2.3-beta+4"})),
              "/update-required?min=1.2.3-beta%2B4");
    EXPECT_EQ(location(fail(web::Method::Get, "/dashboard", web::UpdateRequired{""})), "/update-required");
    EXPECT_EQ(location(fail(web::Method::Get, "/dashboard", web::UpdateRequired{})), "/update-required");

    auto page = fail(web::Method::Get, "/dashboard", web::ApiUnavailable{});
    EXPECT_EQ(page.status, 503);
    EXPECT_EQ(page.body.view(), "API unavailable id=- lang=en");
    EXPECT_EQ(fail(web::Method::Get, "/x", web::NotFound{}).status, 404);
    EXPECT_EQ(fail(web::Method::Get, "/x", web::Unexpected{}).status, 500);
}

TEST_F(ErrorRedirects, ARefusedSessionEndsAndRemembersThePage)
{
    // Signed out: no flash, no shutdown, after_sign_in replaced (cleared for a page outside the dashboard).
    state.pending->lock()->after_sign_in = "/old";
    auto response = fail(web::Method::Get, "/setup", web::Unauthorized{});
    EXPECT_EQ(location(response), "/login");
    // /setup is no page to return to, so the older /old is cleared instead of deciding where the
    // next sign-in leads.
    EXPECT_EQ(state.pending->lock()->after_sign_in, std::nullopt);
    EXPECT_EQ(state::take_flash(state), std::nullopt);
    EXPECT_EQ(server->shutdowns, 0);

    // Signed in and the store still holding the refused token: shutdown, flash, and the page is remembered.
    state.session->set_token("t1");
    response = fail(web::Method::Post, "/dashboard/sets/abc/save", web::Unauthorized{});
    EXPECT_EQ(location(response), "/login");
    EXPECT_EQ(server->shutdowns, 1);
    EXPECT_EQ(state::take_flash(state), (state::Flash{"flash-session-expired", false}));
    // The trailing /save is dropped, so signing in leads to the set's page and not to an action.
    EXPECT_EQ(state.pending->lock()->after_sign_in, "/dashboard/sets/abc");
    EXPECT_FALSE(state.session->is_signed_in());
    EXPECT_EQ(store->stored, std::nullopt);

    // Another program signed in meanwhile: its token is taken and the player goes back to the page.
    state.session->set_token("t2");
    // Written past the session, which still caches t2: the difference between the two is what
    // shows that another program signed in.
    store->stored = "t3";
    response = fail(web::Method::Get, "/team/join/ABC", web::Unauthorized{});
    EXPECT_EQ(location(response), "/team/join/ABC");
    EXPECT_EQ(state.session->cached_token(), "t3");
    EXPECT_EQ(state::take_flash(state), std::nullopt);
    EXPECT_EQ(server->shutdowns, 1);
}

TEST(ErrorPaths, BackAndReturnPaths)
{
    using web::Method;
    EXPECT_EQ(web::error::back_path(Method::Get, ""), "/");
    EXPECT_EQ(web::error::back_path(Method::Post, "/dashboard/my-sets/a/move?x=1"), "/dashboard/my-sets/a");
    EXPECT_EQ(web::error::return_path(Method::Get, "/team/join/ABC"), "/team/join/ABC");
    EXPECT_EQ(web::error::return_path(Method::Get, "/dashboard?tab=1"), "/dashboard?tab=1");
    // The prefix has to end at a segment or a query: /dashboard?tab=1 is accepted above,
    // /dashboardx is not.
    EXPECT_EQ(web::error::return_path(Method::Get, "/dashboardx"), std::nullopt);
    EXPECT_EQ(web::error::return_path(Method::Get, "/setup"), std::nullopt);
    EXPECT_EQ(web::error::return_path(Method::Get, "/dashboard//x"), std::nullopt);
}

} // namespace
