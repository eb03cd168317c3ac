/*
 * Exercises route matching and the chains around routes without a server. Tests fill a RouteSet
 * and, where they look up a path, move it into a Router. The handlers mostly answer with their own
 * name and parameters, and the tagging middleware leaves a mark, so the body tells which route won
 * and the tags tell how its chain was wrapped. `call` matches and runs in one go, while the test
 * of limits reads the matched endpoint directly. The order of registering, gating and merging
 * matters, because several tests check exactly that.
 */
#include "web/router.h"

#include <gtest/gtest.h>

namespace {

using web::Method;

// A handler that answers its own name followed by the parameters it received.
web::Handler named(std::string name)
{
    // Captures the name by copy, since the handler is kept in the route set long after this
    // function has returned.
    return [name](web::Request& request) {
        std::string text = name;
        for (const auto& p : request.params())
            text += " " + p.name + "=" + p.value;
        return web::Response::text(200, text);
    };
}

// A middleware that appends its tag to a header on the way out, so the order of wrapping shows.
web::Middleware tagging(std::string tag)
{
    // The tag is added after `next` returns, so the innermost middleware writes first: "GL" means
    // that L is wrapped around G.
    return [tag](web::Request& request, const web::Handler& next) {
        web::Response response = next(request);
        std::string seen(response.headers.get("x-tags").value_or(""));
        response.headers.set("x-tags", seen + tag);
        return response;
    };
}

// What a test compares of an answer, with an empty string for a header that is missing.
struct Outcome {
    unsigned status;
    std::string body;
    std::string tags;
    std::string allow;
};

Outcome call(const web::Router& router, Method method, std::string target)
{
    web::Request request(method, target);
    // Matches on the path alone, so "/dashboard/game?x=1" gives section=game and not "game?x=1".
    // The same request then goes to run, where the handler reads its parameters.
    auto match = router.match(method, request.path());
    web::Response response = web::Router::run(match, request);
    // The texts are copied because the response ends with this function.
    return {response.status, std::string(response.body.view()),
            std::string(response.headers.get("x-tags").value_or("")),
            std::string(response.headers.get("allow").value_or(""))};
}

TEST(Router, WrittenSegmentsBeatParametersWhichBeatTheRestWhateverTheOrder)
{
    web::RouteSet routes;
    // The wide patterns come before the narrow ones on purpose: "/files/{*path}" is registered
    // first, so a router that took the first fit would answer "files" for "/files/readme".
    routes.get("/dashboard/{section}", named("section"))
        .get("/files/{*path}", named("files"))
        .get("/files/{name}", named("file"))
        .get("/files/readme", named("readme"))
        .get("/dashboard/sets", named("sets"))
        .get("/a/{x}/d", named("param-d"))
        .get("/a/b/c", named("literal-c"))
        .get("/", named("root"));
    web::Router router(std::move(routes));

    struct Case {
        const char* target;
        unsigned status;
        const char* body;
    };
    // "{name}" takes a single segment, so "/files/a/b" falls to the rest with path=a/b. In
    // "/files//x" the rest begins after "/files/" and keeps its own slash. A trailing slash is not
    // dropped, so "/dashboard/sets/" is not "/dashboard/sets".
    const Case cases[] = {
        {"/dashboard/sets", 200, "sets"},
        {"/dashboard/game", 200, "section section=game"},
        {"/dashboard/game?x=1", 200, "section section=game"},
        {"/files/readme", 200, "readme"},
        {"/files/other", 200, "file name=other"},
        {"/files/a/b", 200, "files path=a/b"},
        {"/files//x", 200, "files path=/x"},
        {"/a/b/c", 200, "literal-c"},
        {"/a/b/d", 200, "param-d x=b"}, // the literal "b" cannot finish the path, so the parameter is tried
        {"/", 200, "root"},
        {"/dashboard", 404, ""},
        {"/dashboard/", 404, ""},   // a parameter takes no empty segment
        {"/files/", 404, ""},       // nor does the rest
        {"/dashboard/sets/", 404, ""},
        {"/nothing", 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto outcome = call(router, Method::Get, c.target);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.body, c.body);
    }
}

TEST(Router, PathIsMatchedBeforeMethod)
{
    web::RouteSet routes;
    routes.get("/dashboard/{section}", named("section"))
        .post("/dashboard/play", named("play"))
        .get("/dashboard/my-sets", named("my-sets"))
        .post("/dashboard/my-sets", named("create"))
        .get("/page", named("page"));
    web::Router router(std::move(routes));

    // Two patterns fit this path, but the written one wins before the method is looked at. The
    // answer is therefore 405 with POST allowed, not the GET route with section=play.
    auto play = call(router, Method::Get, "/dashboard/play");
    EXPECT_EQ(play.status, 405);
    EXPECT_EQ(play.allow, "POST");
    EXPECT_EQ(call(router, Method::Post, "/page").allow, "GET,HEAD");
    // The list joins the methods of both registrations of this path, and a GET route brings HEAD
    // with it.
    EXPECT_EQ(call(router, Method::Delete, "/dashboard/my-sets").allow, "GET,HEAD,POST");
    EXPECT_EQ(call(router, Method::Get, "/dashboard/my-sets").body, "my-sets");
    EXPECT_EQ(call(router, Method::Post, "/dashboard/my-sets").body, "create");
    EXPECT_EQ(call(router, Method::Head, "/page").body, "page"); // the server drops the body of HEAD answers
    // HEAD follows GET, and this path has only POST; the parameter route's GET is no help here
    // either.
    EXPECT_EQ(call(router, Method::Head, "/dashboard/play").status, 405);
}

TEST(Router, AnyMethodRouteAndFallback)
{
    web::RouteSet overlay;
    overlay.get("/overlay", named("overlay"))
        .get("/overlay/play/{kind}/{id}", named("play"))
        .any("/overlay/{*rest}", named("overlay-missing"));
    web::RouteSet routes;
    routes.merge(std::move(overlay)).fallback(named("fallback"));
    web::Router router(std::move(routes));

    // The play route needs a kind and an id, and "play/x" has only one of them, so the any-method
    // route takes the whole remainder.
    EXPECT_EQ(call(router, Method::Post, "/overlay/play/x").body, "overlay-missing rest=play/x");
    EXPECT_EQ(call(router, Method::Delete, "/overlay/a").body, "overlay-missing rest=a");
    EXPECT_EQ(call(router, Method::Get, "/overlay/play/set/7").body, "play kind=set id=7");
    // The rest takes no empty remainder, so only the GET route knows this path. A known path with
    // a wrong method is 405 and does not reach the fallback.
    EXPECT_EQ(call(router, Method::Post, "/overlay").status, 405);
    EXPECT_EQ(call(router, Method::Get, "/elsewhere").body, "fallback");
    // A target that does not start with a slash still gets an answer, from the fallback.
    EXPECT_EQ(call(router, Method::Get, "*").body, "fallback");
}

TEST(Router, GatesCoverOnlyRoutesAlreadyInTheSetWhileLayersCoverTheFallbackToo)
{
    web::RouteSet routes;
    routes.get("/early", named("early"));
    routes.fallback(named("fallback"));
    routes.gate(tagging("G"));
    // Registered after the gate and before the layer, so it gets the L but not the G.
    routes.get("/late", named("late"));
    routes.layer(tagging("L"));

    web::RouteSet other;
    other.post("/early", named("early-post")).layer(tagging("O"));
    // Merged after L was applied, so the routes of the other set never get that tag; S is applied
    // after the merge and covers both sets.
    routes.merge(std::move(other));
    routes.layer(tagging("S"));
    web::Router router(std::move(routes));

    // The gate was wrapped around the route first, then L, then S, and the tags read from the
    // inside out.
    EXPECT_EQ(call(router, Method::Get, "/early").tags, "GLS");
    EXPECT_EQ(call(router, Method::Get, "/late").tags, "LS");
    // The fallback was set before the gate was added and still has no G: gates leave it out.
    EXPECT_EQ(call(router, Method::Get, "/missing").tags, "LS");
    // One path, methods from two sets: each keeps its own chain.
    EXPECT_EQ(call(router, Method::Post, "/early").tags, "OS");
}

TEST(Router, GateMayAnswerWithoutRunningTheRoute)
{
    bool ran = false;
    web::RouteSet routes;
    routes.get("/dashboard", [&](web::Request&) {
        ran = true;
        return web::Response::empty(200);
    });
    // Never calls `next`, so its redirect is the whole answer and the route's flag must stay
    // false.
    routes.gate([](web::Request&, const web::Handler&) { return web::Response::see_other("/setup"); });
    web::Router router(std::move(routes));
    EXPECT_EQ(call(router, Method::Get, "/dashboard").status, 303);
    EXPECT_FALSE(ran);
}

TEST(Router, LimitsTravelWithTheirRoutes)
{
    using std::chrono::milliseconds;
    web::RouteSet timed;
    timed.post("/states", named("states"), {.body_limit = 65536}).get("/page", named("page"));
    timed.fallback(named("fallback"));
    timed.time_limit(milliseconds(30000));
    web::RouteSet routes;
    routes.post("/upload", named("upload")).merge(std::move(timed));
    // Applied after the merge, so it reaches both groups: "/upload" had no limit and gets 60000,
    // while the routes from `timed` keep their 30000.
    routes.time_limit(milliseconds(60000)); // the shorter limit stays
    web::RouteSet untimed;
    untimed.post("/pick", named("pick"));
    // Merged after the limit was set, so "/pick" stays without one.
    routes.merge(std::move(untimed));
    web::Router router(std::move(routes));

    auto states = router.match(Method::Post, "/states");
    // Asserted rather than expected, because the next lines dereference the endpoint.
    ASSERT_EQ(states.kind, web::Match::Kind::Route);
    EXPECT_EQ(states.endpoint->body_limit, 65536u);
    EXPECT_EQ(states.endpoint->time_limit, milliseconds(30000));
    EXPECT_EQ(router.match(Method::Get, "/page").endpoint->body_limit, std::nullopt);
    EXPECT_EQ(router.match(Method::Post, "/upload").endpoint->time_limit, milliseconds(60000));
    EXPECT_EQ(router.match(Method::Post, "/pick").endpoint->time_limit, std::nullopt);
    // No route has this path, so the endpoint is the fallback's, which came from `timed` with its
    // limit of 30000.
    EXPECT_EQ(router.match(Method::Get, "/x").endpoint->time_limit, milliseconds(30000));
}

TEST(Router, RegisteringAPathAndMethodTwiceIsRefused)
{
    web::RouteSet a;
    a.get("/dashboard/{id}", named("a"));
    // Parameter names do not tell two patterns apart: "{id}" and "{other}" fit the same paths, so
    // the second GET is a duplicate.
    EXPECT_THROW(a.get("/dashboard/{other}", named("b")), web::RouteError);
    // A route for any method would include the GET that is already there.
    EXPECT_THROW(a.any("/dashboard/{x}", named("c")), web::RouteError);
    // Another method on the same pattern is no duplicate, and the refused registrations before it
    // have not taken POST.
    EXPECT_NO_THROW(a.post("/dashboard/{id}", named("d")));

    web::RouteSet b;
    b.get("/dashboard/{section}", named("e"));
    // Merging applies the same check as registering, and below it also refuses a second fallback
    // instead of replacing the first.
    EXPECT_THROW(a.merge(std::move(b)), web::RouteError);

    web::RouteSet c;
    c.fallback(named("f"));
    web::RouteSet d;
    d.fallback(named("g"));
    EXPECT_THROW(c.merge(std::move(d)), web::RouteError);
}

TEST(Router, MalformedPatternsAreRefused)
{
    // In turn: two without a leading slash, a segment after the rest, two empty names, a parameter
    // that fills only part of its segment, and braces split by a slash.
    for (const char* pattern : {"", "x", "/{*rest}/more", "/{}", "/{*}", "/a{b}", "/{a/b}"}) {
        SCOPED_TRACE(pattern);
        web::RouteSet routes;
        EXPECT_THROW(routes.get(pattern, named("x")), web::RouteError);
    }
}

} // namespace

namespace {

TEST(Router, ParametersArriveDecodedAndBadTextIs400AfterTheGates)
{
    web::RouteSet routes;
    routes.get("/assets/{*path}", named("asset")).get("/media/{id}", named("media"));
    routes.gate(tagging("G"));
    web::Router router(std::move(routes));
    // "%5C" reaches the handler as one backslash, which the expected literal writes as two.
    EXPECT_EQ(call(router, Method::Get, "/assets/fonts%5CREADME.md").body, "asset path=fonts\\README.md");
    EXPECT_EQ(call(router, Method::Get, "/media/caf%C3%A9").body, "media id=caf\u00e9");
    // The byte FF never occurs in UTF-8, so the decoded parameter is no valid text. The path still
    // matches the route, and the tag G on the 400 shows that the gate ran around that answer.
    auto bad = call(router, Method::Get, "/media/%FF");
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(bad.tags, "G");
}

} // namespace
