#pragma once
// The async runtime: one io_context run by a small pool of named threads for coroutines, timers and sockets, and
// a separate pool for blocking work (fsync, process waits, libcurl) so that the runtime threads never block.
#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace base {

struct RuntimeOptions {
    // Threads running the io_context, named "runtime-1", "runtime-2", ... (at least one).
    std::size_t threads = 4;
    // Threads of the blocking pool. Blocking jobs may last long (a server start, a process wait), so this is
    // larger than the runtime's own pool (at least one).
    std::size_t blocking_threads = 16;
};

namespace detail {
// Runs `work` on `pool` and resumes the awaiting coroutine on its own executor; an exception thrown by `work` is
// rethrown in the coroutine.
boost::asio::awaitable<void> run_on(boost::asio::any_io_executor pool, std::function<void()> work);
} // namespace detail

class Runtime {
public:
    // Starts the threads of both pools at once.
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // Same as stop().
    ~Runtime();

    boost::asio::any_io_executor executor();
    boost::asio::any_io_executor blocking_executor();

    // Whether the calling thread is one of the runtime's own threads.
    bool in_runtime_thread() const;

    // Starts `task` on the runtime. A task that ends by an exception is logged ("runtime.task: a task failed
    // name=<name> error=<what>"); it never ends the program.
    void spawn(std::string name, boost::asio::awaitable<void> task);

    // Runs f() on the blocking pool and resumes the awaiting coroutine on its executor with f's result; an
    // exception thrown by f is rethrown in the coroutine. f runs on its own thread, so it must not touch the
    // coroutine's locals other than through what it captured.
    template <typename F> boost::asio::awaitable<std::remove_cvref_t<std::invoke_result_t<F&>>> run_blocking(F f);

    // Stops both pools and joins their threads. Work not yet started is dropped: tasks waiting on the runtime are
    // destroyed with it, and blocking jobs already running are waited for. Must not be called from a runtime or
    // blocking-pool thread. Calling it again does nothing.
    void stop();

private:
    struct Pools;
    std::unique_ptr<Pools> pools_;
};

template <typename F> boost::asio::awaitable<std::remove_cvref_t<std::invoke_result_t<F&>>> Runtime::run_blocking(F f)
{
    using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
    // The coroutine frame outlives the blocking job, so the job may refer to f and to the result slot.
    if constexpr (std::is_void_v<R>) {
        co_await detail::run_on(blocking_executor(), [&f] { f(); });
    } else {
        std::optional<R> result;
        co_await detail::run_on(blocking_executor(), [&f, &result] { result.emplace(f()); });
        co_return std::move(*result);
    }
}

} // namespace base
