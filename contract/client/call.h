#pragma once
// The steps every endpoint operation shares: build the request, add the operation's headers, time-out and body,
// send once, and read the answer. Private to the client's sources.
#include "contract/client/answer.h"
#include "contract/client/api_client.h"
#include "contract/client/bodies.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/json/value.h"
#include "base/result.h"
#include "base/uuid.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contract::client::detail {

struct CallOptions {
    const base::json::Value* body = nullptr; // none: no body and no content type
    std::optional<std::chrono::milliseconds> timeout;
    std::vector<Header> headers; // after the context's
};

// The arena document and the arena copy may take long on the service's side.
inline constexpr std::chrono::milliseconds long_timeout{120'000};

base::Result<Request, ApiError> prepare(const ApiClient& client, Method method, std::string_view path,
                                        const RequestContext& context, const CallOptions& options);

template <typename T>
base::Result<T, ApiError> call_json(const ApiClient& client, Method method, std::string_view path,
                                    const RequestContext& context, const CallOptions& options = {})
{
    Request request = TRY(prepare(client, method, path, context, options));
    return send_json<T>(request);
}

base::Result<void, ApiError> call_empty(const ApiClient& client, Method method, std::string_view path,
                                        const RequestContext& context, const CallOptions& options = {});

// Options that send `body`, which must outlive the call.
inline CallOptions with_body(const base::json::Value& body)
{
    return CallOptions{.body = &body, .timeout = std::nullopt, .headers = {}};
}

// "<prefix><uuid><suffix>" with the UUID in its 36-character lower-case form.
std::string uuid_path(std::string_view prefix, const base::Uuid& id, std::string_view suffix = "");

} // namespace contract::client::detail
