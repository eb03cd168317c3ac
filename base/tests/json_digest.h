#pragma once
// A stamp of a JSON value's every member and element, in order: what two builds' benchmarks print to show that they
// made the same documents (a compile's motion, its problems), without keeping either.
#include "base/json/value.h"
#include "base/stamp.h"

#include <bit>
#include <cstdint>
#include <string>
#include <variant>

namespace base::testing {

inline void mix_json(Stamp& hash, const json::Value& value)
{
    const auto& data = value.data();
    hash.mix(data.index());
    if (const bool* flag = std::get_if<bool>(&data))
        hash.mix(*flag);
    else if (const auto* u = std::get_if<std::uint64_t>(&data))
        hash.mix(*u);
    else if (const auto* i = std::get_if<std::int64_t>(&data))
        hash.mix(static_cast<std::uint64_t>(*i));
    else if (const auto* d = std::get_if<double>(&data))
        hash.mix(std::bit_cast<std::uint64_t>(*d));
    else if (const auto* text = std::get_if<std::string>(&data))
        hash.mix_text(*text);
    else if (const auto* array = std::get_if<json::Array>(&data))
        for (const auto& element : *array)
            mix_json(hash, element);
    else if (const auto* object = std::get_if<json::Object>(&data))
        for (const auto& [name, member] : *object) {
            hash.mix_text(name);
            mix_json(hash, member);
        }
}

} // namespace base::testing
