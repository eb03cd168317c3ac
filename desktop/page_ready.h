#pragma once
// The page-ready flag: false until the first launcher page after the boot page has finished loading in the main
// window, then true for good. Work that shows pages from outside a request waits for it; waiting costs nothing
// until it is set.
#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>

#include <mutex>
#include <vector>

namespace desktop {

class PageReady {
public:
    // Sets the flag and resumes every waiter on its own executor; later calls change nothing. Safe from any
    // thread.
    void set();
    // Completes once the flag is set (at once when it is).
    boost::asio::awaitable<void> wait();

private:
    // Each waiter waits on a timer of its own executor (base::wait_unless), which set() cancels: a wait still pending
    // when the runtime ends goes with the runtime, and not with whatever holds this flag.
    mutable std::mutex mutex_;
    bool ready_ = false;                            // guarded by mutex_
    std::vector<boost::asio::steady_timer*> waiters_; // guarded by mutex_; each in its waiter's frame
};

} // namespace desktop
