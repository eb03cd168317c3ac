#pragma once
// What an ApiClient holds, private to the client's sources.
#include "contract/client/api_client.h"
#include "net/http_client.h"
#include "base/url.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace contract::client::detail {

// Whose turn it is to read a large answer (LargeAnswerTurn).
struct LargeAnswers {
    std::mutex mutex;
    std::condition_variable_any turn_ended;
    std::size_t reading = 0; // guarded by `mutex`
};

struct ClientState {
    ClientState(base::Url url, net::HttpClient http) : base_url(std::move(url)), http(std::move(http)) {}

    base::Url base_url;
    std::string base_url_text; // base_url serialised once
    std::vector<Header> default_headers;
    std::chrono::milliseconds timeout{0};
    // Carries the user agent; its connections are shared by every request of the client.
    net::HttpClient http;
    // Shared by the copies of the client, as its connections are.
    std::shared_ptr<LargeAnswers> large_answers = std::make_shared<LargeAnswers>();
};

} // namespace contract::client::detail
