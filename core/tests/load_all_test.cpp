#include "core/page/load_all.h"

#include <boost/asio/post.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <stdexcept>
#include <string>

namespace {

TEST(LoadAll, LoadsRunAtOnce)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 4});
    // Each load waits for the other: run one after the other they would never end.
    std::latch both(2);
    auto [first, second] = web::page::load_all(
        &runtime, [&] { both.arrive_and_wait(); return 1; }, [&] { both.arrive_and_wait(); return std::string("b"); });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, "b");
}

TEST(LoadAll, AFullPoolCannotStallTheHandlers)
{
    // Two handlers on a pool of two threads, each with loads of its own: no thread is left for the loads, so each
    // handler runs them itself.
    base::Runtime runtime({.threads = 1, .blocking_threads = 2});
    std::latch handlers(2);
    auto handler = [&] {
        handlers.arrive_and_wait();
        auto [a, b, c] = web::page::load_all(&runtime, [] { return 1; }, [] { return 2; }, [] { return 3; });
        return a + b + c;
    };
    std::promise<int> one, two;
    boost::asio::post(runtime.blocking_executor(), [&] { one.set_value(handler()); });
    boost::asio::post(runtime.blocking_executor(), [&] { two.set_value(handler()); });
    auto first = one.get_future(), second = two.get_future();
    ASSERT_EQ(first.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ASSERT_EQ(second.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(first.get(), 6);
    EXPECT_EQ(second.get(), 6);
}

TEST(LoadAll, AFailingLoadIsThrownAfterAllEnded)
{
    base::Runtime runtime({.threads = 1, .blocking_threads = 2});
    bool other_ended = false;
    auto loads = [&] {
        return web::page::load_all(
            &runtime, []() -> int { throw std::runtime_error("load failed"); },
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                other_ended = true;
                return 0;
            });
    };
    EXPECT_THROW(loads(), std::runtime_error);
    EXPECT_TRUE(other_ended);
}

TEST(LoadAll, WithoutARuntimeOneAfterTheOther)
{
    std::string order;
    auto [a, b] = web::page::load_all(nullptr, [&] { order += "a"; return 1; }, [&] { order += "b"; return 2; });
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(a + b, 3);
}

} // namespace
