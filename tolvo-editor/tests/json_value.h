#pragma once
// JSON texts of tests as the editor's value trees.
#include "base/json/parse.h"
#include "base/json/value.h"

#include <gtest/gtest.h>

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

} // namespace editor::testing
