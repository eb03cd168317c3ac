#pragma once
// What an ApiClient holds, private to the client's sources.
#include "contract/client/api_client.h"
#include "contract/client/curl_share.h"
#include "base/url.h"

#include <chrono>
#include <string>
#include <vector>

namespace contract::client::detail {

struct ClientState {
    explicit ClientState(base::Url url) : base_url(std::move(url)) {}

    base::Url base_url;
    std::string base_url_text; // base_url serialised once
    std::string user_agent;
    std::vector<Header> default_headers;
    std::chrono::milliseconds timeout{0};
    CurlShare share;
};

} // namespace contract::client::detail
