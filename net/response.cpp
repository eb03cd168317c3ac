/*
 * Ties a body's charge to the budgets it counts against, and finds header fields by name.
 */
#include "net/response.h"

net::BodyCharge::BodyCharge(std::shared_ptr<base::MemoryBudget> in_flight, std::string call_name,
                            std::uint64_t call_limit)
    : budgets_(std::make_unique<Budgets>(std::move(in_flight), std::move(call_name), call_limit)),
      held_(budgets_->call)
{
}

net::BodyCharge& net::BodyCharge::operator=(BodyCharge&& other) noexcept
{
    if (this != &other) {
        // The bytes go back before the budgets they were charged to.
        held_.reset();
        budgets_ = std::move(other.budgets_);
        // The budgets keep their heap address when their owner moves, so the charge taken over
        // still refers to a live call budget.
        held_ = std::move(other.held_);
    }
    return *this;
}

const std::string* net::Response::header(std::string_view name) const
{
    for (const Header& header : headers) {
        if (same_header_name(header.name, name))
            return &header.value;
    }
    return nullptr;
}
