#pragma once
// A whole answer as received: its status, its header fields and its body.
#include "net/header.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct Response {
    std::uint16_t status = 0;
    // The final answer's header fields in the order received, values with surrounding white space removed.
    std::vector<Header> headers;
    std::string body;

    // The value of the first header with this name (letter case ignored), if any.
    const std::string* header(std::string_view name) const;
};

} // namespace net
