#pragma once
// JSON texts of tests as the editor's value trees.
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"
#include "arena-format/json/access.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace editor::testing {

// The value of a JSON text; a text that does not read fails the test and gives null.
inline base::json::Value arena_value(std::string_view text)
{
    auto raw = base::json::parse(text);
    EXPECT_TRUE(raw) << text;
    if (!raw)
        return {};
    auto value = base::json::read_json_value(raw->root());
    EXPECT_TRUE(value) << text;
    return value ? std::move(*value) : base::json::Value{};
}

// The member at a dotted path whose numbers index arrays ("Bots.0.Pos"), as JSON text; "none" when missing.
inline std::string text_at(const base::json::Value& root, std::string_view path)
{
    const base::json::Value* value = &root;
    while (value && !path.empty()) {
        const auto dot = path.find('.');
        const std::string_view step = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        if (const auto* list = value->get_if<base::json::Array>()) {
            const std::size_t index = std::stoul(std::string(step));
            value = index < list->size() ? &(*list)[index] : nullptr;
        } else {
            value = ::arena::json::field(*value, step);
        }
    }
    return value ? base::json::to_text(*value).value_or("?") : "none";
}

} // namespace editor::testing
