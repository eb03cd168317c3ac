// Where the app runs a route's chain: on the blocking pool, or inline on the connection's own thread, with the
// same layers, time limit and panic answer either way.
#include "web/app.h"
#include "web/router.h"

#include "base/runtime.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_future.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Answer {
    web::Response response;
    std::thread::id io_thread; // the thread the request's coroutine ran on
};

// One I/O thread and one pool thread, so a chain on the pool never runs on the thread that awaits it.
class AppRuns : public ::testing::Test {
protected:
    // Stops the runtime while the fixture's members still exist; GoogleTest calls this before it
    // destroys the fixture.
    void TearDown() override { runtime.stop(); }

    // Replaces the app of the case before. Handlers in these tests capture locals of the loop body
    // by reference, so a case has to make its own app before it sends anything.
    void make_app(web::RouteSet routes)
    {
        web::AppOptions options;
        options.answer_headers = {{"x-content-type-options", "nosniff"}};
        app = web::App::create(web::Router(std::move(routes)), std::move(options), runtime);
    }

    Answer send(std::string target)
    {
        auto app_copy = app;
        // The coroutine captures nothing and takes its arguments by value. Parameters are kept in
        // the coroutine's frame across a suspension, while captures would live in the lambda
        // object and end with it.
        auto ask = [](std::shared_ptr<web::App> app, std::string target) -> boost::asio::awaitable<Answer> {
            // Read before the await, so it names the thread on which the request started, whatever
            // thread the chain then uses.
            std::thread::id here = std::this_thread::get_id();
            web::Response response = co_await app->handle(web::Request(web::Method::Get, std::move(target)));
            co_return Answer{std::move(response), here};
        };
        // The future's get() blocks the test's thread until the answer is there and rethrows what
        // the coroutine threw. Calling send() from a handler on the single I/O thread would
        // therefore wait for itself.
        return boost::asio::co_spawn(boost::asio::make_strand(runtime.executor()), ask(app_copy, std::move(target)),
                                     boost::asio::use_future)
            .get();
    }

    // Declared before the app, so it is destroyed after the app that was created with it.
    base::Runtime runtime{base::RuntimeOptions{.threads = 1, .blocking_threads = 1}};
    std::shared_ptr<web::App> app;
};

TEST_F(AppRuns, EachRouteRunsWhereItsOptionSaysWithItsLayersAroundIt)
{
    struct Case {
        const char* name;
        web::Runs runs;
        bool timed;
        bool on_io_thread;
    };
    const Case cases[] = {
        {"PoolUntimed", web::Runs::on_blocking_pool, false, false},
        {"PoolTimed", web::Runs::on_blocking_pool, true, false},
        {"InlineUntimed", web::Runs::inline_on_io_thread, false, true},
        {"InlineTimed", web::Runs::inline_on_io_thread, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A default id names no thread, so an inline case cannot pass its thread check when the
        // handler never ran. It is atomic because a pool thread may write it while the test's
        // thread reads it later.
        std::atomic<std::thread::id> ran_on{};
        web::RouteSet routes;
        routes.get("/page/{name}",
                   [&](web::Request& request) {
                       ran_on = std::this_thread::get_id();
                       return web::Response::text(200, "page " + std::string(request.param("name").value_or("")));
                   },
                   {.body_limit = std::nullopt, .runs = c.runs});
        // The requests sent here carry no x-refuse header, so the gate has to hand them on; a 403
        // would show up in the status check.
        routes.gate([](web::Request& request, const web::Handler& next) {
            if (request.headers().contains("x-refuse"))
                return web::Response::empty(403);
            return next(request);
        });
        // Sets its header after the inner chain has answered. The cache-control check thus proves
        // that the layer ran, while nosniff comes from the app's own options.
        routes.layer([](web::Request& request, const web::Handler& next) {
            web::Response response = next(request);
            response.headers.set("cache-control", "no-store");
            return response;
        });
        // Far longer than the handler needs: the limit is there to have the chain run under a time
        // limit, not to expire.
        if (c.timed)
            routes.time_limit(30s);
        make_app(std::move(routes));

        Answer answer = send("/page/a%20b");
        EXPECT_EQ(answer.response.status, 200u);
        EXPECT_EQ(answer.response.body.view(), "page a b") << "the parameter is decoded before the handler";
        EXPECT_EQ(answer.response.headers.get("cache-control"), "no-store");
        EXPECT_EQ(answer.response.headers.get("x-content-type-options"), "nosniff");
        // Works in both directions: the two ids must be equal for the inline cases and must differ
        // for the pool cases.
        EXPECT_EQ(ran_on.load() == answer.io_thread, c.on_io_thread);
    }
}

TEST_F(AppRuns, AnInlineChainOverItsLimitDoesItsWorkButAnswersTheExpiry)
{
    struct Case {
        const char* name;
        bool with_expiry_page;
        unsigned status;
        const char* body;
    };
    // The route sleeps 60 ms under a limit of 20 ms, so both cases expire. Without an expiry
    // handler the answer is a bare 408; with one, its own status and body replace the route's 200
    // "late".
    const Case cases[] = {
        {"BareExpiry", false, 408, ""},
        {"ExpiryPage", true, 503, "expired /slow as it arrived"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> worked{false};
        web::RouteSet routes;
        routes.get("/slow",
                   [&](web::Request& request) {
                       // Marks the request so that the expiry page can tell which state it was
                       // given. The expected body says "as it arrived", so this change must not
                       // reach that page.
                       request.headers().set("x-changed", "by the route");
                       // Stands for work that takes longer than the route's limit; nothing waits on it.
                       std::this_thread::sleep_for(60ms);
                       worked = true;
                       return web::Response::text(200, "late");
                   },
                   {.body_limit = std::nullopt, .runs = web::Runs::inline_on_io_thread});
        // Stays empty in the first case, and an empty handler passed to time_limit has to give the
        // bare 408.
        web::Handler expiry;
        if (c.with_expiry_page)
            expiry = [](web::Request& request) {
                std::string how = request.headers().contains("x-changed") ? "changed" : "as it arrived";
                return web::Response::text(503, "expired " + std::string(request.path()) + " " + how);
            };
        routes.time_limit(20ms, expiry);
        make_app(std::move(routes));

        Answer answer = send("/slow");
        EXPECT_EQ(answer.response.status, c.status);
        EXPECT_EQ(answer.response.body.view(), c.body);
        EXPECT_TRUE(worked) << "a chain on this thread cannot be stopped, so its work is done";
    }
}

TEST_F(AppRuns, APoolChainOverItsLimitIsAskedToStopAndOneWithinItNever)
{
    struct Case {
        const char* name;
        bool overruns;
        unsigned status;
    };
    for (const Case& c : {Case{"OverItsLimit", true, 408}, Case{"WithinItsLimit", false, 200}}) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since a promise takes its value only once.
        std::promise<bool> stopped;
        std::future<bool> saw_stop = stopped.get_future();
        web::RouteSet routes;
        routes.get("/work", [&](web::Request& request) {
            std::stop_token stop = request.stop_token();
            if (c.overruns) {
                // Stands for work that looks at its stop between steps; the wait's bound is only a net for a stop
                // that never comes, which fails the test.
                std::mutex mutex;
                std::condition_variable_any never;
                std::unique_lock lock(mutex);
                // The predicate stays false and nothing notifies the variable, so the wait ends on
                // the stop request or after 20 seconds. In the second case stop_requested() would
                // then be false and the test fails.
                never.wait_for(lock, stop, 20s, [] { return false; });
            }
            stopped.set_value(stop.stop_requested());
            return web::Response::text(200, "done");
        });
        // 20 ms runs out during the wait above; 30 s cannot matter to a handler that returns at
        // once, so no stop may be seen there.
        routes.time_limit(c.overruns ? 20ms : 30s);
        make_app(std::move(routes));

        EXPECT_EQ(send("/work").response.status, c.status);
        // If the 408 comes back while the handler is still running, get() waits here until the
        // handler has set its value.
        EXPECT_EQ(saw_stop.get(), c.overruns);
    }
}

TEST_F(AppRuns, AnInlineChainThatThrowsIsAnsweredAsAPanic)
{
    struct Case {
        const char* name;
        bool timed;
    };
    for (const Case& c : {Case{"Untimed", false}, Case{"Timed", true}}) {
        SCOPED_TRACE(c.name);
        web::RouteSet routes;
        // The return type is written out because a body that only throws would be deduced as void,
        // which is no handler's answer.
        routes.get("/broken", [](web::Request&) -> web::Response { throw std::runtime_error("broken page"); },
                   {.body_limit = std::nullopt, .runs = web::Runs::inline_on_io_thread});
        // Run with and without a limit, as the exception has to become the same 500 on either way
        // through the app.
        if (c.timed)
            routes.time_limit(30s);
        make_app(std::move(routes));

        Answer answer = send("/broken");
        EXPECT_EQ(answer.response.status, 500u);
        EXPECT_EQ(answer.response.body.view(), "Service panicked");
        // The server goes on answering on the same thread.
        EXPECT_EQ(send("/missing").response.status, 404u);
    }
}

} // namespace
