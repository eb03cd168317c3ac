#include "desktop/page_ready.h"

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "base/timer_wait.h"

#include <boost/asio/this_coro.hpp>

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
    auto timer = base::wake_timer(co_await boost::asio::this_coro::executor);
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
    co_await base::wait_unless(mutex_, timer, [this, &timer] {
        if (ready_)
            return true;
        waiters_.push_back(&timer);
        return false;
    });
}
