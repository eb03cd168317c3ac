#include "arena-format/raw/record_room.h"

#include <utility>

namespace {

thread_local base::MemoryBudget* current_room = nullptr;

// What `value` and all it holds take as a general value, with the texts written again from its strings and names;
// the depth is the tree's, which its reader bounds.
std::uint64_t room_of(const base::json::RawValue& value)
{
    std::uint64_t bytes = arena::raw::kept_value_bytes;
    if (value.is_string()) {
        bytes += arena::raw::written_text_bytes(value.string());
    } else if (value.is_array()) {
        for (const base::json::RawValue& element : value.elements())
            bytes += room_of(element);
    } else if (value.is_object()) {
        for (const base::json::RawMember& member : value.members())
            bytes += arena::raw::written_text_bytes(member.name()) + room_of(member.value);
    }
    return bytes;
}

base::Result<void, base::json::RawError> charge_bytes(std::uint64_t bytes, const base::json::RawValue& at)
{
    auto charged = arena::raw::charge_records(1, bytes);
    if (!charged)
        return base::unexpected(base::json::RawError::custom(charged.error().to_string()).at(at.offset()));
    return {};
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
    return charge_bytes(room_of(value), value);
}

std::uint64_t arena::raw::written_text_bytes(std::string_view text)
{
    // Each byte by the most its character takes escaped, per byte of the character: six for an ASCII character
    // written as \uXXXX, at most three for one of several bytes (twelve for a pair of escapes over four bytes).
    std::uint64_t escaped = 0;
    for (unsigned char byte : text) {
        if (byte >= 0x80)
            escaped += 3;
        else if (byte < 0x20 || byte == 0x7f || byte == '"' || byte == '&' || byte == '\'' || byte == '+'
                 || byte == '<' || byte == '>' || byte == '`' || byte == '\\')
            escaped += 6;
        else
            escaped += 1;
    }
    return written_texts * escaped;
}

base::Result<void, base::json::RawError> arena::raw::charge_text(const base::json::RawValue& value)
{
    if (current_room == nullptr || !value.is_string())
        return {};
    return charge_bytes(written_text_bytes(value.string()), value);
}

base::Result<void, base::json::RawError> arena::raw::keep_member_in_room(const base::json::RawMember& member,
                                                                          base::json::Object& kept)
{
    // The member's name is written again as the names inside its value are. A refusal names the record that holds
    // the member, not the member, whose name may be as long as the document.
    if (current_room != nullptr) {
        if (auto charged = charge_bytes(written_text_bytes(member.name()) + room_of(member.value), member.value);
            !charged)
            return charged;
    }
    return base::json::keep_json_member(member, kept);
}
