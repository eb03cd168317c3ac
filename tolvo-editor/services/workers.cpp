/*
 * Runs jobs on threads of their own and collects them later. A job's thread raises a shared flag
 * as it ends and then makes the process-wide job-end call; reap, also run by each start, joins the
 * threads whose flag is up. The list of workers has no lock, so one thread at a time may use an
 * owner.
 */
#include "tolvo-editor/services/workers.h"

#include <mutex>
#include <utility>

namespace editor::services {

namespace {

std::mutex job_end_mutex;
std::function<void()>& job_end_call()
{
    static std::function<void()> call;
    return call;
}

void job_ended()
{
    // Copied under the lock and called outside it, so the call may take its time or set another
    // without a deadlock.
    std::function<void()> call;
    {
        std::lock_guard lock(job_end_mutex);
        call = job_end_call();
    }
    if (call)
        call();
}

} // namespace

void Workers::set_job_end_call(std::function<void()> call)
{
    std::lock_guard lock(job_end_mutex);
    job_end_call() = std::move(call);
}

Workers::~Workers() { stop_all(); }

void Workers::start(std::function<void()> work)
{
    start_stoppable([work = std::move(work)](std::stop_token) { work(); });
}

void Workers::start_stoppable(std::function<void(std::stop_token)> work)
{
    reap();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([work = std::move(work), ended](std::stop_token stop) {
        // Whatever the job does, the flag goes up as its thread ends, so the next reap joins it without waiting.
        struct Raise {
            std::atomic<bool>& flag;
            ~Raise()
            {
                // The flag goes up before the call, so a reap which that call brings about already
                // finds it.
                flag.store(true);
                job_ended();
            }
        } raise{*ended};
        work(std::move(stop));
    });
    workers_.push_back({std::move(thread), std::move(ended)});
}

void Workers::reap()
{
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.ended->load())
            return false;
        worker.thread.join();
        return true;
    });
}

void Workers::stop_all()
{
    // All are asked before the first wait, so they wind down side by side.
    for (Worker& worker : workers_)
        worker.thread.request_stop();
    for (Worker& worker : workers_)
        if (worker.thread.joinable())
            worker.thread.join();
    workers_.clear();
}

} // namespace editor::services
