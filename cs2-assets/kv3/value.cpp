/*
 * Reads a KV3 tree: member lookup scans an object's members, and the typed readings switch on the
 * variant's kind. A failed lookup returns the shared null value, itself a Value, so lookups chain:
 * `a.get("x").get("y")` gives Null when `x` is missing. The vector and float-list readings go
 * through as_list and as_f64, so their treatment of wrong types follows from those two. Returned
 * references, views and spans point into the tree, which must stay alive while they are used.
 */
#include "cs2-assets/kv3/value.h"

#include <cmath>
#include <limits>

namespace {

using assets::kv3::Value;

// Every element is read as a number this way: non-numbers give 0.
double number_of(const Value& value)
{
    return value.as_f64().value_or(0.0);
}

template <std::size_t N>
std::array<float, N> vector_of(const Value& value)
{
    std::array<float, N> out{};
    auto list = value.as_list();
    // Both bounds are needed: the list [1, 2] gives {1, 2, 0} for N = 3, and elements past N are
    // ignored.
    for (std::size_t i = 0; i < N && i < list.size(); ++i)
        out[i] = static_cast<float>(number_of(list[i]));
    return out;
}

} // namespace

const Value& assets::kv3::null_value()
{
    // Never destroyed, so lookups made while the program ends still find it.
    static const Value* const null = new Value();
    return *null;
}

assets::kv3::Text assets::kv3::make_text(std::string_view text)
{
    return std::make_shared<const std::string>(text);
}

assets::kv3::Bytes assets::kv3::make_bytes(std::span<const std::uint8_t> bytes)
{
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

const Value& Value::get(std::string_view name) const
{
    const auto* members = get_if<Object>();
    if (!members)
        return null_value();
    // The last member of a repeated name wins, as in the game's own reader.
    for (auto it = members->rbegin(); it != members->rend(); ++it) {
        // Names are dereferenced unchecked, so every member of an object needs a name that is not
        // null.
        const std::string& member = *it->name;
        if (member.size() == name.size() && member == name)
            return it->value;
    }
    return null_value();
}

bool Value::has(std::string_view name) const
{
    const auto* members = get_if<Object>();
    if (!members)
        return false;
    for (auto it = members->rbegin(); it != members->rend(); ++it)
        if (it->name->size() == name.size() && *it->name == name)
            return true;
    return false;
}

std::array<float, 3> Value::to_vec3() const
{
    return vector_of<3>(*this);
}

std::array<float, 4> Value::to_vec4() const
{
    return vector_of<4>(*this);
}

std::vector<float> Value::to_f32_list() const
{
    std::vector<float> out;
    for (const auto& element : as_list())
        out.push_back(static_cast<float>(number_of(element)));
    return out;
}

std::optional<std::string_view> Value::as_text() const
{
    // The view borrows the shared string and stays valid while some Text still holds it.
    if (const auto* text = get_if<Text>())
        return std::string_view(**text);
    return std::nullopt;
}

std::span<const Value> Value::as_list() const
{
    if (const auto* elements = get_if<Array>())
        return *elements;
    return {};
}

std::optional<double> Value::as_f64() const
{
    switch (kind()) {
    case Kind::Bool:
        return *get_if<bool>() ? 1.0 : 0.0;
    case Kind::Int:
        // Above 2^53 neighbouring integers share a double: 9007199254740993 reads as
        // 9007199254740992.
        return static_cast<double>(*get_if<std::int64_t>());
    case Kind::UInt:
        return static_cast<double>(*get_if<std::uint64_t>());
    case Kind::Float:
        return *get_if<double>();
    case Kind::Null:
    case Kind::String:
    case Kind::Blob:
    case Kind::Array:
    case Kind::Object:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Value::as_i64() const
{
    // 2^63 is exact as a double while the largest int64 is not, so the upper test is `>=` against
    // this. The lower test is strict because -2^63 itself fits.
    constexpr double two_to_63 = 9223372036854775808.0;
    switch (kind()) {
    case Kind::Bool:
        return *get_if<bool>() ? 1 : 0;
    case Kind::Int:
        return *get_if<std::int64_t>();
    case Kind::UInt:
        // The largest uint64 reads as -1.
        return static_cast<std::int64_t>(*get_if<std::uint64_t>());
    case Kind::Float: {
        double value = *get_if<double>();
        // NaN would fail both range tests below and reach the cast, which is undefined for it.
        if (std::isnan(value))
            return 0;
        if (value >= two_to_63)
            return std::numeric_limits<std::int64_t>::max();
        if (value < -two_to_63)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(value);
    }
    case Kind::Null:
    case Kind::String:
    case Kind::Blob:
    case Kind::Array:
    case Kind::Object:
        return std::nullopt;
    }
    return std::nullopt;
}

bool Value::is_truthy() const
{
    switch (kind()) {
    case Kind::Bool:
        return *get_if<bool>();
    case Kind::Int:
        return *get_if<std::int64_t>() != 0;
    case Kind::UInt:
        return *get_if<std::uint64_t>() != 0;
    case Kind::Float:
        return *get_if<double>() != 0.0 || std::isnan(*get_if<double>());
    case Kind::Null:
    case Kind::String:
    case Kind::Blob:
    case Kind::Array:
    case Kind::Object:
        return false;
    }
    return false;
}

