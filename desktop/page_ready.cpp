#include "desktop/page_ready.h"

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <memory>

void desktop::PageReady::set()
{
    std::vector<Waiter> waiters;
    {
        std::lock_guard lock(mutex_);
        if (ready_)
            return;
        ready_ = true;
        waiters.swap(waiters_);
    }
    for (Waiter& waiter : waiters)
        boost::asio::post(waiter.executor, std::move(waiter.resume));
}

boost::asio::awaitable<void> desktop::PageReady::wait()
{
    // The waiter's completion handler is kept (not a timer that another thread would have to cancel), so a set()
    // between the check and the suspension cannot be missed: both happen under the lock.
    auto initiation = [this](auto handler) {
        auto executor = boost::asio::get_associated_executor(handler);
        auto shared = std::make_shared<decltype(handler)>(std::move(handler));
        std::function<void()> resume = [shared] { std::move(*shared)(); };
        {
            std::lock_guard lock(mutex_);
            if (!ready_) {
                waiters_.push_back({executor, std::move(resume)});
                return;
            }
        }
        boost::asio::post(executor, std::move(resume));
    };
    co_await boost::asio::async_initiate<const boost::asio::use_awaitable_t<>&, void()>(initiation,
                                                                                          boost::asio::use_awaitable);
}
