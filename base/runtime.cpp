#include "base/runtime.h"

#include "base/exception_text.h"

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <cassert>
#include <exception>
#include <pthread.h>
#include <spdlog/spdlog.h>
#include <thread>
#include <vector>

namespace {

// Runs `io` on the calling thread until it is stopped. A handler that throws leaves run(): it is logged under
// `failed` and the thread goes on, so that no escaped exception ends the program.
void run_until_stopped(boost::asio::io_context& io, const std::string& name, const char* failed)
{
    ::pthread_setname_np(::pthread_self(), name.c_str());
    for (;;) {
        try {
            io.run();
            return;
        } catch (...) {
            spdlog::error("{} thread={} error={}", failed, name, base::exception_text(std::current_exception()));
        }
    }
}

} // namespace

struct base::Runtime::Pools {
    Pools()
        : work(boost::asio::make_work_guard(io))
        , blocking_work(boost::asio::make_work_guard(blocking))
    {
    }

    // The io_context outlives the blocking pool (declared first): jobs dropped from the blocking pool's queue hold
    // coroutines whose destruction releases work counted on the io_context.
    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    // The blocking pool is an io_context of its own rather than a thread_pool, whose threads end the program when
    // a job throws.
    boost::asio::io_context blocking;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> blocking_work;
    std::vector<std::thread> threads;
    std::vector<std::thread> blocking_threads;
    bool stopped = false;
};

base::Runtime::Runtime(RuntimeOptions options)
    : pools_(std::make_unique<Pools>())
{
    // Tasks started by spawn() never reach the runtime threads' catch: their completion handler logs them. Jobs
    // awaited through run_blocking() neither: their exception goes to the awaiting coroutine.
    std::size_t count = std::max<std::size_t>(options.threads, 1);
    for (std::size_t i = 1; i <= count; ++i) {
        pools_->threads.emplace_back([io = &pools_->io, name = "runtime-" + std::to_string(i)] {
            run_until_stopped(*io, name, "runtime.thread: a handler failed");
        });
    }
    std::size_t blocking_count = std::max<std::size_t>(options.blocking_threads, 1);
    for (std::size_t i = 1; i <= blocking_count; ++i) {
        pools_->blocking_threads.emplace_back([io = &pools_->blocking, name = "blocking-" + std::to_string(i)] {
            run_until_stopped(*io, name, "runtime.blocking: a job failed");
        });
    }
}

base::Runtime::~Runtime()
{
    stop();
}

boost::asio::any_io_executor base::Runtime::executor()
{
    return pools_->io.get_executor();
}

boost::asio::any_io_executor base::Runtime::blocking_executor()
{
    return pools_->blocking.get_executor();
}

bool base::Runtime::in_runtime_thread() const
{
    return pools_->io.get_executor().running_in_this_thread();
}

void base::Runtime::spawn(std::string name, boost::asio::awaitable<void> task)
{
    boost::asio::co_spawn(pools_->io, std::move(task), [name = std::move(name)](std::exception_ptr error) {
        if (error)
            spdlog::error("runtime.task: a task failed name={} error={}", name, exception_text(error));
    });
}

void base::Runtime::stop()
{
    if (pools_->stopped)
        return;
    assert(!in_runtime_thread() && !pools_->blocking.get_executor().running_in_this_thread());
    pools_->stopped = true;
    pools_->work.reset();
    pools_->io.stop();
    for (auto& thread : pools_->threads)
        thread.join();
    pools_->blocking_work.reset();
    pools_->blocking.stop();
    for (auto& thread : pools_->blocking_threads)
        thread.join();
}

boost::asio::awaitable<void> base::detail::run_on(boost::asio::any_io_executor pool, std::function<void()> work)
{
    auto initiate = [pool, work = std::move(work)](auto handler) mutable {
        boost::asio::post(pool, [handler = std::move(handler), work = std::move(work)]() mutable {
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                // Carried to the awaiting coroutine, which rethrows it.
                error = std::current_exception();
            }
            auto resume_on = boost::asio::get_associated_executor(handler);
            boost::asio::post(resume_on, [handler = std::move(handler), error]() mutable { handler(error); });
        });
    };
    co_await boost::asio::async_initiate<const boost::asio::use_awaitable_t<>&, void(std::exception_ptr)>(
        std::move(initiate), boost::asio::use_awaitable);
}
