/*
 * Checks that overlay pages that fail or run too long are answered with a notice in place of the
 * page. A parameterised test runs the guard on a bare router without a socket, one error per case.
 * The fixture's tests serve a whole app over HTTP on a local port and read the replies as a client
 * would. Both put recording_notice in the place of the real notice page, so a reply's body spells
 * out which kind, and which language, the guard chose.
 */
#include "core/overlay/guard.h"

#include "core/bridge/bridge.h"
#include "core/launcher/router.h"
#include "core/tests/http_test_client.h"
#include "core/tests/test_state.h"

#include "html/tests/captured_log.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using routes::overlay::NoticeKind;

// These words are part of the bodies the tests expect. The switch has no default, so a compiler
// that warns about unhandled enumerators can point out a new kind; a value outside the list gives
// "?".
std::string kind_name(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::SignedOut:
        return "signed-out";
    case NoticeKind::Offline:
        return "offline";
    case NoticeKind::Unreachable:
        return "unreachable";
    case NoticeKind::Update:
        return "update";
    case NoticeKind::NotFound:
        return "not-found";
    case NoticeKind::Error:
        return "error";
    }
    return "?";
}

// A notice page that says what it was asked to show.
web::Response recording_notice(NoticeKind kind, unsigned status, const std::string& language)
{
    // For example, Offline with language "en" gives the body "notice offline en".
    return web::Response::text(status, "notice " + kind_name(kind) + " " + language);
}

// One error and the answer expected for it. The name becomes the test's suffix, so it must be
// unique and made of letters and digits.
struct ErrorCase {
    std::string name;
    web::WebError error;
    std::string body;
    unsigned status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ErrorCase's own
// namespace; without it a failure would print the case as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class OverlayNotices : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OverlayNotices, AFailedPageBecomesItsNoticeInPlace)
{
    const ErrorCase& c = GetParam();
    base::Runtime runtime({.threads = 1, .blocking_threads = 1});
    auto state = test::make_state(runtime);
    web::RouteSet routes;
    routes.get("/overlay", [&](web::Request&) { return web::into_response(c.error); });
    routes.gate(routes::overlay::page_guard(state, recording_notice));
    web::Router router(std::move(routes));
    web::Request request(web::Method::Get, "/overlay");

    // The router is matched and run directly on the test's thread, so what is checked is the
    // response object itself, including its error member, which a client could not see.
    web::Response answer = web::Router::run(router.match(request.method(), request.path()), request);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.body.view(), c.body);
    EXPECT_FALSE(answer.error.has_value()); // nothing left for the pages' error layer to redirect
    runtime.stop();
}

// ApiUnreachable appears twice because its reason decides the notice: the default gives
// "unreachable", while no_answer gives "offline", the same as ApiUnavailable. Only NotFound and
// Unexpected carry an error status here; the others are answered with 200.
INSTANTIATE_TEST_SUITE_P(
    Guard, OverlayNotices,
    ::testing::ValuesIn(std::vector<ErrorCase>{
        {"Unauthorized", web::Unauthorized{}, "notice signed-out en", 200},
        {"NotFound", web::NotFound{}, "notice not-found en", 404},
        {"Unreachable", web::ApiUnreachable{}, "notice unreachable en", 200},
        {"Silent", web::ApiUnreachable{web::ApiUnreachable::Why::no_answer}, "notice offline en", 200},
        {"Unavailable", web::ApiUnavailable{}, "notice offline en", 200},
        {"UpdateRequired", web::UpdateRequired{"2.0.0"}, "notice update en", 200},
        {"Unexpected", web::Unexpected{}, "notice error en", 500},
    }),
    [](const auto& info) { return info.param.name; });

// The launcher's router with recognisable error and notice pages, served behind the boot gate.
class OverlayRoutes : public ::testing::Test {
protected:
    // Has to run before send(), which needs the port and headers it fills in. The port is what
    // follows the last colon of the base URL, and the token is the last path segment of the boot
    // URL, sent back as the launch cookie.
    void serve(std::shared_ptr<web::App> app)
    {
        auto served = bridge::serve(std::move(app), runtime);
        ASSERT_TRUE(served.has_value());
        port = static_cast<std::uint16_t>(std::stoi(served->base_url.substr(served->base_url.rfind(':') + 1)));
        std::string token = served->boot_url.substr(served->boot_url.rfind('/') + 1);
        headers = {"Host: 127.0.0.1:" + std::to_string(port), "Cookie: quarro_launch=" + token};
    }
    void TearDown() override { runtime.stop(); }
    test::Reply send(const std::string& method, const std::string& target)
    {
        test::Connection connection(port);
        return connection.send(test::request(method, target, headers));
    }

    // Declared before the state, which is built from it and so is destroyed first.
    base::Runtime runtime{base::RuntimeOptions{.threads = 2, .blocking_threads = 2}};
    state::AppState state = test::make_state(runtime);
    std::uint16_t port = 0;
    std::vector<std::string> headers;
};

TEST_F(OverlayRoutes, UnknownOverlayPathsGetTheOverlaysOwnNotFoundNotice)
{
    routes::RouterOptions options;
    options.error_page = [](const web::WebError&, const std::optional<std::string>&, const std::string&,
                            const std::string&) {
        return web::Response::text(404, "general not-found page");
    };
    options.overlay.notice_page = recording_notice;
    serve(routes::router(state, std::move(options)));

    // An unknown path is a not-found for every one of these methods, not only for GET.
    for (std::string method : {"GET", "POST", "DELETE"}) {
        SCOPED_TRACE(method);
        auto reply = send(method, "/overlay/no/such/page");
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.body, "notice not-found en");
        EXPECT_EQ(reply.headers.get("cache-control"), "no-store");
        EXPECT_EQ(reply.headers.get("x-content-type-options"), "nosniff");
    }
    EXPECT_EQ(send("GET", "/no/such/page").body, "general not-found page");
}

TEST_F(OverlayRoutes, ASlowOverlayPageIsAnsweredWithTheErrorNoticeAtItsOwnLimit)
{
    // Written by the handler's thread and read by the test's, hence atomic. The handler holds a
    // reference to it, so the test must not return before the handler is done.
    std::atomic<bool> finished = false;
    web::RouteSet overlay;
    overlay.get("/overlay/slow", [&](web::Request&) {
        std::this_thread::sleep_for(4s);
        finished = true;
        return web::Response::text(200, "late");
    });
    overlay.get("/overlay/quick", [](web::Request&) {
        web::Response response = web::Response::text(200, "page");
        response.headers.set("x-own", "kept");
        return response;
    });
    // Applied before the merge, so the layer added to the pages below wraps the guard's own
    // notices too: that is how the 408 answer gets its cache-control header.
    routes::overlay::guard(overlay, state, {.time_limit = 300ms, .notice_page = recording_notice});
    web::RouteSet pages;
    pages.merge(std::move(overlay));
    pages.layer([](web::Request& request, const web::Handler& next) {
        web::Response response = next(request);
        response.headers.set("cache-control", "no-store");
        return response;
    });
    pages.time_limit(10s); // the pages' own, longer limit does not replace the overlay's
    serve(web::App::create(web::Router(std::move(pages)), {}, runtime));
    html::testing::CapturedLog log;

    auto started = std::chrono::steady_clock::now();
    auto reply = send("GET", "/overlay/slow");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s); // the handler alone takes 4 s
    EXPECT_EQ(reply.status, 408);
    EXPECT_EQ(reply.body, "notice error en");
    EXPECT_EQ(reply.headers.get("cache-control"), "no-store");
    // Still false, so the reply came from the time limit while the handler was asleep.
    EXPECT_FALSE(finished);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"warning overlay.guard: overlay page timed out\n"});

    // A page within its limit passes through the guard with its status, body and own header
    // unchanged.
    auto quick = send("GET", "/overlay/quick");
    EXPECT_EQ(quick.status, 200);
    EXPECT_EQ(quick.body, "page");
    EXPECT_EQ(quick.headers.get("x-own"), "kept");
    // Waits at most 1000 times 10 ms, about 10 s, so a handler that never ends fails the test and
    // does not hang it.
    for (int i = 0; i < 1000 && !finished; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(finished); // the slow page ran on unseen
}

} // namespace
