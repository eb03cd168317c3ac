#pragma once
// Waits of the download job that a cancel must cut short: a pause, and a blocking call (the service's answer, a
// name lookup) that may also have a time limit. A blocking call cannot be stopped from outside, so a wait that
// ends first leaves it to finish on the blocking pool and drops its result.
#include "core/matches/download/cancel.h"

#include "base/exception_text.h"
#include "base/runtime.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

namespace matches::download {

// How often a wait looks at its signal and its job.
inline constexpr std::chrono::milliseconds wait_step{20};

// Sleeps for the duration; true when the signal fired first (at once when it had fired already).
boost::asio::awaitable<bool> sleep_unless_cancelled(std::chrono::milliseconds duration, const CancelSignal& cancel);

enum class RaceEnd { done, cancelled, timed_out };

template <typename R> struct Raced {
    RaceEnd end = RaceEnd::done;
    std::optional<R> value;    // when done and the job returned
    std::optional<std::string> failure; // when done and the job threw
};

// Runs f() on the blocking pool and waits for it, for the signal, or until `deadline`, whichever comes first.
template <typename F>
boost::asio::awaitable<Raced<std::remove_cvref_t<std::invoke_result_t<F&>>>> race_blocking(
    base::Runtime& runtime, F f, const CancelSignal& cancel,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max())
{
    using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
    struct Slot {
        std::mutex mutex;
        bool finished = false;
        std::optional<R> value;
        std::optional<std::string> failure;
    };
    auto slot = std::make_shared<Slot>();
    boost::asio::post(runtime.blocking_executor(), [slot, f = std::move(f)]() mutable {
        std::optional<R> value;
        std::optional<std::string> failure;
        try {
            value.emplace(f());
        } catch (...) {
            // Any exception: one that escaped would leave the slot unfinished and the waiter waiting to its deadline.
            failure = base::exception_text(std::current_exception());
        }
        std::lock_guard<std::mutex> held(slot->mutex);
        slot->value = std::move(value);
        slot->failure = std::move(failure);
        slot->finished = true;
    });
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
    for (;;) {
        {
            std::lock_guard<std::mutex> held(slot->mutex);
            if (slot->finished) {
                Raced<R> raced;
                raced.value = std::move(slot->value);
                raced.failure = std::move(slot->failure);
                co_return raced;
            }
        }
        if (cancel.fired())
            co_return Raced<R>{RaceEnd::cancelled, std::nullopt, std::nullopt};
        if (std::chrono::steady_clock::now() >= deadline)
            co_return Raced<R>{RaceEnd::timed_out, std::nullopt, std::nullopt};
        timer.expires_after(wait_step);
        co_await timer.async_wait(boost::asio::use_awaitable);
    }
}

} // namespace matches::download
