#pragma once
// The right to read the library's queue: an asynchronous lock without data, fair (waiters get it in the order they
// asked), so that at most one reading pass runs in the whole program and a waiting one never blocks a thread.
//
// A waiter waits on a timer of its own executor rather than in a list of this lock's: a pass waiting when the runtime
// ends is then destroyed with the runtime's other pending work. Kept here, its coroutine (which holds the library or
// the state that holds this lock) would keep itself alive for ever.
#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <deque>
#include <mutex>

namespace matches {

class ReadingLock {
public:
    // Held while it lives; gives the lock to the next waiter when it ends.
    class Permit {
    public:
        explicit Permit(ReadingLock& lock) : lock_(&lock) {}
        Permit(Permit&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
        Permit& operator=(Permit&&) = delete;
        ~Permit()
        {
            if (lock_)
                lock_->release();
        }

    private:
        ReadingLock* lock_;
    };

    ReadingLock() = default;
    ReadingLock(const ReadingLock&) = delete;
    ReadingLock& operator=(const ReadingLock&) = delete;

    boost::asio::awaitable<Permit> acquire()
    {
        boost::asio::steady_timer wake(co_await boost::asio::this_coro::executor,
                                       boost::asio::steady_timer::time_point::max());
        Waiting waiting(*this, wake);
        boost::system::error_code ended; // the wait ends cancelled when the lock passes to it
        auto until_handed = boost::asio::redirect_error(boost::asio::use_awaitable, ended);
        co_await boost::asio::async_initiate<decltype(until_handed), void(boost::system::error_code)>(
            [this, &waiting](auto handler) {
                std::lock_guard<std::mutex> held(mutex_);
                if (!held_) {
                    held_ = true;
                    waiting.granted = true;
                    auto executor = boost::asio::get_associated_executor(handler);
                    boost::asio::post(executor, [handler = std::move(handler)]() mutable {
                        std::move(handler)(boost::system::error_code{});
                    });
                    return;
                }
                // Queued and waiting under the same mutex as release(), which cancels the wait: the two never
                // touch the timer at once, and no hand-over comes before the wait it ends.
                waiters_.push_back(&waiting);
                waiting.timer.async_wait(std::move(handler));
            },
            until_handed);
        waiting.handed = true;
        co_return Permit(*this);
    }

    // Whether a pass holds it now (for tests and status).
    bool held()
    {
        std::lock_guard<std::mutex> held(mutex_);
        return held_;
    }

private:
    // One waiter, in its coroutine's frame. A frame destroyed while it waits (the runtime ended) leaves the queue; one
    // destroyed after the lock passed to it but before it took the permit hands the lock on.
    struct Waiting {
        Waiting(ReadingLock& lock, boost::asio::steady_timer& timer) : lock(lock), timer(timer) {}
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
        ~Waiting()
        {
            bool pass_on = false;
            {
                std::lock_guard<std::mutex> held(lock.mutex_);
                if (!granted)
                    lock.waiters_.erase(std::remove(lock.waiters_.begin(), lock.waiters_.end(), this),
                                        lock.waiters_.end());
                else
                    pass_on = !handed;
            }
            if (pass_on)
                lock.release();
        }
        ReadingLock& lock;
        boost::asio::steady_timer& timer;
        bool granted = false; // under the lock's mutex
        bool handed = false;  // by the waiter itself, once the lock is its own
    };

    void release()
    {
        std::lock_guard<std::mutex> held(mutex_);
        if (waiters_.empty()) {
            held_ = false;
            return;
        }
        Waiting* next = waiters_.front();
        waiters_.pop_front();
        next->granted = true;
        next->timer.cancel(); // the lock passes to it without being free in between
    }

    std::mutex mutex_;
    bool held_ = false;
    std::deque<Waiting*> waiters_;
};

} // namespace matches
