#pragma once
// The independent web API loads of one page, run at once on the blocking pool: the handler (itself on that pool)
// waits until every load has ended before it looks at any result. A load that no pool thread has begun by the time
// the handler is free is run by the handler itself, so a pool filled with waiting handlers cannot stall.
#include "base/runtime.h"

#include <boost/asio/post.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace web::page {

namespace detail {

// What a pool job and the waiting handler share; it outlives the handler's frame, since a job that lost its claim
// may still run after the handler has returned.
template <std::size_t Count>
struct JoinSync {
    std::array<std::atomic<bool>, Count> claimed{};
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t done = 0; // guarded by mutex: jobs the pool ran to their end

    void finish()
    {
        {
            std::lock_guard lock(mutex);
            ++done;
        }
        ended.notify_all();
    }
};

} // namespace detail

// Runs the loads concurrently (without a runtime: one after the other) and gives their results in argument order.
// An exception of a load is thrown here once all loads have ended.
template <typename... Load>
std::tuple<std::invoke_result_t<Load&>...> load_all(base::Runtime* runtime, Load... loads)
{
    constexpr std::size_t count = sizeof...(Load);
    auto sync = std::make_shared<detail::JoinSync<count>>();
    std::tuple<std::optional<std::invoke_result_t<Load&>>...> results;
    std::array<std::exception_ptr, count> errors;
    std::tuple<Load&...> jobs(loads...);

    auto run = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        try {
            std::get<I>(results).emplace(std::get<I>(jobs)());
        } catch (...) {
            // Carried to the waiting handler and thrown there, once nothing refers to its frame any more.
            errors[I] = std::current_exception();
        }
    };

    [&]<std::size_t... I>(std::index_sequence<I...>) {
        if (runtime) {
            auto post = [&]<std::size_t J>(std::integral_constant<std::size_t, J> index) {
                boost::asio::post(runtime->blocking_executor(), [sync, &run, index] {
                    if (sync->claimed[J].exchange(true))
                        return;
                    run(index);
                    sync->finish();
                });
            };
            (post(std::integral_constant<std::size_t, I>{}), ...);
        }
        std::size_t by_pool = 0;
        auto claim_or_count = [&]<std::size_t J>(std::integral_constant<std::size_t, J> index) {
            if (!sync->claimed[J].exchange(true))
                run(index);
            else
                ++by_pool;
        };
        (claim_or_count(std::integral_constant<std::size_t, I>{}), ...);
        std::unique_lock lock(sync->mutex);
        sync->ended.wait(lock, [&] { return sync->done == by_pool; });
    }(std::index_sequence_for<Load...>{});

    for (const auto& error : errors) {
        if (error)
            std::rethrow_exception(error);
    }
    return std::apply([](auto&... result) { return std::tuple(std::move(*result)...); }, results);
}

} // namespace web::page
