#pragma once
// The launcher's local page server on the loopback interface, and the gate that lets in only the webview that
// the launcher itself opened: the first address carries a one-time boot token, its answer sets the launch cookie,
// and every later request must carry that cookie and name the bound address in its Host header.
#include "web/app.h"
#include "web/http_server.h"
#include "web/request.h"
#include "web/response.h"

#include "base/io_error.h"
#include "base/result.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace base {
class Runtime;
}

namespace bridge {

struct Bridge {
    std::string base_url; // "http://127.0.0.1:<port>", no trailing slash
    std::string boot_url; // base_url + "/__boot/" + token
};

// The name of the launch cookie.
inline constexpr std::string_view launch_cookie = "quarro_launch";

// The system's random generator failed.
struct TokenError {
    base::IoError cause;
    std::string to_string() const { return "failed to generate launch token: " + cause.code.message(); }
};

// Binding or reading the listener's address failed, or the token could not be made.
using ServeError = std::variant<base::IoError, TokenError>;

// 32 bytes of the system's random generator in unpadded URL-safe base64: 43 characters. Never logged or stored.
base::Result<std::string, TokenError> make_boot_token();

// The gate's state for one start: shared read-only by every request but for the one-time flag.
struct BootGate {
    BootGate(std::string token, std::string host)
        : token(std::move(token))
        , host(std::move(host))
        , origin("http://" + this->host)
    {
    }
    const std::string token;
    const std::string host;   // "127.0.0.1:<port>", the only Host accepted
    const std::string origin; // "http://127.0.0.1:<port>", the only Origin accepted
    std::atomic<bool> used{false};
};

// The gate's decision for a request: its own answer (303 for the one accepted boot, 403 for anything refused),
// or nothing when the request may go on to the router. Past the boot path a request must name the bound address as
// its Host, come from no other origin (a Sec-Fetch-Site other than "same-origin" or "none"; an Origin other than
// the server's own or "null") and carry the launch cookie. The gate's answers carry only their own headers.
std::optional<web::Response> boot_gate(BootGate& gate, const web::Request& request);

// Equality of two texts in time that depends only on their lengths, so a guess learns nothing from the timing.
bool constant_time_equals(std::string_view a, std::string_view b);

// Binds 127.0.0.1 on a port the system picks, makes the boot token and serves the app behind the boot gate on
// the runtime until the process ends. Returns the bind or random generator error; nothing is served then.
base::Result<Bridge, ServeError> serve(std::shared_ptr<const web::App> app, base::Runtime& runtime,
                                          web::ServerOptions options = {});

} // namespace bridge
