/*
 * Pauses a coroutine in short timer steps, looking at the cancel signal between them, so a cancel
 * is noticed within about one step.
 */
#include "core/matches/download/waits.h"

boost::asio::awaitable<bool> matches::download::sleep_unless_cancelled(std::chrono::milliseconds duration,
                                                                       const CancelSignal& cancel)
{
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
    auto until = std::chrono::steady_clock::now() + duration;
    for (;;) {
        if (cancel.fired())
            co_return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= until)
            co_return false;
        // The last step is cut to what remains: 50 ms is slept as 20, 20 and 10.
        timer.expires_after(std::min<std::chrono::steady_clock::duration>(wait_step, until - now));
        co_await timer.async_wait(boost::asio::use_awaitable);
    }
}
