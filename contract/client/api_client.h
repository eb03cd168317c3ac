#pragma once
// The one client through which a program talks to the web API: its base URL, the identity headers that every
// request carries, the time-out and the redirect policy. Made once at start and shared read-only by every caller;
// copies share the same connections.
#include "contract/api_error.h"
#include "net/header.h"
#include "base/memory_budget.h"
#include "base/result.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace contract::client {

// The kinds of programs that identify themselves by application; only the editor uses this form.
enum class ClientApp { launcher, editor, gameserver };

// "launcher", "editor", "gameserver".
std::string_view client_app_word(ClientApp app);

struct LauncherIdentity {
    std::string version;
};

struct ApplicationIdentity {
    ClientApp app = ClientApp::editor;
    std::string version;
};

using ClientIdentity = std::variant<LauncherIdentity, ApplicationIdentity>;

using Header = net::Header;
using net::is_header_value;

namespace detail {
struct ClientState;
}

class ApiClient {
public:
    // The service's API endpoint; its path always ends in "/".
    const std::string& base_url() const;

    const std::shared_ptr<const detail::ClientState>& state() const { return state_; }

private:
    friend base::Result<ApiClient, ApiError> new_client(std::string_view base_url, const ClientIdentity& identity,
                                                        std::shared_ptr<base::MemoryBudget> answers);
    explicit ApiClient(std::shared_ptr<const detail::ClientState> state) : state_(std::move(state)) {}

    std::shared_ptr<const detail::ClientState> state_;
};

// A client for the API at `base_url` (an absolute URL; a path without a final "/" gets one). Fails with
// InvalidBaseUrl carrying the base URL when it is not an absolute URL, with InvalidBaseUrl carrying the version when
// the version holds a control character other than tab, and with Transport when the HTTP client cannot be set up.
// Every answer body of its calls is charged to `answers` while it is held (net::HttpClientOptions::answers); none:
// the client keeps its own.
base::Result<ApiClient, ApiError> new_client(std::string_view base_url, const ClientIdentity& identity,
                                             std::shared_ptr<base::MemoryBudget> answers = nullptr);

// new_client with the launcher's identity.
base::Result<ApiClient, ApiError> new_launcher_client(std::string_view base_url, std::string_view version,
                                                      std::shared_ptr<base::MemoryBudget> answers = nullptr);

} // namespace contract::client
