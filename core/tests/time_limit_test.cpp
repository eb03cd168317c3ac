#include "web/app.h"
#include "web/router.h"

#include "base/runtime.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_future.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// An app whose one blocking thread is held by a timed route until the test lets it go, so that a second timed
// request waits in the queue behind it until its own time limit has passed.
class TimeLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        web::RouteSet timed;
        timed.get("/hold",
                  [this](web::Request&) {
                      held = true;
                      for (auto waited = 0ms; !released && waited < 5s; waited += 5ms)
                          std::this_thread::sleep_for(5ms);
                      return web::Response::text(200, "held");
                  })
            .get("/sign-out", [this](web::Request&) {
                signed_out = true; // stands for the state changes a page makes
                return web::Response::text(200, "signed out");
            });
        timed.time_limit(100ms);
        web::RouteSet routes;
        routes.get("/untimed", [](web::Request&) { return web::Response::text(200, "done"); });
        routes.merge(std::move(timed));
        app = web::App::create(web::Router(std::move(routes)), {}, runtime);
    }
    void TearDown() override { runtime.stop(); }

    std::future<web::Response> send(std::string target)
    {
        return boost::asio::co_spawn(boost::asio::make_strand(runtime.executor()),
                                     app->handle(web::Request(web::Method::Get, std::move(target))),
                                     boost::asio::use_future);
    }

    base::Runtime runtime{base::RuntimeOptions{.threads = 1, .blocking_threads = 1}};
    std::shared_ptr<web::App> app;
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    std::atomic<bool> signed_out{false};
};

TEST_F(TimeLimit, ARequestThatTimedOutInTheQueueNeverRuns)
{
    auto hold = send("/hold");
    while (!held)
        std::this_thread::sleep_for(1ms);
    auto sign_out = send("/sign-out");
    EXPECT_EQ(sign_out.get().status, 408);
    EXPECT_EQ(hold.get().status, 408);

    released = true;
    // The pool runs its queue in order: once this request is answered, the one before it had its turn.
    EXPECT_EQ(send("/untimed").get().body.view(), "done");
    EXPECT_FALSE(signed_out) << "the player was answered 408, so the sign-out must not happen afterwards";
}

TEST_F(TimeLimit, ARequestWithinItsLimitRunsAndAnswers)
{
    released = true;
    EXPECT_EQ(send("/hold").get().body.view(), "held");
    EXPECT_EQ(send("/sign-out").get().status, 200);
    EXPECT_TRUE(signed_out);
}

} // namespace
