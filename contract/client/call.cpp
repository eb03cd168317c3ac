/*
 * Builds the request that the endpoint operations send. prepare takes the base request from
 * build_request and lays the call's options over it; call_json and call_empty then send the
 * result. A step that fails returns its error through TRY, so nothing is sent.
 */
#include "contract/client/call.h"

#include <spdlog/spdlog.h>

base::Result<contract::client::Request, contract::ApiError>
contract::client::detail::prepare(const ApiClient& client, Method method, std::string_view path,
                                  const RequestContext& context, const CallOptions& options)
{
    Request request = TRY(build_request(client, method, path, context));
    for (const Header& header : options.headers)
        request.add_header(header.name, header.value);
    if (options.timeout)
        request.set_timeout(*options.timeout);
    // Comes after the headers, so that a content type given in options.headers is already on the
    // request and is kept.
    if (options.body != nullptr)
        TRY(with_json_body(request, *options.body));
    return request;
}

base::Result<void, contract::ApiError> contract::client::detail::call_empty(const ApiClient& client, Method method,
                                                                          std::string_view path,
                                                                          const RequestContext& context,
                                                                          const CallOptions& options)
{
    Request request = TRY(prepare(client, method, path, context, options));
    return send_empty(request);
}

void contract::client::detail::warn_rows_left_out(std::string_view path, std::uint64_t asked, std::uint64_t rows)
{
    // `asked` is the limit keep_asked_rows settled on, so an asked page size of 0 is logged as 1.
    spdlog::warn("api.list: the service answered more rows than asked; the rest are left out path={} asked={} rows={}",
                 path, asked, rows);
}

std::string contract::client::detail::uuid_path(std::string_view prefix, const base::Uuid& id, std::string_view suffix)
{
    return std::string(prefix) + id.to_string() + std::string(suffix);
}
