#include "base/interval.h"

#include "base/runtime.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_future.hpp>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using Clock = base::Interval::Clock;

struct TickLog {
    std::vector<Clock::time_point> ticks;
    Clock::time_point stall_end;
};

// Ticks five times and blocks its thread for `stall` after the second tick.
asio::awaitable<TickLog> tick_through_a_stall(Clock::duration period, Clock::duration stall)
{
    base::Interval interval(co_await asio::this_coro::executor, period);
    TickLog record;
    for (int i = 0; i < 5; ++i) {
        co_await interval.tick();
        record.ticks.push_back(Clock::now());
        if (i == 1) {
            std::this_thread::sleep_for(stall);
            record.stall_end = Clock::now();
        }
    }
    co_return record;
}

TEST(Interval, LateTickFiresOnceThenKeepsTheFullPeriod)
{
    constexpr auto period = 200ms;
    base::Runtime runtime({ .threads = 1 });
    auto future
        = asio::co_spawn(runtime.executor(), tick_through_a_stall(period, 3 * period + period / 5), asio::use_future);
    ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
    TickLog record = future.get();
    const auto& t = record.ticks;

    EXPECT_GE(t[1] - t[0], period / 2) << "the first tick is immediate and the second a period later";
    // The missed deadlines are not replayed: one tick right after the stall (not waiting for the next multiple of
    // the period), then a full period between each of the following ones.
    EXPECT_LT(t[2] - record.stall_end, period / 2);
    EXPECT_GE(t[3] - t[2], period / 2);
    EXPECT_GE(t[4] - t[3], period / 2);
}

// The schedule is read from a clock that runs `shift` away from the one the runtime's timers keep, as a clock set
// a day back or a year forward does for a program whose timers are handed absolute deadlines.
asio::awaitable<std::vector<Clock::time_point>> tick_on_a_shifted_clock(Clock::duration period, Clock::duration shift)
{
    base::Interval interval(co_await asio::this_coro::executor, period, base::FirstTick::immediate,
                            [shift] { return Clock::now() + shift; });
    std::vector<Clock::time_point> ticks;
    for (int i = 0; i < 3; ++i) {
        co_await interval.tick();
        ticks.push_back(Clock::now());
    }
    co_return ticks;
}

TEST(Interval, KeepsItsPeriodWhateverTheClockSays)
{
    using namespace std::chrono_literals;
    constexpr auto period = 200ms;
    struct Case {
        const char* name;
        Clock::duration shift;
    };
    for (const Case& c : {Case{"a day back", -24h}, Case{"a year forward", 365 * 24h}, Case{"right", 0s}}) {
        SCOPED_TRACE(c.name);
        base::Runtime runtime({.threads = 1});
        const auto started = Clock::now();
        auto future = asio::co_spawn(runtime.executor(), tick_on_a_shifted_clock(period, c.shift), asio::use_future);
        ASSERT_EQ(future.wait_for(10s), std::future_status::ready) << "a tick waited for a deadline that never comes";
        auto t = future.get();
        EXPECT_LT(t[0] - started, period / 2) << "the first tick is immediate";
        EXPECT_GE(t[1] - t[0], period / 2);
        EXPECT_GE(t[2] - t[1], period / 2);
        EXPECT_LT(t[2] - t[0], 10 * period);
    }
}

} // namespace
