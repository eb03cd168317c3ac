#include "contract/client/transport.h"

#include "contract/client/client_state.h"
#include "contract/client/curl_transfer.h"

#include <optional>
#include <stop_token>
#include <vector>

namespace {

using contract::ApiError;
using contract::client::Header;

// Keeps the whole answer; the body of a success only when the caller wants it.
class Collector : public contract::client::detail::Receiver {
public:
    Collector(std::stop_token cancel, contract::client::BodyUse body_use)
        : cancel_(std::move(cancel)), body_use_(body_use)
    {
    }

    bool head(std::uint16_t status, std::vector<Header> headers) override
    {
        response.status = status;
        response.headers = std::move(headers);
        return true;
    }
    bool piece(std::string_view bytes) override
    {
        bool success = response.status >= 200 && response.status <= 299;
        if (!(success && body_use_ == contract::client::BodyUse::skip_on_success))
            response.body.append(bytes);
        return true;
    }
    bool keep_going() override { return !cancel_.stop_requested(); }

    contract::client::Response response;

private:
    std::stop_token cancel_;
    contract::client::BodyUse body_use_;
};

base::Result<contract::client::Response, ApiError> collect(const contract::client::detail::ClientState& client,
                                                           const contract::client::detail::Outgoing& outgoing,
                                                           std::stop_token cancel,
                                                           contract::client::BodyUse body_use)
{
    contract::client::detail::Channel channel;
    channel.share = client.share.handle();
    channel.user_agent = &client.user_agent;
    Collector collector(std::move(cancel), body_use);
    TRY(contract::client::detail::perform(channel, outgoing, collector));
    return std::move(collector.response);
}

} // namespace

const std::string* contract::client::Response::header(std::string_view name) const
{
    for (const Header& header : headers) {
        if (same_header_name(header.name, name))
            return &header.value;
    }
    return nullptr;
}

contract::ApiError::Transport contract::client::decode_error(std::string_view reason)
{
    std::string message = "error decoding response body: ";
    message += reason;
    return ApiError::Transport{ApiError::Transport::Kind::decode, std::move(message)};
}

base::Result<contract::client::Response, contract::ApiError> contract::client::send(const Request& request,
                                                                                   BodyUse body_use)
{
    const detail::ClientState& client = *request.client();
    detail::Outgoing outgoing;
    outgoing.method = request.method();
    outgoing.url = request.url();
    // The client's identity first, unless the request sets a header of the same name itself.
    for (const Header& header : client.default_headers) {
        if (request.header(header.name) == nullptr)
            outgoing.headers.push_back(&header);
    }
    for (const Header& header : request.headers())
        outgoing.headers.push_back(&header);
    outgoing.body = &request.body();
    outgoing.timeout = request.timeout().value_or(client.timeout);
    return collect(client, outgoing, request.cancel(), body_use);
}

base::Result<contract::client::Response, contract::ApiError>
contract::client::fetch_external(const ApiClient& client, const ExternalRequest& request)
{
    detail::Outgoing outgoing;
    outgoing.method = request.method;
    outgoing.url = request.url.href();
    for (const Header& header : request.headers)
        outgoing.headers.push_back(&header);
    outgoing.body = &request.body;
    outgoing.timeout = request.timeout;
    return collect(*client.state(), outgoing, request.cancel, BodyUse::keep);
}
