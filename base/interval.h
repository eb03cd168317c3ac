#pragma once
// A periodic tick on the async runtime for work that repeats (checks, polls, renewals).
//
// A tick that comes late (its coroutine was busy, or the runtime stalled) is delivered at once, and the next one is
// due a full period after it: missed ticks are not replayed as a burst. Work that repeats wants a rest between two
// runs more than a fixed count of runs per hour, so the schedule shifts instead of catching up.
#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <functional>

namespace base {

enum class FirstTick {
    immediate, // the first tick() completes at once
    after_period, // the first tick() completes one period after construction
};

class Interval {
public:
    using Clock = std::chrono::steady_clock;

    using Now = std::function<Clock::time_point()>;

    // `now` is the clock the schedule is kept by; the timer is only ever given the wait that is left, so a timer
    // service that reads absolute deadlines otherwise (a clock moved under the process) cannot lose a tick.
    Interval(boost::asio::any_io_executor executor, Clock::duration period, FirstTick first = FirstTick::immediate,
             Now now = Clock::now);

    // Completes at the next tick's deadline, or at once when that deadline has passed; the tick after it is then
    // due one period after the deadline this tick used. Throws boost::system::system_error (operation_aborted)
    // when the wait is aborted.
    boost::asio::awaitable<void> tick();

private:
    boost::asio::steady_timer timer_;
    Now now_;
    Clock::duration period_;
    Clock::time_point next_;
};

} // namespace base
