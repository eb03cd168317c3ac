#include "base/runtime.h"

#include "base/interval.h"
#include "base/watch.h"

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/system/system_error.hpp>
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using Lines = base::Watch<std::vector<std::string>>;

// Keeps every logged message so a test can wait for one.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit CaptureSink(Lines& lines)
        : lines_(lines)
    {
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        lines_.modify(
            [&](std::vector<std::string>& all) { all.emplace_back(message.payload.data(), message.payload.size()); });
    }
    void flush_() override { }

private:
    Lines& lines_;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = spdlog::default_logger();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("", std::make_shared<CaptureSink>(lines_)));
    }
    void TearDown() override { spdlog::set_default_logger(previous_); }

    // Whether a line that starts with `start` and ends with `end` is logged within a generous time.
    bool logged(std::string_view start, std::string_view end)
    {
        auto matches = [&](const std::string& line) {
            return line.size() >= start.size() + end.size() && line.starts_with(start) && line.ends_with(end);
        };
        auto found = lines_.wait_until(
            [&](const std::vector<std::string>& all) { return std::any_of(all.begin(), all.end(), matches); }, 10s);
        return found.has_value();
    }

    Lines lines_;
    std::shared_ptr<spdlog::logger> previous_;
};

asio::awaitable<void> throw_runtime_error()
{
    throw std::runtime_error("boom");
    co_return;
}

asio::awaitable<void> throw_int()
{
    throw 42;
    co_return;
}

// Blocks its runtime thread until `count` tasks have arrived, so that all of them finish only if as many threads
// serve the runtime.
asio::awaitable<void> meet(base::Watch<int>& arrived, base::Watch<int>& met, int count)
{
    arrived.modify([](int& n) { ++n; });
    if (arrived.wait_until([count](int n) { return n == count; }, 10s))
        met.modify([](int& n) { ++n; });
    co_return;
}

TEST_F(RuntimeTest, FailedTasksAndHandlersAreLoggedAndTheRuntimeKeepsServing)
{
    base::Runtime runtime({ .threads = 2 });
    runtime.spawn("explode", throw_runtime_error());
    runtime.spawn("odd", throw_int());
    asio::post(runtime.executor(), [] { throw std::runtime_error("handler boom"); });

    EXPECT_TRUE(logged("runtime.task: a task failed name=explode", " error=boom"));
    EXPECT_TRUE(logged("runtime.task: a task failed name=odd", " error=an exception that is not a std::exception"));
    EXPECT_TRUE(logged("runtime.thread: a handler failed thread=runtime-", " error=handler boom"));

    base::Watch<int> arrived(0);
    base::Watch<int> met(0);
    runtime.spawn("meet", meet(arrived, met, 2));
    runtime.spawn("meet", meet(arrived, met, 2));
    EXPECT_EQ(met.wait_until([](int n) { return n == 2; }, 20s), 2) << "a runtime thread stopped serving";
}

// The error an io_context made inside a job meets when the process is out of descriptors.
[[noreturn]] void throw_out_of_descriptors()
{
    throw boost::system::system_error(boost::system::error_code(EMFILE, boost::system::system_category()),
                                      "eventfd_select_interrupter");
}

TEST_F(RuntimeTest, AJobThatThrowsOnTheBlockingPoolIsLoggedAndThePoolKeepsServing)
{
    // One thread: were it to end with the job, nothing after it would run (and the program would end).
    base::Runtime runtime({ .threads = 1, .blocking_threads = 1 });
    asio::post(runtime.blocking_executor(), [] { throw_out_of_descriptors(); });
    asio::post(runtime.blocking_executor(), [] { throw 42; });
    base::Watch<bool> ran(false);
    asio::post(runtime.blocking_executor(), [&ran] { ran.set(true); });

    EXPECT_TRUE(logged("runtime.blocking: a job failed thread=blocking-1",
                       " error=eventfd_select_interrupter: Too many open files"));
    EXPECT_TRUE(logged("runtime.blocking: a job failed thread=blocking-1",
                       " error=an exception that is not a std::exception"));
    EXPECT_TRUE(ran.wait_until([](bool r) { return r; }, 10s)) << "the blocking pool stopped serving";
}

struct Observed {
    bool job_on_runtime_thread = true;
    bool resumed_on_runtime_thread = false;
    std::unique_ptr<int> value;
    bool void_job_ran = false;
    std::string error;
    std::string system_error;
};

asio::awaitable<Observed> use_blocking_pool(base::Runtime& runtime)
{
    Observed seen;
    seen.value = co_await runtime.run_blocking([&] {
        seen.job_on_runtime_thread = runtime.in_runtime_thread();
        return std::make_unique<int>(42);
    });
    seen.resumed_on_runtime_thread = runtime.in_runtime_thread();
    co_await runtime.run_blocking([&] { seen.void_job_ran = true; });
    try {
        co_await runtime.run_blocking([]() -> int { throw std::runtime_error("disk full"); });
    } catch (const std::runtime_error& e) {
        seen.error = e.what();
    }
    try {
        co_await runtime.run_blocking([] { throw_out_of_descriptors(); });
    } catch (const boost::system::system_error& e) {
        seen.system_error = e.what();
    }
    co_return seen;
}

TEST_F(RuntimeTest, RunBlockingRunsOffTheRuntimeAndReturnsOrRethrows)
{
    base::Runtime runtime({ .threads = 2, .blocking_threads = 2 });
    auto future = asio::co_spawn(runtime.executor(), use_blocking_pool(runtime), asio::use_future);
    ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
    Observed seen = future.get();
    EXPECT_FALSE(seen.job_on_runtime_thread);
    EXPECT_TRUE(seen.resumed_on_runtime_thread);
    ASSERT_NE(seen.value, nullptr);
    EXPECT_EQ(*seen.value, 42);
    EXPECT_TRUE(seen.void_job_ran);
    EXPECT_EQ(seen.error, "disk full");
    EXPECT_EQ(seen.system_error, "eventfd_select_interrupter: Too many open files");
}

asio::awaitable<void> wait_on_blocking_job(base::Runtime& runtime, base::Watch<bool>& started)
{
    co_await runtime.run_blocking([&] {
        started.set(true);
        std::this_thread::sleep_for(100ms);
    });
}

asio::awaitable<void> wait_on_long_interval()
{
    base::Interval interval(co_await asio::this_coro::executor, 1h, base::FirstTick::after_period);
    co_await interval.tick();
}

// Stopping with a task parked on a timer and another waiting for a running blocking job must join without
// touching freed memory or leaking the tasks (the sanitizer build checks both).
TEST_F(RuntimeTest, StopsCleanlyWithWorkInFlight)
{
    base::Watch<bool> started(false);
    {
        base::Runtime runtime({ .threads = 1, .blocking_threads = 1 });
        runtime.spawn("interval", wait_on_long_interval());
        runtime.spawn("blocking", wait_on_blocking_job(runtime, started));
        ASSERT_TRUE(started.wait_until([](bool s) { return s; }, 10s));
        runtime.stop();
    }
    EXPECT_TRUE(lines_.get().empty()) << "dropped tasks are not failures";
}

} // namespace
