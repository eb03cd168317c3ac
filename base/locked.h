#pragma once
// A value behind its own mutex. A holder that leaves by an exception may have left the value half changed, so the
// cell is then poisoned: every later lock() fails with "<name> lock poisoned" until someone takes it over.
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace base {

// Thrown by Locked::lock() on a poisoned cell. A program error: the operation that meets it stops.
class PoisonedLock : public std::logic_error {
public:
    explicit PoisonedLock(const std::string& name)
        : std::logic_error(name + " lock poisoned")
        , name_(name)
    {
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

template <typename T> class Locked {
public:
    // Access to the value while the mutex is held. Keep it briefly: never across a co_await (the mutex would be
    // released on another thread), blocking I/O or a call into unknown code.
    class Guard {
    public:
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard()
        {
            // Compared with the count at construction, so that a guard taken and released normally inside a
            // destructor that runs during unwinding does not poison the cell.
            if (std::uncaught_exceptions() > exceptions_at_start_)
                cell_.poisoned_ = true;
        }

        T& operator*() const { return cell_.value_; }
        T* operator->() const { return &cell_.value_; }

    private:
        friend class Locked;
        Guard(Locked& cell, std::unique_lock<std::mutex> lock)
            : cell_(cell)
            , lock_(std::move(lock))
            , exceptions_at_start_(std::uncaught_exceptions())
        {
        }

        Locked& cell_;
        std::unique_lock<std::mutex> lock_;
        int exceptions_at_start_;
    };

    // `name` names the cell in the poisoned message ("session" gives "session lock poisoned").
    template <typename... Args>
    explicit Locked(std::string name, Args&&... args)
        : name_(std::move(name))
        , value_(std::forward<Args>(args)...)
    {
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    // Waits for the mutex; throws PoisonedLock when a previous holder left by an exception.
    [[nodiscard]] Guard lock()
    {
        std::unique_lock<std::mutex> held(mutex_);
        if (poisoned_)
            throw PoisonedLock(name_);
        return Guard(*this, std::move(held));
    }

    // For the few cells whose value stays usable whatever a failed holder left: clears the poison and gives access.
    [[nodiscard]] Guard lock_taking_over()
    {
        std::unique_lock<std::mutex> held(mutex_);
        poisoned_ = false;
        return Guard(*this, std::move(held));
    }

    // Runs f on the value under the lock and returns f's result; throws PoisonedLock like lock().
    template <typename F> std::invoke_result_t<F, T&> with(F&& f)
    {
        Guard guard = lock();
        return std::invoke(std::forward<F>(f), *guard);
    }

    const std::string& name() const { return name_; }

private:
    const std::string name_;
    std::mutex mutex_;
    bool poisoned_ = false; // guarded by mutex_
    T value_; // guarded by mutex_
};

} // namespace base
