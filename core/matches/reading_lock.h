#pragma once
// The right to read the library's queue: an asynchronous lock without data, fair (waiters get it in the order they
// asked), so that at most one reading pass runs in the whole program and a waiting one never blocks a thread.
//
// A waiter waits on a timer of its own executor (base::wait_unless), so that a pass waiting when the runtime ends goes
// with the runtime; its coroutine holds the library or the state that holds this lock.
#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include "base/timer_wait.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>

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
        auto wake = base::wake_timer(co_await boost::asio::this_coro::executor);
        Waiting waiting(*this, wake);
        co_await base::wait_unless(mutex_, wake, [this, &waiting] {
            if (!held_) {
                held_ = true;
                waiting.granted = true;
                return true;
            }
            waiters_.push_back(&waiting);
            return false;
        });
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
