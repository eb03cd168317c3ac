#include "arena-format/raw/record_room.h"

#include <utility>

namespace {

thread_local base::MemoryBudget* current_room = nullptr;

} // namespace

arena::raw::RecordRoom::RecordRoom(base::MemoryBudget* budget)
    : was_(std::exchange(current_room, budget))
{
}

arena::raw::RecordRoom::~RecordRoom()
{
    current_room = was_;
}

base::MemoryBudget* arena::raw::RecordRoom::current()
{
    return current_room;
}

base::Result<void, base::BudgetExceeded> arena::raw::charge_records(std::uint64_t count, std::uint64_t each)
{
    if (current_room == nullptr)
        return {};
    return current_room->charge(base::bytes_for(count, each));
}

base::Result<void, base::json::RawError> arena::raw::charge_records(const base::json::RawValue& list,
                                                                     std::uint64_t each)
{
    auto charged = charge_records(list.elements().size(), each);
    if (!charged)
        return base::unexpected(base::json::RawError::custom(charged.error().to_string()).at(list.offset()));
    return {};
}
