#pragma once
// The general JSON value of a test's text; the text must parse.
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace arena_test {

inline base::json::Value json(std::string_view text)
{
    auto document = base::json::parse(text);
    EXPECT_TRUE(document.has_value()) << text;
    if (!document)
        return {};
    auto value = base::json::read_json_value(document->root());
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : base::json::Value();
}

// The value with every number as a double, for comparing values whose numbers may take another form.
inline base::json::Value numbers_as_doubles(const base::json::Value& value)
{
    if (auto* n = value.get_if<std::uint64_t>())
        return static_cast<double>(*n);
    if (auto* n = value.get_if<std::int64_t>())
        return static_cast<double>(*n);
    if (auto* array = value.get_if<base::json::Array>()) {
        base::json::Array out;
        for (const auto& element : *array)
            out.push_back(numbers_as_doubles(element));
        return out;
    }
    if (auto* object = value.get_if<base::json::Object>()) {
        std::vector<base::json::Object::Member> out;
        for (const auto& [name, member] : *object)
            out.emplace_back(name, numbers_as_doubles(member));
        return base::json::Object(std::move(out));
    }
    return value;
}

} // namespace arena_test

namespace base::json {

// Failures show values as their JSON text.
inline void PrintTo(const Value& value, std::ostream* out)
{
    auto text = to_text(value);
    *out << (text ? *text : std::string("<not writable>"));
}

} // namespace base::json
