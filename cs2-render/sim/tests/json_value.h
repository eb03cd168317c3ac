#pragma once
// The general JSON value of a test's text; the text must parse.
#include "base/json/parse.h"
#include "base/json/value.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sim_test {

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

} // namespace sim_test
