/*
 * Runs GET requests over a client's shared curl state, either collecting the answer in memory up
 * to a size or streaming it to a sink. get and stream_get both turn the client into a Channel and
 * the request into an Outgoing, then hand them to detail::perform with a Receiver that takes the
 * head and the pieces and can end the transfer. Bounded notes an oversized body and Streamer its
 * first reason to stop, and these notes are read before perform's own result.
 */
#include "contract/client/http_client.h"

#include "contract/client/curl_share.h"
#include "contract/client/curl_transfer.h"

#include <fmt/format.h>

namespace {

using contract::ApiError;
using contract::client::Header;
using Clock = std::chrono::steady_clock;

// The result points at the headers inside `request` and does not own them, so the request has to
// outlive the transfer. The empty body is static for the same reason: a local one would be gone
// when its pointer is used.
contract::client::detail::Outgoing outgoing_of(const contract::client::HttpClient& client,
                                               const contract::client::HttpGet& request)
{
    static const std::optional<std::string> no_body;
    contract::client::detail::Outgoing outgoing;
    outgoing.url = request.url.href();
    for (const Header& header : request.headers)
        outgoing.headers.push_back(&header);
    outgoing.body = &no_body;
    outgoing.timeout = client.options().timeout;
    return outgoing;
}

// StreamBroken carries a Transport, so another kind of error is folded into Kind::other with its
// text kept.
ApiError::Transport transport_of(const ApiError& error)
{
    if (const auto* transport = error.get_if<ApiError::Transport>())
        return *transport;
    return ApiError::Transport{ApiError::Transport::Kind::other, error.to_string()};
}

// Keeps the whole answer up to a size.
class Bounded : public contract::client::detail::Receiver {
public:
    Bounded(std::stop_token cancel, std::size_t max_body) : cancel_(std::move(cancel)), max_body_(max_body) {}

    bool head(std::uint16_t status, std::vector<Header> headers) override
    {
        response.status = status;
        response.headers = std::move(headers);
        return true;
    }
    bool piece(std::string_view bytes) override
    {
        // Subtracting avoids a sum that could overflow, and it cannot wrap because the stored body
        // is never longer than max_body_. With a limit of 10 and 8 bytes stored, a piece of 2 is
        // kept and a piece of 3 is refused whole.
        if (bytes.size() > max_body_ - response.body.size()) {
            too_large = true;
            return false;
        }
        response.body.append(bytes);
        return true;
    }
    bool keep_going() override { return !cancel_.stop_requested(); }

    contract::client::Response response;
    bool too_large = false;

private:
    std::stop_token cancel_;
    std::size_t max_body_;
};

// Hands the answer on and watches the limits; remembers the first reason to stop.
class Streamer : public contract::client::detail::Receiver {
public:
    // last_ copies started_, which works because started_ is declared first and members are
    // initialised in declaration order.
    Streamer(contract::client::StreamSink& sink, const contract::client::StreamLimits& limits, std::stop_token cancel)
        : sink_(sink), limits_(limits), cancel_(std::move(cancel)), started_(Clock::now()), last_(started_)
    {
    }

    bool head(std::uint16_t status, std::vector<Header> headers) override
    {
        head_seen_ = true;
        last_ = Clock::now();
        contract::client::Response head{status, std::move(headers), {}};
        return sink_.head(head) || stop_with(contract::client::SinkStopped{});
    }
    bool piece(std::string_view bytes) override
    {
        last_ = Clock::now();
        return sink_.piece(bytes) || stop_with(contract::client::SinkStopped{});
    }
    // The order of the checks decides the reason when several apply: cancellation, then the
    // deadline, then the wait for the head or for more body. head_wait counts from construction
    // and stall from the head or latest piece, so with a stall of 30 s and a piece at 100 s, a
    // check at 130 s stops the stream.
    bool keep_going() override
    {
        if (cancel_.stop_requested())
            return stop_with(contract::client::StreamCancelled{});
        Clock::time_point now = Clock::now();
        if (now >= limits_.deadline)
            return stop_with(contract::client::DeadlinePassed{});
        if (!head_seen_ && now - started_ >= limits_.head_wait)
            return stop_with(contract::client::HeadTimedOut{});
        if (head_seen_ && now - last_ >= limits_.stall)
            return stop_with(contract::client::BodyStalled{});
        return true;
    }

    std::optional<contract::client::StreamStop> stop;

private:
    // Builds the one alternative in place: moving a whole variant here makes GCC 12 see a member of another
    // alternative as used uninitialised.
    template <typename Reason>
    bool stop_with(Reason reason)
    {
        if (!stop)
            stop.emplace(std::in_place_type<Reason>, reason);
        return false;
    }

    contract::client::StreamSink& sink_;
    contract::client::StreamLimits limits_;
    std::stop_token cancel_;
    Clock::time_point started_;
    Clock::time_point last_; // the head or the latest piece
    bool head_seen_ = false;
};

} // namespace

struct contract::client::HttpClient::State {
    HttpClientOptions options;
    detail::CurlShare share;
};

namespace {

// Borrows from `state`, which has to outlive the channel; a client without a user agent gives a
// null pointer.
contract::client::detail::Channel channel_of(const contract::client::HttpClient::State& state)
{
    contract::client::detail::Channel channel;
    channel.share = state.share.handle();
    channel.user_agent = state.options.user_agent ? &*state.options.user_agent : nullptr;
    channel.use_proxy = state.options.proxy == contract::client::ProxyUse::system;
    channel.connect_timeout = state.options.connect_timeout;
    return channel;
}

} // namespace

base::Result<contract::client::HttpClient, contract::ApiError>
contract::client::HttpClient::create(HttpClientOptions options)
{
    // Checked before the options are moved into the state, after which the user agent could no
    // longer be read from here.
    if (options.user_agent && !is_header_value(*options.user_agent))
        return base::unexpected(ApiError::InvalidBaseUrl{*options.user_agent});
    auto state = std::make_shared<State>();
    state->options = std::move(options);
    if (!detail::curl_ready() || state->share.handle() == nullptr)
        return base::unexpected(
            ApiError::Transport{ApiError::Transport::Kind::other, "the HTTP client could not be initialised"});
    return HttpClient(std::move(state));
}

const contract::client::HttpClientOptions& contract::client::HttpClient::options() const
{
    return state_->options;
}

base::Result<contract::client::Response, contract::ApiError>
contract::client::get(const HttpClient& client, const HttpGet& request, std::size_t max_body)
{
    Bounded receiver(request.cancel, max_body);
    auto done = detail::perform(channel_of(*client.state()), outgoing_of(client, request), receiver);
    // Comes before the check of `done`, so an oversized answer is reported with its limit and not
    // as whatever perform made of the refused piece.
    if (receiver.too_large)
        return base::unexpected(ApiError::Transport{ApiError::Transport::Kind::receive,
                                                    fmt::format("the answer is longer than {} bytes", max_body)});
    if (!done)
        return base::unexpected(done.error());
    return std::move(receiver.response);
}

std::string contract::client::to_string(const StreamStop& stop)
{
    return std::visit([](const auto& reason) { return reason.to_string(); }, stop);
}

base::Result<void, contract::client::StreamStop> contract::client::stream_get(const HttpClient& client,
                                                                            const HttpGet& request,
                                                                            const StreamLimits& limits,
                                                                            StreamSink& sink)
{
    Streamer receiver(sink, limits, request.cancel);
    auto done = detail::perform(channel_of(*client.state()), outgoing_of(client, request), receiver);
    // A recorded stop wins over perform's result, so the caller learns why the stream ended;
    // StreamBroken is left for failures without such a reason.
    if (receiver.stop)
        return base::unexpected(std::move(*receiver.stop));
    if (!done)
        return base::unexpected(StreamBroken{transport_of(done.error())});
    return {};
}
