#include "base/interval.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

base::Interval::Interval(boost::asio::any_io_executor executor, Clock::duration period, FirstTick first, Now now)
    : timer_(std::move(executor))
    , now_(std::move(now))
    , period_(period)
    , next_(first == FirstTick::immediate ? now_() : now_() + period)
{
}

boost::asio::awaitable<void> base::Interval::tick()
{
    // A deadline already in the past becomes "now": the late tick fires once, and the next one is a whole period
    // after it rather than after the deadline that was missed.
    Clock::time_point now = now_();
    Clock::time_point deadline = std::max(next_, now);
    next_ = deadline + period_;
    if (deadline == now) {
        // A tick that is due goes through the run queue, not the timer: a timer armed for a moment already past is
        // set as an absolute deadline, which a clock moved under the process (a day back, a year forward) turns
        // into one that comes a day late or never.
        co_await boost::asio::post(timer_.get_executor(), boost::asio::use_awaitable);
        co_return;
    }
    timer_.expires_after(deadline - now);
    co_await timer_.async_wait(boost::asio::use_awaitable);
}
