#pragma once
// A whole answer as received: its status, its header fields and its body, with what the body holds of the memory
// its client's answers in flight share.
#include "net/header.h"
#include "base/memory_budget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// What a received body holds of its client's budget for answers in flight, under the call's own limit, given back
// when the answer goes. Move-only, so a body is never counted once and held twice. An answer made by hand holds
// nothing.
class BodyCharge {
public:
    BodyCharge() = default;
    // `call_name` is what a refusal by the call's own limit calls it.
    BodyCharge(std::shared_ptr<base::MemoryBudget> in_flight, std::string call_name, std::uint64_t call_limit);
    BodyCharge(BodyCharge&& other) noexcept = default;
    BodyCharge& operator=(BodyCharge&& other) noexcept;
    BodyCharge(const BodyCharge&) = delete;
    BodyCharge& operator=(const BodyCharge&) = delete;
    ~BodyCharge() = default;

    // Bytes held now.
    std::uint64_t bytes() const { return held_.bytes(); }
    // The budget the call's charges go to and the one above it; null for an answer made by hand.
    base::MemoryBudget* call_budget() const { return budgets_ ? &budgets_->call : nullptr; }
    base::MemoryBudget* in_flight() const { return budgets_ ? budgets_->in_flight.get() : nullptr; }
    // The bytes themselves, for the receiver that fills the body.
    base::BudgetCharge& held() { return held_; }

private:
    struct Budgets {
        Budgets(std::shared_ptr<base::MemoryBudget> shared, std::string name, std::uint64_t limit)
            : in_flight(std::move(shared)), call(std::move(name), limit, in_flight.get())
        {
        }
        std::shared_ptr<base::MemoryBudget> in_flight;
        base::MemoryBudget call; // under in_flight
    };
    // Declared before the charge, so that the charge is given back before its budgets go.
    std::unique_ptr<Budgets> budgets_;
    base::BudgetCharge held_;
};

struct Response {
    std::uint16_t status = 0;
    // The final answer's header fields in the order received, values with surrounding white space removed.
    std::vector<Header> headers;
    std::string body;
    // What `body` holds of the client's answers in flight until this answer goes.
    BodyCharge charge = {};

    // The value of the first header with this name (letter case ignored), if any.
    const std::string* header(std::string_view name) const;
};

} // namespace net
