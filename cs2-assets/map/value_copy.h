#pragma once
// What a copy of a KV3 value takes, for the world readers that keep or hold copies of the values they read.
#include "cs2-assets/kv3/value.h"

#include <cstdint>

namespace assets::map {

// The heap a copy of `value` takes beyond its own place: its lists' and members' room, all the way down. Texts and
// blobs are shared by the copy, not made again.
inline std::uint64_t copy_bytes(const kv3::Value& value)
{
    std::uint64_t bytes = 0;
    if (const auto* list = value.get_if<kv3::Array>()) {
        bytes += list->size() * sizeof(kv3::Value);
        for (const auto& element : *list)
            bytes += copy_bytes(element);
    } else if (const auto* members = value.get_if<kv3::Object>()) {
        bytes += members->size() * sizeof(kv3::Member);
        for (const auto& member : *members)
            bytes += copy_bytes(member.value);
    }
    return bytes;
}

} // namespace assets::map
