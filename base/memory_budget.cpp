/*
 * Counts bytes against limits with lock-free atomics and passes each charge and release up a chain
 * of parents. A charge is taken at its own level first and then above, and a refusal higher up is
 * undone below on the way back. BudgetCharge sits on top and remembers what it took, so that it
 * can give back the same amount.
 */
#include "base/memory_budget.h"

#include <fmt/format.h>

std::string base::BudgetExceeded::to_string() const
{
    return fmt::format("{} take more than {} bytes in memory", limit, limit_bytes);
}

base::MemoryBudget::MemoryBudget(std::string name, std::uint64_t limit, MemoryBudget* parent)
    : name_(std::move(name)), limit_(limit), parent_(parent)
{
}

base::MemoryBudget::~MemoryBudget()
{
    // What a nested budget still holds when it goes is given back above, so a failed reader that dropped its budget
    // without releasing each charge leaves the shared one whole.
    if (parent_ != nullptr)
        parent_->release(held());
}

std::uint64_t base::MemoryBudget::for_input(std::uint64_t input_bytes, std::uint64_t ratio, std::uint64_t floor,
                                            std::uint64_t ceiling)
{
    // bytes_for answers the largest number instead of wrapping, so an overflowing product ends at
    // the ceiling. With input 100, ratio 4, floor 50 and ceiling 400, the sum 450 becomes 400.
    std::uint64_t scaled = bytes_for(input_bytes, ratio, floor);
    return scaled < ceiling ? scaled : ceiling;
}

base::Result<void, base::BudgetExceeded> base::MemoryBudget::take_here(std::uint64_t bytes)
{
    std::uint64_t held = held_.load(std::memory_order_relaxed);
    for (;;) {
        // Written as a subtraction because held + bytes could wrap; the first test keeps limit_ -
        // bytes from going below zero. With limit 100 and 70 held, 30 fits and 31 is refused.
        if (bytes > limit_ || held > limit_ - bytes)
            return unexpected(BudgetExceeded{name_, limit_, bytes, held});
        // A failed exchange reloads held, so the limit is tested again with the fresh value.
        if (held_.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed))
            break;
    }
    charged_.fetch_add(bytes, std::memory_order_relaxed);
    std::uint64_t now = held + bytes;
    std::uint64_t peak = peak_.load(std::memory_order_relaxed);
    while (now > peak && !peak_.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return {};
}

void base::MemoryBudget::give_back_here(std::uint64_t bytes)
{
    std::uint64_t held = held_.load(std::memory_order_relaxed);
    while (!held_.compare_exchange_weak(held, held > bytes ? held - bytes : 0, std::memory_order_relaxed)) {
    }
}

base::Result<void, base::BudgetExceeded> base::MemoryBudget::charge(std::uint64_t bytes)
{
    if (bytes == 0)
        return {};
    TRY(take_here(bytes));
    if (parent_ != nullptr) {
        auto above = parent_->charge(bytes);
        if (!above) {
            // Only held_ is undone here; peak_ and charged_ keep the amount.
            give_back_here(bytes);
            return above;
        }
    }
    return {};
}

void base::MemoryBudget::release(std::uint64_t bytes)
{
    if (bytes == 0)
        return;
    give_back_here(bytes);
    if (parent_ != nullptr)
        parent_->release(bytes);
}

base::BudgetCharge& base::BudgetCharge::operator=(BudgetCharge&& other) noexcept
{
    if (this != &other) {
        // The old bytes must go back before budget_ is overwritten.
        reset();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

base::Result<void, base::BudgetExceeded> base::BudgetCharge::grow(std::uint64_t bytes)
{
    if (bytes == 0)
        return {};
    if (budget_ == nullptr)
        return unexpected(BudgetExceeded{"a charge without a budget", 0, bytes, 0});
    TRY(budget_->charge(bytes));
    bytes_ += bytes;
    return {};
}

base::Result<void, base::BudgetExceeded> base::BudgetCharge::hold(std::uint64_t bytes)
{
    if (bytes >= bytes_)
        return grow(bytes - bytes_);
    // Here bytes_ is above zero, which implies a budget, since grow refuses without one.
    budget_->release(bytes_ - bytes);
    bytes_ = bytes;
    return {};
}

void base::BudgetCharge::reset()
{
    if (budget_ != nullptr && bytes_ != 0)
        budget_->release(bytes_);
    // budget_ stays set, so the charge can grow again.
    bytes_ = 0;
}
