#pragma once
// The input of the readers of parsed JSON values: a borrowed view of either a general JSON value (base/json/value.h)
// or a value of a parsed tree (base/json/raw_value.h), seen the same way: numbers in three kinds (non-negative
// integer, negative integer, floating point), object members in stored order. A general value holds each member
// name once; a tree parsed with repeated names allowed may hold a name twice, which the record readers refuse.
#include "base/json/number.h"
#include "base/json/raw_value.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arena::value {

enum class Kind : std::uint8_t { null, boolean, number, string, array, object };

class Input {
public:
    explicit Input(const base::json::Value& value)
        : data_(&value)
        , tree_(false)
    {
    }
    explicit Input(const base::json::RawValue& value)
        : data_(&value)
        , tree_(true)
    {
    }

    // A tree's number beyond a double's range counts as null, as it does once turned into a general value.
    Kind kind() const;
    bool is_null() const { return kind() == Kind::null; }

    // Each only for a value of its kind.
    bool boolean() const;
    base::json::NumberValue number() const;
    std::string_view string() const;
    // Elements of an array or members of an object.
    std::size_t size() const;
    Input element(std::size_t position) const;
    std::string_view member_name(std::size_t position) const;
    Input member_value(std::size_t position) const;

    // A copy as a general value: for a tree, numbers by the number rule and a repeated name keeping its first
    // place with its last value.
    base::json::Value to_json() const;

private:
    const base::json::Value& json() const { return *static_cast<const base::json::Value*>(data_); }
    const base::json::RawValue& raw() const { return *static_cast<const base::json::RawValue*>(data_); }

    const void* data_;
    bool tree_;
};

} // namespace arena::value
