#pragma once
// Messages from a worker thread to the thread that polls for them: sent one at a time, taken all at once, oldest
// first, with a wait for the poller that must block until a message it needs has come.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace base {

template <typename Message> class Mailbox {
public:
    void send(Message message)
    {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back(std::move(message));
        }
        changed_.notify_all();
    }

    // Every message waiting, oldest first.
    std::vector<Message> drain()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(messages_, {});
    }

    // Waits until `ready` holds for the messages waiting, at most `limit`; whether it does.
    template <typename Ready> bool wait_for(std::chrono::milliseconds limit, Ready ready)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return ready(std::as_const(messages_)); });
    }

    // Waits until `ready` holds for the messages waiting, then takes them all.
    template <typename Ready> std::vector<Message> drain_when(Ready ready)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ready(std::as_const(messages_)); });
        return std::exchange(messages_, {});
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Message> messages_;
};

} // namespace base
