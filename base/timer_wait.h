#pragma once
// A coroutine's wait for a word from another thread, on a timer of the coroutine's own executor that the word cancels.
// A wait still pending when its runtime ends is then destroyed with the runtime's other pending work. A completion
// handler kept in a list of the object waited on would instead keep its coroutine, and whatever the coroutine holds
// (often that very object), alive for ever.
#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <mutex>

namespace base {

// A timer that only a cancel ends: the one a wait_unless waits on.
inline boost::asio::steady_timer wake_timer(const boost::asio::any_io_executor& executor)
{
    return boost::asio::steady_timer(executor, boost::asio::steady_timer::time_point::max());
}

// Goes on at once when `go_on()`, called under `mutex`, says so; else (go_on having put the timer where the word will
// find it) waits on `timer` until the word cancels it. The check and the start of the wait happen under the one lock,
// so a cancel under the same lock neither comes between them nor touches the timer while its wait starts.
template <typename Mutex, typename GoOn>
boost::asio::awaitable<void> wait_unless(Mutex& mutex, boost::asio::steady_timer& timer, GoOn go_on)
{
    boost::system::error_code ended; // cancelled: the word came
    auto until_woken = boost::asio::redirect_error(boost::asio::use_awaitable, ended);
    co_await boost::asio::async_initiate<decltype(until_woken), void(boost::system::error_code)>(
        [&mutex, &timer, &go_on](auto handler) {
            std::lock_guard<Mutex> held(mutex);
            if (go_on()) {
                auto executor = boost::asio::get_associated_executor(handler);
                boost::asio::post(executor, [handler = std::move(handler)]() mutable {
                    std::move(handler)(boost::system::error_code{});
                });
                return;
            }
            timer.async_wait(std::move(handler));
        },
        until_woken);
}

} // namespace base
