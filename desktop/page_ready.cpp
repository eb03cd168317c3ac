#include "desktop/page_ready.h"

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <vector>

void desktop::PageReady::set()
{
    std::lock_guard lock(mutex_);
    if (ready_)
        return;
    ready_ = true;
    // Under the mutex, as each wait began: no timer is touched from two threads at once.
    for (boost::asio::steady_timer* waiter : waiters_)
        waiter->cancel();
    waiters_.clear();
}

boost::asio::awaitable<void> desktop::PageReady::wait()
{
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor,
                                    boost::asio::steady_timer::time_point::max());
    // Leaves the list if the frame ends while it waits (the runtime ended before the page was ready).
    struct Listed {
        PageReady& flag;
        boost::asio::steady_timer* timer;
        ~Listed()
        {
            std::lock_guard lock(flag.mutex_);
            std::erase(flag.waiters_, timer);
        }
    } listed{*this, &timer};
    boost::system::error_code ended; // cancelled by set()
    auto until_set = boost::asio::redirect_error(boost::asio::use_awaitable, ended);
    // The check and the start of the wait under one lock, so a set() between the two cannot be missed.
    auto initiation = [this, &timer](auto handler) {
        std::lock_guard lock(mutex_);
        if (ready_) {
            auto executor = boost::asio::get_associated_executor(handler);
            boost::asio::post(executor, [handler = std::move(handler)]() mutable {
                std::move(handler)(boost::system::error_code{});
            });
            return;
        }
        waiters_.push_back(&timer);
        timer.async_wait(std::move(handler));
    };
    co_await boost::asio::async_initiate<decltype(until_set), void(boost::system::error_code)>(initiation, until_set);
}
