/*
 * Wraps plain C++ values in `Value` nodes, so that nested `obj` and `arr` calls around the leaf
 * helpers spell a whole tree in one expression.
 */
#pragma once
// Short forms for building KV3 value trees in tests.
#include "cs2-assets/kv3/value.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace kv3_build {

using assets::kv3::Value;

// Members are appended without a lookup, so they keep the given order and a repeated name stays
// twice.
inline Value obj(std::initializer_list<std::pair<const char*, Value>> members)
{
    assets::kv3::Object object;
    for (const auto& [name, value] : members)
        object.push_back({assets::kv3::make_text(name), value});
    return Value(std::move(object));
}

inline Value arr(std::initializer_list<Value> elements)
{
    return Value(assets::kv3::Array(elements));
}

inline Value text(const std::string& value)
{
    return Value(assets::kv3::make_text(value));
}

inline Value num(std::int64_t value)
{
    return Value(value);
}

inline Value real(double value)
{
    return Value(value);
}

inline Value blob(const std::vector<std::uint8_t>& bytes)
{
    return Value(assets::kv3::make_bytes(bytes));
}

} // namespace kv3_build
