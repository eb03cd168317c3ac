#pragma once
// How the tests compare two KV3 trees: the same variant with the same content, NaN equal to NaN, strings and blobs
// by their bytes, arrays element by element and objects member by member in order.
#include "cs2-assets/kv3/value.h"

#include <cmath>
#include <cstddef>

namespace kv3_test {

using namespace assets::kv3;

inline bool same_value(const Value& a, const Value& b)
{
    if (a.kind() != b.kind())
        return false;
    auto same_text = [](const Text& x, const Text& y) { return x == y || (x && y && *x == *y); };
    switch (a.kind()) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return *a.get_if<bool>() == *b.get_if<bool>();
    case Kind::Int:
        return *a.get_if<std::int64_t>() == *b.get_if<std::int64_t>();
    case Kind::UInt:
        return *a.get_if<std::uint64_t>() == *b.get_if<std::uint64_t>();
    case Kind::Float: {
        double x = *a.get_if<double>(), y = *b.get_if<double>();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Kind::String:
        return same_text(*a.get_if<Text>(), *b.get_if<Text>());
    case Kind::Blob: {
        const auto& x = *a.get_if<Bytes>();
        const auto& y = *b.get_if<Bytes>();
        return x == y || (x && y && *x == *y);
    }
    case Kind::Array: {
        const auto& x = *a.get_if<Array>();
        const auto& y = *b.get_if<Array>();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!same_value(x[i], y[i]))
                return false;
        return true;
    }
    case Kind::Object: {
        const auto& x = *a.get_if<Object>();
        const auto& y = *b.get_if<Object>();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!same_text(x[i].name, y[i].name) || !same_value(x[i].value, y[i].value))
                return false;
        return true;
    }
    }
    return false;
}

} // namespace kv3_test
