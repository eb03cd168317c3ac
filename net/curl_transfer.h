#pragma once
// The one libcurl transfer behind every client of this library, private to its sources: the settings a client gives
// it, the request as it goes out, and a receiver that takes the answer as it arrives and may end it early.
// Redirects are never followed, certificates are always checked, only http and https are spoken.
#include "net/header.h"
#include "net/method.h"
#include "net/transport_error.h"
#include "base/result.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace net::detail {

// How a transfer reaches its peer: the connections it shares with its client's other calls, the name it gives
// itself and the way out.
struct Channel {
    CURLSH* share = nullptr;
    const std::string* user_agent = nullptr; // null: no User-Agent header
    bool use_proxy = true;                   // false: no proxy, neither a configured one nor the environment's
    std::chrono::milliseconds connect_timeout{0}; // 0: libcurl's own
};

struct Outgoing {
    Method method = Method::get;
    std::string url;
    std::vector<const Header*> headers; // in the order they go out
    const std::optional<std::string>* body = nullptr;
    std::chrono::milliseconds timeout{0}; // the whole transfer; 0: no limit
    // A stop requested here wakes the transfer's wait at once, so that the receiver is asked whether to go on
    // without waiting for libcurl's next look (up to a second while nothing arrives).
    std::stop_token wake;
};

// Takes the answer as it arrives. A callback that answers false ends the transfer at once; the receiver keeps its
// own record of why.
class Receiver {
public:
    virtual ~Receiver() = default;
    // The final answer's status and header fields in the order received (interim 1xx answers are skipped).
    virtual bool head(std::uint16_t status, std::vector<Header> headers) = 0;
    virtual bool piece(std::string_view bytes) = 0;
    // Asked before the transfer starts, then often while it runs and about once a second while it waits.
    virtual bool keep_going() = 0;
};

// Runs the transfer to its end. A transfer the receiver ended gives Cancelled when keep_going said no (and a
// failure of its own otherwise); no failure's text holds the URL, the host or a header value.
base::Result<void, TransportError> perform(const Channel& channel, const Outgoing& outgoing, Receiver& receiver);

} // namespace net::detail
