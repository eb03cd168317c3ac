#pragma once
// Looks at folders that may not answer: a replays folder on a network share whose reads never return blocks the
// thread that lists or reads it for as long as the share is away, and no deadline of the file system's own ends it.
// Each look runs on a thread of its own and is waited for only until its deadline; past it the caller goes on
// without the answer, and the look's thread is left to end whenever the folder answers. A folder whose look is still
// under way takes no second one: a share that hangs holds one thread, however often it is looked at.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace matches {

class FolderLooks {
public:
    // The answer of `call`, run on a thread of its own for the folder `key`; none when it has not answered within
    // `deadline`, when an earlier look at the same folder is still under way, or when no thread could be made.
    // `call` must own what it uses: it may outlive the caller, and the library too.
    template <typename T>
    std::optional<T> look(const std::string& key, std::chrono::milliseconds deadline, std::function<T()> call)
    {
        {
            std::lock_guard lock(shared_->mutex);
            if (!shared_->busy.insert(key).second)
                return std::nullopt;
            ++shared_->started;
        }
        auto slot = std::make_shared<Slot<T>>();
        try {
            std::thread([shared = shared_, slot, key, call = std::move(call)] {
                std::optional<T> value;
                try {
                    value.emplace(call());
                } catch (const std::bad_alloc&) {
                    // No answer: the caller goes on as for a folder that did not answer.
                }
                {
                    std::lock_guard lock(shared->mutex);
                    shared->busy.erase(key);
                }
                {
                    std::lock_guard lock(slot->mutex);
                    slot->value = std::move(value);
                    slot->ended = true;
                }
                slot->done.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            std::lock_guard lock(shared_->mutex);
            shared_->busy.erase(key);
            return std::nullopt;
        }
        std::unique_lock lock(slot->mutex);
        if (!slot->done.wait_for(lock, deadline, [&] { return slot->ended; }))
            return std::nullopt;
        return std::move(slot->value);
    }

    // Whether a look at the folder `key` is still under way (one that did not answer in time, or one now).
    bool under_way(const std::string& key) const
    {
        std::lock_guard lock(shared_->mutex);
        return shared_->busy.contains(key);
    }

    // How many looks were started, each on a thread of its own.
    std::uint64_t started() const
    {
        std::lock_guard lock(shared_->mutex);
        return shared_->started;
    }

private:
    template <typename T> struct Slot {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<T> value;
        bool ended = false;
    };
    struct Shared {
        mutable std::mutex mutex;
        std::set<std::string> busy; // the folders whose look has not ended
        std::uint64_t started = 0;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace matches
