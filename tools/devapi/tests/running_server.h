#pragma once
// A test base that starts the stand-in on an ephemeral port with the shipped fixtures and sends requests to it,
// with or without the fixtures' development token.
#include "tools/devapi/server.h"
#include "tools/devapi/tests/http_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace devapi::testing {

inline constexpr std::string_view dev_token = "marrowfin-dev-token";

class RunningServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto created = Server::create(DEVAPI_FIXTURES_DIR);
        ASSERT_TRUE(created.has_value()) << created.error().to_string();
        server = std::move(*created);
        auto started = server->start(0);
        ASSERT_TRUE(started.has_value()) << started.error().to_string();
        port = *started;
    }

    // A request with the development token (or the given one) and a JSON body when one is given.
    HttpAnswer call(std::string_view method, std::string_view target, const std::string& body = {},
        HeaderList headers = {}, std::string_view token = dev_token)
    {
        if (!token.empty())
            headers.emplace_back("Authorization", "Bearer " + std::string(token));
        return http_request(port, method, target, headers, body);
    }

    std::unique_ptr<Server> server;
    std::uint16_t port = 0;
};

// A member of an object value; null for anything else.
inline const base::json::Value* member(const base::json::Value& value, std::string_view name)
{
    const auto* object = value.get_if<base::json::Object>();
    return object ? object->find(name) : nullptr;
}

inline std::string text(const base::json::Value& value, std::string_view name)
{
    const auto* found = member(value, name);
    const auto* string = found ? found->get_if<std::string>() : nullptr;
    return string ? *string : std::string("<missing>");
}

inline std::int64_t number(const base::json::Value& value, std::string_view name)
{
    const auto* found = member(value, name);
    if (const auto* u = found ? found->get_if<std::uint64_t>() : nullptr)
        return static_cast<std::int64_t>(*u);
    if (const auto* i = found ? found->get_if<std::int64_t>() : nullptr)
        return *i;
    return -999999;
}

} // namespace devapi::testing
