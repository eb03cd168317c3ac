#pragma once
// A watch cell: a value that a writer replaces or changes and that readers copy or wait on, until it satisfies a
// condition or until it changes. Every change bumps a version so a reader can tell whether it has seen the latest.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace base {

template <typename T> class Watch {
public:
    // A copy of the value together with the version it had; the initial value has version 0.
    struct Snapshot {
        T value;
        std::uint64_t version;
    };

    explicit Watch(T initial = T {})
        : value_(std::move(initial))
    {
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    void set(T value)
    {
        modify([&](T& current) { current = std::move(value); });
    }

    // Runs f on the value under the lock, then wakes the readers. If f throws, whatever it changed is published
    // all the same, so that no reader misses a change it could already have observed by get().
    template <typename F> void modify(F&& f)
    {
        // Declared after the lock so that it runs first on the way out: the version changes together with the
        // value. The readers are woken while the lock is still held: a reader that sees the change may end the
        // cell's life at once (a watch on a task's own frame), which it can only do after this wake-up is over.
        struct Publish {
            Watch& cell;
            ~Publish()
            {
                ++cell.version_;
                cell.changed_.notify_all();
            }
        };
        std::lock_guard<std::mutex> lock(mutex_);
        Publish publish { *this };
        std::invoke(std::forward<F>(f), value_);
    }

    T get() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return value_;
    }

    Snapshot snapshot() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return Snapshot { value_, version_ };
    }

    // Waits until predicate(value) holds and returns that value, or nullopt when `timeout` passes first.
    // The predicate runs under the cell's lock: it must only read the value it is given.
    template <typename Predicate, typename Rep, typename Period>
    std::optional<T> wait_until(Predicate predicate, std::chrono::duration<Rep, Period> timeout) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [&] { return std::invoke(predicate, std::as_const(value_)); }))
            return std::nullopt;
        return value_;
    }

    // Waits until the version differs from `seen_version` and returns the value with its new version, or nullopt
    // when `timeout` passes first.
    template <typename Rep, typename Period>
    std::optional<Snapshot> wait_changed(std::uint64_t seen_version, std::chrono::duration<Rep, Period> timeout) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [&] { return version_ != seen_version; }))
            return std::nullopt;
        return Snapshot { value_, version_ };
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    T value_; // guarded by mutex_
    std::uint64_t version_ = 0; // guarded by mutex_
};

} // namespace base
