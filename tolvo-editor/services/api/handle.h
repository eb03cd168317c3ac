#pragma once
// What a web call of the editor needs of its sign-in state, and the error every call gives. The App holds one
// handle and replaces it whole when the signed-in identity changes; request threads work on copies.
#include "tolvo-editor/services/files/problem_message.h"

#include "contract/api_error.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "base/result.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>

namespace editor::api {

// Whether the service keeps recorded zeduva flights, learned from the first save of a document that has some.
enum class FlightRules : std::uint8_t { Unknown, Same, Different };

// Shared by a handle and all its copies; a new handle starts afresh.
struct FlightRulesCheck {
    std::mutex lock;
    FlightRules state = FlightRules::Unknown;
    // 0 nothing to tell, 1 a difference was found and not yet told, 2 told.
    std::atomic<std::uint8_t> notice{0};

    FlightRules get();
    void set(FlightRules value);
};

struct ApiHandle {
    // Why no client could be made, as the failure every call then gives (its sentence is made where it is
    // shown), or the client.
    std::variant<ApiFailure, contract::client::ApiClient> client;
    std::optional<std::string> token; // the session's bearer token; never logged or shown
    std::optional<std::string> steam_id;
    std::shared_ptr<FlightRulesCheck> flights_state = std::make_shared<FlightRulesCheck>();
    // A stop requested here abandons the calls made with this copy (they fail with the transport's "cancelled"):
    // the reads' copies carry their request thread's token, which the editor's close requests.
    std::stop_token cancel;
};

// The one place a handle is made; never fails. A base URL that is not a URL gives a handle without a client whose
// every call fails at once with its reason.
ApiHandle new_handle(std::string_view api_base_url, std::optional<std::string> token,
                     std::optional<std::string> steam_id);

// The bearer token when the handle holds one, accept-language "en".
contract::client::RequestContext request_context(const ApiHandle& handle);

// The handle's client, or the failure (status 0) carrying the reason none could be made.
std::variant<const contract::client::ApiClient*, ApiFailure> client_or_failure(const ApiHandle& handle);

ApiFailure failure_from_api_error(const contract::ApiError& error);

// A failure the editor makes itself, before or around a request.
ApiFailure local_failure(std::string message);

template <typename T> using CallResult = base::Result<T, ApiFailure>;

// The frame every call shares: the client or the failure of its absence, the handle's context, the client call,
// and its error turned into the editor's failure.
template <typename Call> auto with_client(const ApiHandle& handle, Call call)
    -> CallResult<typename std::invoke_result_t<Call, const contract::client::ApiClient&,
                                                const contract::client::RequestContext&>::value_type>
{
    auto client = client_or_failure(handle);
    if (auto* failure = std::get_if<ApiFailure>(&client))
        return base::unexpected(std::move(*failure));
    const contract::client::RequestContext context = request_context(handle);
    auto result = call(*std::get<const contract::client::ApiClient*>(client), context);
    if (!result)
        return base::unexpected(failure_from_api_error(result.error()));
    if constexpr (std::is_void_v<typename decltype(result)::value_type>)
        return {};
    else
        return std::move(*result);
}

// The editor's version, which the service checks against the oldest it accepts.
inline constexpr std::string_view editor_version = "0.1.0";

} // namespace editor::api
