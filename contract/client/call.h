#pragma once
// The steps every endpoint operation shares: build the request, add the operation's headers, time-out and body,
// send once, and read the answer. Private to the client's sources.
#include "contract/client/answer.h"
#include "contract/client/api_client.h"
#include "contract/client/bodies.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "contract/json_reading.h"
#include "base/json/value.h"
#include "base/result.h"
#include "base/uuid.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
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

// The rows a list answer keeps when its query asks for no number: the most any caller asks for, as many as the
// answer's reader takes.
inline constexpr std::uint32_t most_unasked_rows = most_page_rows;

// Keeps the first rows of a list answer that holds more than its query asked for (a page size of 0 counting as one,
// as the paging takes it), with a warning: a page shows one page of rows, whatever the service sends, and pages on
// by the total the service reports.
void warn_rows_left_out(std::string_view path, std::uint64_t asked, std::uint64_t rows);

template <typename Row>
void keep_asked_rows(std::vector<Row>& rows, std::optional<std::uint32_t> asked, std::string_view path)
{
    const std::uint64_t most = asked ? std::max<std::uint32_t>(*asked, 1) : most_unasked_rows;
    if (rows.size() <= most)
        return;
    warn_rows_left_out(path, most, rows.size());
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(most), rows.end());
}

// "<prefix><uuid><suffix>" with the UUID in its 36-character lower-case form.
std::string uuid_path(std::string_view prefix, const base::Uuid& id, std::string_view suffix = "");

} // namespace contract::client::detail
