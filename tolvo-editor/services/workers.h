#pragma once
// The threads a service starts, one per job: each is joined, none is detached. A thread that has ended is joined by
// the next start or by the service's poll; the owner asks the others to stop when it goes and waits for each. A job
// that can end early watches its stop token; the others run to their end (each request is bounded by its time-out).
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

namespace editor::services {

class Workers {
public:
    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    Workers(Workers&&) noexcept = default;
    // An owner is made once and kept; taking over another's threads would have to wait for its own first.
    Workers& operator=(Workers&&) = delete;
    ~Workers();

    // Runs `work` on a thread of its own. Throws std::system_error when the system refuses the thread.
    void start(std::function<void()> work);
    // The same for a job that ends early once its token asks it to stop.
    void start_stoppable(std::function<void(std::stop_token)> work);
    // Joins the threads that have ended.
    void reap();
    // Asks every thread to stop, then waits for each to end.
    void stop_all();
    // The threads not yet joined (ended or not).
    std::size_t size() const { return workers_.size(); }

    // What every job of every owner calls as its thread ends, from that thread: the window's wake-up, so that the
    // frame that takes the job's answer comes at once, also while the window waits for input. None: nothing is
    // called. Set before the first job and kept; safe to call from any thread.
    static void set_job_end_call(std::function<void()> call);

private:
    struct Worker {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Worker> workers_;
};

} // namespace editor::services
