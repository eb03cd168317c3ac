/*
 * Carries requests to the HTTP layer and limits how many large answers of one client are decoded
 * at once. send adds the client's default headers and time-out, while fetch_external takes only
 * the shared connections from the client and everything else from its own request. After a send,
 * wait_for_reading hands out a LargeAnswerTurn, whose destructor frees the place for the next
 * waiting thread.
 */
#include "contract/client/transport.h"

#include "contract/client/client_state.h"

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
    net::HttpRequest outgoing(request.url(), request.method());
    // The client's identity first, unless the request sets a header of the same name itself.
    for (const Header& header : client.default_headers) {
        // If the request sets its own User-Agent, for example, the default of that name is left
        // out and not sent twice.
        if (request.header(header.name) == nullptr)
            outgoing.headers.push_back(header);
    }
    outgoing.headers.insert(outgoing.headers.end(), request.headers().begin(), request.headers().end());
    outgoing.body = request.body();
    outgoing.timeout = request.timeout().value_or(client.timeout);
    outgoing.cancel = request.cancel();
    return TRY(net::send(client.http, outgoing, body_use));
}

base::Result<contract::client::Response, contract::ApiError>
contract::client::fetch_external(const ApiClient& client, const ExternalRequest& request)
{
    net::HttpRequest outgoing(request.url.href(), request.method);
    outgoing.headers = request.headers;
    outgoing.body = request.body;
    outgoing.timeout = request.timeout;
    outgoing.cancel = request.cancel;
    return TRY(net::send(client.state()->http, outgoing));
}

contract::client::LargeAnswerTurn::~LargeAnswerTurn()
{
    // True for small answers and for a turn that was moved from, so a place is given back once
    // only.
    if (!answers_)
        return;
    {
        std::lock_guard lock(answers_->mutex);
        --answers_->reading;
    }
    answers_->turn_ended.notify_one();
}

base::Result<contract::client::LargeAnswerTurn, contract::ApiError> contract::client::wait_for_reading(
    const Request& request, const Response& response)
{
    if (response.body.size() < large_answer_bytes || !request.client())
        return LargeAnswerTurn();
    auto answers = request.client()->large_answers;
    std::unique_lock lock(answers->mutex);
    std::stop_token stop = request.cancel();
    // The wait gives false only when a stop was requested and no place is free; the count is then
    // still untouched.
    if (!answers->turn_ended.wait(lock, stop, [&] { return answers->reading < most_large_answers_read_at_once; }))
        return base::unexpected(ApiError(net::TransportError{net::Cancelled{}}));
    ++answers->reading;
    return LargeAnswerTurn(std::move(answers));
}
