/*
 * Checks plain decision functions of the launcher window (its sizes, the memory growth limit of
 * its web process, which addresses count as local or may hold a video) and the flag that
 * coroutines wait on until the first page is ready. The decision tests are tables of inputs and
 * expected answers and need no window. The flag's tests run real coroutines on a runtime and count
 * in an atomic how many got past the wait, since the runtime's threads and the test's own thread
 * both touch that count.
 */
#include "desktop/main_window.h"
#include "desktop/page_ready.h"

#include "core/http/local_url.h"

#include "base/runtime.h"

#include <boost/asio/post.hpp>
#include <boost/asio/use_future.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

using platform::shell::LogicalSize;
using namespace std::chrono_literals;

TEST(MainWindowSizes, CappedByTheMonitor)
{
    struct Case {
        std::optional<LogicalSize> monitor;
        desktop::WindowSizes sizes;
    };
    // Width and height are capped separately: on 1366x768 the first size keeps its width of 1280
    // while its height drops from 800 to 768, and the second still fits at 1024x680. On 800x600
    // both shrink to the monitor, so neither size ever asks for more than the screen has. An
    // unknown monitor caps nothing.
    const Case cases[] = {
        {LogicalSize{1366, 768}, {{1280, 768}, {1024, 680}}},
        {LogicalSize{800, 600}, {{800, 600}, {800, 600}}},
        {LogicalSize{2560, 1440}, {{1280, 800}, {1024, 680}}},
        {std::nullopt, {{1280, 800}, {1024, 680}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::main_window_sizes(c.monitor), c.sizes);
}

TEST(MainWebProcessLimit, TheEnvironmentSetsTheGrowthOnlyWhereTheBuildLetsItAndOnlyWithinItsRange)
{
    struct Case {
        const char* name;
        bool allow_env;
        std::optional<std::string> value;
        std::optional<double> growth; // nothing: the compiled-in limit
    };
    // Both ends of the range, 0 and 100, are accepted. A value outside it is not clamped: 100.5
    // falls back to the compiled-in limit, as does text that is a number only in part, such as
    // "2x".
    const Case cases[] = {
        {"unset", true, std::nullopt, std::nullopt},
        {"zero", true, "0", 0.0},
        {"a factor", true, "1.5", 1.5},
        {"the most", true, "100", 100.0},
        {"over the most", true, "100.5", std::nullopt},
        {"negative", true, "-1", std::nullopt},
        {"no number", true, "fast", std::nullopt},
        {"trailing text", true, "2x", std::nullopt},
        {"a build that reads no environment", false, "0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers for the one variable alone, so a lookup under any other name finds nothing and
        // the accepted cases fail.
        config::EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
            return name == desktop::web_process_growth_variable ? c.value : std::nullopt;
        };
        auto limit = desktop::main_web_process_limit(c.allow_env, env, false);
        EXPECT_EQ(limit.growth, c.growth.value_or(desktop::main_web_process_growth));
        // An accepted value switches off the other conditions too, leaving the growth factor alone
        // to decide. The test is whether a value is present, not whether it is nonzero: "0" gives
        // a growth of 0.0 and still clears the floors.
        EXPECT_EQ(limit.least_growth, c.growth ? 0 : desktop::main_web_process_least_growth);
        // The last argument selects a different floor for the least growth, but an accepted
        // environment value overrides that one as well.
        EXPECT_EQ(desktop::main_web_process_limit(c.allow_env, env, true).least_growth,
                  c.growth ? 0 : desktop::main_web_process_least_growth_in_memory);
        EXPECT_EQ(limit.least_interval,
                  c.growth ? std::chrono::milliseconds{0} : desktop::main_web_process_least_interval);
        EXPECT_EQ(limit.page_growth, c.growth ? 0 : desktop::main_web_process_page_growth);
        EXPECT_EQ(bool(limit.slow_when_fresh), !c.growth);
    }
}

TEST(MainWebProcessLimit, ThePagesThatMayHoldAVideoAreTheAcademysAndTheGuides)
{
    // Only pages below a section count, not the section's own front page, and only the path is
    // looked at: a guide address inside the query of another page does not match.
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:4321/dashboard/academy/utility-basics/smoke-lineups", true},
        {"http://127.0.0.1:4321/dashboard/academy/utility-basics", true},
        {"http://127.0.0.1:4321/dashboard/guide/getting-started?x=1", true},
        {"http://127.0.0.1:4321/dashboard/academy", false},
        {"http://127.0.0.1:4321/dashboard/guide", false},
        {"http://127.0.0.1:4321/dashboard/matches/1454d68c", false},
        {"http://127.0.0.1:4321/dashboard?next=/dashboard/guide/x", false},
        {"no address", false},
    };
    for (const auto& [uri, video] : cases)
        EXPECT_EQ(desktop::page_may_hold_video(uri), video) << uri;
}

TEST(LocalUrl, OnlyTheLocalServersOwnPages)
{
    const std::string base = "http://127.0.0.1:4321";
    EXPECT_TRUE(web::is_local_url("http://127.0.0.1:4321/dashboard?x=1", base));
    // Text before the @ is a user name, not part of the host, so an address can carry the right
    // host and port and still be refused.
    EXPECT_FALSE(web::is_local_url("http://user@127.0.0.1:4321/", base)) << "a user name makes it external";
    EXPECT_FALSE(web::is_local_url("http://a:b@127.0.0.1:4321/", base));
    EXPECT_FALSE(web::is_local_url("http://127.0.0.1:4322/", base));
    EXPECT_FALSE(web::is_local_url("http://127.0.0.1/", base));
    EXPECT_FALSE(web::is_local_url("https://127.0.0.1:4321/", base));
    // Hosts are compared as written; localhost is not taken for 127.0.0.1.
    EXPECT_FALSE(web::is_local_url("http://localhost:4321/", base));
    EXPECT_FALSE(web::is_local_url("about:blank", base));
    EXPECT_TRUE(web::is_local_url("http://127.0.0.1/", "http://127.0.0.1")) << "both without a port";
    EXPECT_FALSE(web::is_local_url("http://127.0.0.1:4321/", "not a url"));
}

// The flag is taken by value, so each suspended coroutine's frame shares its ownership. The
// counter is only a reference and has to outlive every waiter that may still resume.
boost::asio::awaitable<void> wait_and_count(std::shared_ptr<desktop::PageReady> ready, std::atomic<int>& woken)
{
    co_await ready->wait();
    ++woken;
}

TEST(PageReady, WakesEveryWaiterOnceAndLaterWaitsPassAtOnce)
{
    base::Runtime runtime({.threads = 4, .blocking_threads = 1});
    auto ready = std::make_shared<desktop::PageReady>();
    std::atomic<int> woken = 0;
    for (int i = 0; i < 50; ++i)
        runtime.spawn("wait", wait_and_count(ready, woken));
    // Gives the waiters time to reach the flag; a count still at zero then shows that none passes
    // before it is set.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(woken.load(), 0);

    ready->set();
    // Setting the flag again has to be harmless. The 50 early and 50 late waiters each add one,
    // which makes the 100 awaited below, for at most about two seconds (400 rounds of 5 ms).
    ready->set();
    for (int i = 0; i < 50; ++i)
        runtime.spawn("late", wait_and_count(ready, woken));
    for (int i = 0; i < 400 && woken.load() < 100; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(woken.load(), 100);
}

// A program that ends before its first page is ready (a quit at once, a window that never drew) ends its waiters with
// its runtime: neither they nor the flag they hold stay behind.
TEST(PageReady, WaitersLeftWhenTheRuntimeEndsGoWithIt)
{
    // Declared outside the block so that both can still be read after the runtime is gone; the
    // weak pointer watches the flag without keeping it alive.
    std::weak_ptr<desktop::PageReady> left;
    std::atomic<int> woken = 0;
    {
        base::Runtime runtime({.threads = 1, .blocking_threads = 1});
        auto ready = std::make_shared<desktop::PageReady>();
        for (int i = 0; i < 3; ++i)
            runtime.spawn("wait", wait_and_count(ready, woken));
        // One runtime thread: once this runs, every waiter waits.
        boost::asio::post(runtime.executor(), boost::asio::use_future).get();
        left = ready;
        // From here only the waiting coroutines own the flag, so its expiry later proves that
        // their frames were destroyed, while the zero count proves that they were not resumed past
        // the wait.
        ready.reset();
        runtime.stop();
    }
    EXPECT_TRUE(left.expired());
    EXPECT_EQ(woken.load(), 0);
}

} // namespace
