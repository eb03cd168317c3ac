/*
 * Checks what the launcher answers over HTTP: the content security policy text, the lookup and
 * types of the embedded assets, and the replies of the whole router. The first two tests call
 * plain functions. The others use a fixture that serves the router on loopback, takes the port and
 * launch token from the URLs it gets back, and sends each request over a new connection with those
 * headers. The fixture's state shares its cells with the router's copy, so a test can read there
 * what a handler left behind. The last test also runs a second router in-process, with another
 * set-up port.
 */
#include "core/launcher/router.h"

#include "core/assets/assets.h"
#include "core/bridge/bridge.h"
#include "core/tests/http_test_client.h"
#include "core/tests/test_state.h"
#include "web/content_security_policy.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ContentSecurityPolicy, ListsTheServiceOriginsOnce)
{
    // The expected policy is cut where service origins may come in: after the image sources, and
    // again after the media sources that stand before the tail.
    const std::string head = "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data: "
                             "https://avatars.steamstatic.com https://*.steamstatic.com";
    const std::string tail = "; connect-src 'self'; frame-ancestors 'none'; form-action 'self'";
    // Both addresses reduce to the same origin once the trailing slash is dropped, so it appears
    // once in each directive.
    EXPECT_EQ(web::content_security_policy("https://api.example", "https://api.example/"),
              head + " https://api.example; media-src 'self' https://api.example" + tail);
    // The path /v1 is dropped but port 8443 stays, as it is not the default for https. The ftp
    // address adds nothing.
    EXPECT_EQ(web::content_security_policy("https://api.example:8443/v1", "ftp://site.example"),
              head + " https://api.example:8443; media-src 'self' https://api.example:8443" + tail);
    // Text that is no URL is left out rather than spoiling the policy, and port 80 disappears
    // because it is the http default.
    EXPECT_EQ(web::content_security_policy("not a url", "http://site.example:80"),
              head + " http://site.example; media-src 'self' http://site.example" + tail);
    EXPECT_EQ(web::content_security_policy("", ""), head + "; media-src 'self'" + tail);
    EXPECT_EQ(web::url_origin("file:///x"), std::nullopt);
}

TEST(Assets, LookupAndTypes)
{
    auto table = assets::embedded_assets();
    ASSERT_FALSE(table.empty());
    // is_sorted accepts equal neighbours, so this holds the order of the paths but does not prove
    // them unique.
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](const auto& a, const auto& b) { return a.path < b.path; }));
    EXPECT_TRUE(assets::get_asset("img/mark.svg").has_value());
    // A backslash counts as a separator, while the case must match exactly and a folder's name
    // alone finds nothing.
    EXPECT_TRUE(assets::get_asset("img\\mark.svg").has_value());
    EXPECT_FALSE(assets::get_asset("IMG/mark.svg").has_value());
    EXPECT_FALSE(assets::get_asset("img").has_value());
    EXPECT_EQ(assets::content_type_of("app.css"), "text/css");
    EXPECT_EQ(assets::content_type_of("js/replay/main.js"), "text/javascript");
    EXPECT_EQ(assets::content_type_of("fonts/inter-400-latin.woff2"), "font/woff2");
    EXPECT_EQ(assets::content_type_of("fonts/README.md"), "text/markdown");
    EXPECT_EQ(assets::content_type_of("fonts/OFL-inter.txt"), "text/plain");
    EXPECT_EQ(assets::content_type_of("fonts/LICENSE"), "application/octet-stream");
    // The dot belongs to the folder, so the file has no extension and gets the fallback type, as
    // LICENSE does.
    EXPECT_EQ(assets::content_type_of("fonts.d/x"), "application/octet-stream");
}

// The launcher's router served on loopback, booted by the fixture.
class Routes : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto app = routes::router(state, {.time_limit = std::chrono::seconds(5)});
        auto served = bridge::serve(app, runtime);
        // A failed assertion here leaves SetUp and skips the test's body, so the lines below can
        // read the served URLs.
        ASSERT_TRUE(served.has_value());
        port = static_cast<std::uint16_t>(std::stoi(served->base_url.substr(served->base_url.rfind(':') + 1)));
        // The token is the last path segment of the boot URL; it goes back as a cookie with each
        // request.
        std::string token = served->boot_url.substr(served->boot_url.rfind('/') + 1);
        headers = {"Host: 127.0.0.1:" + std::to_string(port), "Cookie: quarro_launch=" + token};
    }
    // GoogleTest calls this even when SetUp failed. The runtime stops here, while the state that
    // uses it still exists.
    void TearDown() override { runtime.stop(); }
    test::Reply send(const std::string& method, const std::string& target, const std::string& body = {},
                     std::vector<std::string> extra = {})
    {
        auto all = headers;
        all.insert(all.end(), extra.begin(), extra.end());
        test::Connection connection(port);
        // The flag tells the client that the reply is to HEAD, where a content-length is not
        // followed by a body.
        return connection.send(test::request(method, target, all, body), method == "HEAD");
    }
    static void expect_security_headers(const test::Reply& reply)
    {
        EXPECT_TRUE(reply.headers.get("content-security-policy")->starts_with("default-src 'self';"));
        EXPECT_NE(reply.headers.get("content-security-policy")->find("https://api.example.test"), std::string::npos);
        EXPECT_EQ(reply.headers.get("x-content-type-options"), "nosniff");
        EXPECT_EQ(reply.headers.get("referrer-policy"), "no-referrer");
        EXPECT_TRUE(reply.headers.contains("x-request-id"));
    }

    // Declared before the state because members are initialised in this order and make_state needs
    // the runtime.
    base::Runtime runtime{base::RuntimeOptions{.threads = 2, .blocking_threads = 2}};
    state::AppState state = test::make_state(runtime);
    std::uint16_t port = 0;
    std::vector<std::string> headers;
};

TEST_F(Routes, AssetsAreServedWithTheirOwnCaching)
{
    // Three spellings of one asset: plain, with a doubled slash, and with %5C, which decodes to a
    // backslash.
    for (std::string target : {"/assets/img/mark.svg", "/assets//img/mark.svg", "/assets/img%5Cmark.svg"}) {
        SCOPED_TRACE(target);
        auto reply = send("GET", target);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.headers.get("content-type"), "image/svg+xml");
        EXPECT_EQ(reply.headers.get("cache-control"), "public, max-age=31536000, immutable");
        EXPECT_EQ(reply.body, *assets::get_asset("img/mark.svg"));
        expect_security_headers(reply);
    }
    for (std::string target : {"/assets/IMG/mark.svg", "/assets/img", "/assets/js/missing.js"}) {
        SCOPED_TRACE(target);
        auto reply = send("GET", target);
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.body, "");
        // A miss must not inherit the year-long immutable caching of a found asset, or a browser
        // could keep the 404.
        EXPECT_FALSE(reply.headers.contains("cache-control"));
    }
    auto head = send("HEAD", "/assets/img/world.svg");
    EXPECT_EQ(head.status, 200);
    // HEAD announces the length that GET would send.
    EXPECT_EQ(head.headers.get("content-length"), std::to_string(assets::get_asset("img/world.svg")->size()));
    EXPECT_EQ(head.body, "");
}

TEST_F(Routes, UnknownPagesGetTheNotFoundAnswerWithThePageLayers)
{
    auto reply = send("GET", "/no/such/page");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.headers.get("cache-control"), "no-store");
    expect_security_headers(reply);
    // The path exists for POST alone, so a GET is told the permitted method.
    EXPECT_EQ(send("GET", "/editor/open").headers.get("allow"), "POST");
}

// Before the set-up is done, every dashboard route answers with the way to the set-up and runs nothing: the pages,
// the actions, and the data the pages' scripts read and post (the matches' lists and files, the notes, the academy's
// lesson sources and progress) alike.
TEST_F(Routes, EveryDashboardRouteWaitsForTheSetUp)
{
    // A path of the table with each of its parameters filled in.
    auto target_of = [](std::string_view path) {
        // Copies the path and puts one fixed id in place of each {name}:
        // "/dashboard/matches/{id}/notes" keeps its ends and changes only the middle. Each opening
        // brace needs its closing one, or the position would not move forward.
        std::string target;
        for (std::size_t at = 0; at < path.size();) {
            if (path[at] == '{') {
                auto end = path.find('}', at);
                target += "0b9f2c5e-6a43-4d1f-9a7e-3c1d2b4a5f60";
                at = end + 1;
            } else {
                target += path[at++];
            }
        }
        return target;
    };
    // These views are read after the loop's table is gone, so they rely on the path text outliving
    // it.
    std::vector<std::string_view> gated;
    for (const routes::Route& route : routes::route_table()) {
        if (!route.path.starts_with("/dashboard") && route.path != "/editor/open")
            continue;
        gated.push_back(route.path);
        SCOPED_TRACE(std::string(route.path));
        // Any verb other than Post is sent as GET. The POST body is empty, because the gate has to
        // answer before a handler looks at the form.
        auto reply = route.method == routes::Verb::Post
                         ? send("POST", target_of(route.path), "",
                                {"Content-Type: application/x-www-form-urlencoded"})
                         : send("GET", target_of(route.path));
        // 303 makes the browser follow with a GET, even after a POST.
        EXPECT_EQ(reply.status, 303) << reply.body.substr(0, 200);
        EXPECT_EQ(reply.headers.get("location"), "/setup");
    }
    // The routes whose scripts read or post while their page is open are among them.
    for (std::string_view path :
         {"/dashboard/matches/status", "/dashboard/matches/rows", "/dashboard/matches/chunk",
          "/dashboard/matches/{id}/match.json", "/dashboard/matches/{id}/rounds/{file}", "/dashboard/matches/{id}/notes",
          "/dashboard/matches/{id}/notes/{note}/delete", "/dashboard/matches/{id}/practise",
          "/dashboard/matches/overlays/points.json", "/dashboard/academy/{course}/{lesson}/sources",
          "/dashboard/academy-progress/{lesson_id}", "/dashboard/play", "/dashboard/game/cs2/pick",
          "/dashboard/tickets", "/dashboard/tickets/attachments", "/editor/open"})
        EXPECT_NE(std::find(gated.begin(), gated.end(), path), gated.end()) << path;
    // The set-up itself stays open.
    auto setup = send("GET", "/setup");
    EXPECT_EQ(setup.status, 303);
    // The set-up's entry leads on to a step instead of back to itself, so the gate's redirect
    // cannot loop.
    EXPECT_EQ(setup.headers.get("location"), "/setup/cs2");
}

TEST_F(Routes, TheEditorRouteWaitsForTheSetUp)
{
    const std::vector<std::string> form = {"Content-Type: application/x-www-form-urlencoded"};
    auto gated = send("POST", "/editor/open", "next=%2Fdashboard%2Fsets", form);
    EXPECT_EQ(gated.status, 303);
    EXPECT_EQ(gated.headers.get("location"), "/setup");
    EXPECT_EQ(gated.headers.get("cache-control"), "no-store");
    // No flash message was left, which shows that the gate answered before the editor's handler
    // ran.
    EXPECT_EQ(state::take_flash(state), std::nullopt);

    class PutOff : public ports::MemorySetup {
    public:
        ports::ServerSetup current() override
        {
            ports::ServerSetup setup;
            // A set-up put off until later also opens the gate, without being completed.
            setup.later = true;
            return setup;
        }
    };
    state.setup = std::make_shared<PutOff>(); // the router holds copies that share the cells, not the ports
    auto app = routes::router(state);
    web::Request request(web::Method::Post, "/editor/open");
    request.headers().set("content-type", "application/x-www-form-urlencoded");
    request.set_body("next=%2Fdashboard%2Fsets");
    // Matching and running directly needs neither the port nor the launch cookie.
    auto match = app->router().match(request.method(), request.path());
    auto answer = web::Router::run(match, request);
    EXPECT_EQ(answer.status, 303);
    EXPECT_EQ(answer.headers.get("location"), "/dashboard/sets");
    // Now the handler has run: it redirects to the form's decoded "next" and still leaves its
    // message, read here through the shared cells.
    EXPECT_EQ(state::take_flash(state), (state::Flash{"launcher-editor-missing", false}));
}

} // namespace
