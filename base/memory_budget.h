#pragma once
// One budget of memory that a reader of outside data charges before it makes anything whose size the input states:
// decoded bytes, entries, tables, kept copies. A charge past the budget is refused with a text that names the limit,
// so a small hostile input can never make the reader take more than its budget, whatever it says of itself.
// Budgets nest: a budget made under another charges both, so answers in flight can each meet their own limit and
// all of them together one shared limit. Charges and releases are safe from any thread.
#include "base/result.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace base {

// A charge that would have taken a budget past its limit.
struct BudgetExceeded {
    std::string limit;        // the budget's name, a phrase: "the demo's string tables"
    std::uint64_t limit_bytes = 0;
    std::uint64_t asked = 0;  // the refused charge
    std::uint64_t held = 0;   // what the budget held when it was refused

    // "<limit> take more than <limit_bytes> bytes in memory"
    std::string to_string() const;
};

class MemoryBudget {
public:
    // `name` is what the refusal calls the limit. A budget under `parent` charges the parent too, and is refused
    // when either is past its limit; the parent must outlive it.
    MemoryBudget(std::string name, std::uint64_t limit, MemoryBudget* parent = nullptr);
    ~MemoryBudget();
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // What a reader of `input_bytes` of outside data may take: `ratio` times the input plus `floor`, never more than
    // `ceiling`. A reader states its ratio from what its input decodes to at most in honest files.
    static std::uint64_t for_input(std::uint64_t input_bytes, std::uint64_t ratio, std::uint64_t floor,
                                   std::uint64_t ceiling);

    // Takes `bytes`; fails when they would take this budget (or one above it) past its limit, taking nothing.
    Result<void, BudgetExceeded> charge(std::uint64_t bytes);
    // Gives back `bytes` taken before (here and above); giving back more than is held holds nothing.
    void release(std::uint64_t bytes);

    const std::string& name() const { return name_; }
    std::uint64_t limit() const { return limit_; }
    std::uint64_t held() const { return held_.load(std::memory_order_relaxed); }
    // The most this budget ever held at once.
    std::uint64_t peak() const { return peak_.load(std::memory_order_relaxed); }
    // All it took over its life, given back or not: how much passed through it since an earlier look.
    std::uint64_t charged() const { return charged_.load(std::memory_order_relaxed); }

private:
    Result<void, BudgetExceeded> take_here(std::uint64_t bytes);
    void give_back_here(std::uint64_t bytes);

    std::string name_;
    std::uint64_t limit_;
    MemoryBudget* parent_;
    std::atomic<std::uint64_t> held_{0};
    std::atomic<std::uint64_t> peak_{0};
    std::atomic<std::uint64_t> charged_{0};
};

// Bytes held from a budget for as long as this lives: what a kept buffer, table or answer takes is charged as it
// grows and given back when it goes. Movable; the budget must outlive it.
class BudgetCharge {
public:
    BudgetCharge() = default;
    explicit BudgetCharge(MemoryBudget& budget) : budget_(&budget) {}
    ~BudgetCharge() { reset(); }
    BudgetCharge(BudgetCharge&& other) noexcept
        : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0))
    {
    }
    BudgetCharge& operator=(BudgetCharge&& other) noexcept;
    BudgetCharge(const BudgetCharge&) = delete;
    BudgetCharge& operator=(const BudgetCharge&) = delete;

    // Takes `bytes` more; on failure holds what it held.
    Result<void, BudgetExceeded> grow(std::uint64_t bytes);
    // Holds `bytes` in all, taking or giving back the difference.
    Result<void, BudgetExceeded> hold(std::uint64_t bytes);
    // Gives back everything.
    void reset();

    std::uint64_t bytes() const { return bytes_; }

private:
    MemoryBudget* budget_ = nullptr;
    std::uint64_t bytes_ = 0;
};

// `count` times `each` plus `extra` bytes, or the largest number where that overflows: a count from outside times an
// element's size must never wrap to a small charge.
constexpr std::uint64_t bytes_for(std::uint64_t count, std::uint64_t each, std::uint64_t extra = 0)
{
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    if (each != 0 && count > (most - extra) / each)
        return most;
    return count * each + extra;
}

// Room for `count` more elements of `list`, charged to `charge` before it is reserved: the list never grows past
// what was charged by this call. Fails taking nothing and reserving nothing.
template <typename List>
Result<void, BudgetExceeded> reserve_charged(BudgetCharge& charge, List& list, std::uint64_t count)
{
    if (count == 0)
        return {};
    auto grown = charge.grow(bytes_for(count, sizeof(typename List::value_type)));
    if (!grown)
        return grown;
    list.reserve(list.size() + static_cast<std::size_t>(count));
    return {};
}

} // namespace base
