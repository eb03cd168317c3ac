#pragma once
// The right to read the library's queue: an asynchronous lock without data, fair (waiters get it in the order they
// asked), so that at most one reading pass runs in the whole program and a waiting one never blocks a thread.
#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <deque>
#include <memory>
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
        co_await boost::asio::async_initiate<const boost::asio::use_awaitable_t<>&, void()>(
            [this](auto handler) {
                std::unique_lock<std::mutex> held(mutex_);
                if (!held_) {
                    held_ = true;
                    held.unlock();
                    auto executor = boost::asio::get_associated_executor(handler);
                    boost::asio::post(executor, std::move(handler));
                    return;
                }
                waiters_.push_back(std::make_unique<WaiterOf<decltype(handler)>>(std::move(handler)));
            },
            boost::asio::use_awaitable);
        co_return Permit(*this);
    }

    // Whether a pass holds it now (for tests and status).
    bool held()
    {
        std::lock_guard<std::mutex> held(mutex_);
        return held_;
    }

private:
    struct Waiter {
        virtual ~Waiter() = default;
        virtual void wake() = 0;
    };
    template <typename Handler> struct WaiterOf : Waiter {
        explicit WaiterOf(Handler h) : handler(std::move(h)) {}
        void wake() override
        {
            auto executor = boost::asio::get_associated_executor(handler);
            boost::asio::post(executor, std::move(handler));
        }
        Handler handler;
    };

    void release()
    {
        std::unique_ptr<Waiter> next;
        {
            std::lock_guard<std::mutex> held(mutex_);
            if (waiters_.empty()) {
                held_ = false;
                return;
            }
            next = std::move(waiters_.front());
            waiters_.pop_front();
        }
        next->wake(); // the lock passes to it without being free in between
    }

    std::mutex mutex_;
    bool held_ = false;
    std::deque<std::unique_ptr<Waiter>> waiters_;
};

} // namespace matches
