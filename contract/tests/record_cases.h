#pragma once
// Reading answer bodies in tests: a body either reads as the record or fails with a text that must hold the
// expected words ("missing field `title`"), the way the client reads every 2xx answer.
#include "contract/client/answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace contract::testing {

struct RecordCase {
    std::string name;
    std::string json;
    std::string error; // empty: the body reads; else words the reading error must hold
};

template <typename T>
T read_ok(std::string_view json)
{
    auto read = contract::client::decode_body<T>(json);
    if (!read)
        throw std::runtime_error(read.error().to_string());
    return std::move(read).value();
}

template <typename T>
void check_cases(const std::vector<RecordCase>& cases)
{
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.json);
        auto read = contract::client::decode_body<T>(c.json);
        if (c.error.empty()) {
            EXPECT_TRUE(read.has_value()) << read.error().to_string();
            continue;
        }
        ASSERT_FALSE(read.has_value());
        const auto* transport = read.error().template get_if<ApiError::Transport>();
        ASSERT_NE(transport, nullptr);
        EXPECT_EQ(transport->kind, ApiError::Transport::Kind::decode);
        EXPECT_NE(transport->message.find(c.error), std::string::npos) << transport->message;
    }
}

} // namespace contract::testing
