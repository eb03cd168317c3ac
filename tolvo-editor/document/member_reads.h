#pragma once
// Reads of single members that the prop and target-set checks and panels share: a whole number that fits 64 bits
// signed, and whether a member is present at all (a check reports some members by presence alone); and the member
// itself to change or remove, which the object edits share.
#include "base/json/value.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace editor::arena {

// The value as a signed 64-bit integer; none for a float (2.0 included), a larger integer or any other kind.
inline std::optional<std::int64_t> integer_of(const base::json::Value& value)
{
    if (const auto* negative = value.get_if<std::int64_t>())
        return *negative;
    if (const auto* positive = value.get_if<std::uint64_t>();
        positive && *positive <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(*positive);
    return std::nullopt;
}

// The member `key` of an object read by integer_of; none when missing or when `object` is no object.
inline std::optional<std::int64_t> integer_field(const base::json::Value& object, std::string_view key)
{
    const auto* members = object.get_if<base::json::Object>();
    const base::json::Value* member = members ? members->find(key) : nullptr;
    return member ? integer_of(*member) : std::nullopt;
}

// Whether the object has the member, whatever it holds (null included).
inline bool has_member(const base::json::Value& object, std::string_view key)
{
    const auto* members = object.get_if<base::json::Object>();
    return members && members->find(key);
}

// The member `name` of an object to change in place; none when missing or when `object` is no object.
inline base::json::Value* member_mut(base::json::Value& object, std::string_view name)
{
    auto* members = object.get_if<base::json::Object>();
    return members ? members->find(name) : nullptr;
}

// Removes the member `name` where `object` is an object that has it.
inline void remove_member(base::json::Value& object, std::string_view name)
{
    if (auto* members = object.get_if<base::json::Object>())
        members->erase(name);
}

} // namespace editor::arena
