#include "arena-format/raw/record_room.h"

#include <utility>

namespace {

thread_local base::MemoryBudget* current_room = nullptr;

// The values of `value` and all it holds; the depth is the tree's, which its reader bounds.
std::uint64_t values_in(const base::json::RawValue& value)
{
    std::uint64_t count = 1;
    if (value.is_array()) {
        for (const base::json::RawValue& element : value.elements())
            count += values_in(element);
    } else if (value.is_object()) {
        for (const base::json::RawMember& member : value.members())
            count += values_in(member.value);
    }
    return count;
}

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

base::Result<void, base::json::RawError> arena::raw::charge_json_value(const base::json::RawValue& value)
{
    if (current_room == nullptr)
        return {};
    auto charged = charge_records(values_in(value), kept_value_bytes);
    if (!charged)
        return base::unexpected(base::json::RawError::custom(charged.error().to_string()).at(value.offset()));
    return {};
}

base::Result<void, base::json::RawError> arena::raw::keep_member_in_room(const base::json::RawMember& member,
                                                                          base::json::Object& kept)
{
    if (auto charged = charge_json_value(member.value); !charged)
        return base::unexpected(std::move(charged.error()).in_member(member.name()));
    return base::json::keep_json_member(member, kept);
}
