#pragma once
// The local server's command channel (many senders, one receiver, unbounded) and its one-shot answers: a dropped
// answer sender closes its answer, so a waiter learns at once that no answer will come.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace desktop::local {

template <typename T> struct OneShotState {
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<T> value;
    bool closed = false;
};

template <typename T> class AnswerSender {
public:
    explicit AnswerSender(std::shared_ptr<OneShotState<T>> state) : state_(std::move(state)) {}
    AnswerSender(AnswerSender&&) noexcept = default;
    AnswerSender& operator=(AnswerSender&& other) noexcept
    {
        close();
        state_ = std::move(other.state_);
        return *this;
    }
    AnswerSender(const AnswerSender&) = delete;
    AnswerSender& operator=(const AnswerSender&) = delete;
    ~AnswerSender() { close(); }

    void send(T value)
    {
        if (!state_)
            return;
        {
            std::lock_guard lock(state_->mutex);
            state_->value = std::move(value);
            state_->closed = true;
        }
        state_->cv.notify_all();
        state_.reset();
    }

private:
    void close()
    {
        if (!state_)
            return;
        {
            std::lock_guard lock(state_->mutex);
            state_->closed = true;
        }
        state_->cv.notify_all();
        state_.reset();
    }
    std::shared_ptr<OneShotState<T>> state_;
};

template <typename T> struct OneShot {
    std::shared_ptr<OneShotState<T>> state = std::make_shared<OneShotState<T>>();
    AnswerSender<T> sender() { return AnswerSender<T>(state); }
    // The answer, or nothing when the sender was dropped or the wait ran out; no limit waits until either.
    std::optional<T> wait(std::optional<std::chrono::milliseconds> limit)
    {
        std::unique_lock lock(state->mutex);
        auto done = [this] { return state->closed; };
        if (limit)
            state->cv.wait_for(lock, *limit, done);
        else
            state->cv.wait(lock, done);
        return state->value;
    }
};

template <typename T> class Channel {
public:
    // False when the receiver is gone; the message is dropped then.
    bool send(T message)
    {
        {
            std::lock_guard lock(mutex_);
            if (closed_)
                return false;
            queue_.push_back(std::move(message));
        }
        cv_.notify_one();
        return true;
    }
    enum class Got { message, timeout, closed };
    // Waits for a message until `until`; closed once every sender is gone and the queue is empty.
    Got receive(std::chrono::steady_clock::time_point until, std::optional<T>& out)
    {
        std::unique_lock lock(mutex_);
        cv_.wait_until(lock, until, [this] { return !queue_.empty() || senders_ == 0; });
        if (!queue_.empty()) {
            out.emplace(std::move(queue_.front()));
            queue_.pop_front();
            return Got::message;
        }
        return senders_ == 0 ? Got::closed : Got::timeout;
    }
    void add_sender()
    {
        std::lock_guard lock(mutex_);
        ++senders_;
    }
    void drop_sender()
    {
        {
            std::lock_guard lock(mutex_);
            --senders_;
        }
        cv_.notify_all();
    }
    // The receiver is gone: every later send fails, and what is queued is dropped (closing its answers).
    void close_receiver()
    {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            dropped.swap(queue_);
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<T> queue_;
    int senders_ = 0;
    bool closed_ = false;
};

} // namespace desktop::local
