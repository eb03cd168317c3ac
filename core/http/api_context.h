#pragma once
// The context of a web API call made by background work, which has no browser request to take it from.
#include "contract/client/request.h"

#include <optional>
#include <string>
#include <string_view>

namespace web {

// Bearer token, request id and visitor country as given, the language as accept-language; no client IP or
// user agent.
contract::client::RequestContext api_context(std::string_view language, std::optional<std::string> token,
                                             std::optional<std::string> request_id,
                                             std::optional<std::string> visitor_country);

} // namespace web
