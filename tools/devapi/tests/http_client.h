#pragma once
// A small blocking HTTP/1.1 client for the tests: one request per connection to 127.0.0.1.
#include "base/json/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devapi::testing {

struct HttpAnswer {
    unsigned status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (without regard to case); empty when there is none.
    std::string header(std::string_view name) const;
    bool has_header(std::string_view name) const;
    // The body as JSON; a body that is not JSON fails the calling test and gives null.
    base::json::Value json() const;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

HttpAnswer http_request(std::uint16_t port, std::string_view method, std::string_view target,
    const HeaderList& headers = {}, const std::string& body = {});

} // namespace devapi::testing
