#include "base/interval.h"

#include <algorithm>
#include <boost/asio/use_awaitable.hpp>

base::Interval::Interval(boost::asio::any_io_executor executor, Clock::duration period, FirstTick first)
    : timer_(std::move(executor))
    , period_(period)
    , next_(first == FirstTick::immediate ? Clock::now() : Clock::now() + period)
{
}

boost::asio::awaitable<void> base::Interval::tick()
{
    // A deadline already in the past becomes "now": the late tick fires once, and the next one is a whole period
    // after it rather than after the deadline that was missed.
    Clock::time_point deadline = std::max(next_, Clock::now());
    next_ = deadline + period_;
    timer_.expires_at(deadline);
    co_await timer_.async_wait(boost::asio::use_awaitable);
}
