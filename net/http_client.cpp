/*
 * Runs blocking HTTP calls by pairing each request with a receiver and handing both to
 * detail::perform. send and get use a Collector, which keeps the answer within a budget;
 * stream_get uses a Streamer, which passes it on to the caller's sink. Both receivers record why
 * they ended a transfer, and that record is read before perform's own result, which cannot tell
 * the reason. A client's options and connection share sit in one State that its copies hold
 * together.
 */
#include "net/http_client.h"

#include "net/answer_body.h"
#include "net/curl_share.h"
#include "net/curl_transfer.h"

#include <algorithm>
#include <string>

namespace {

using net::Header;
using Clock = std::chrono::steady_clock;

// The result points at the request's own headers, so the request must stay alive and unchanged
// until perform returns.
net::detail::Outgoing outgoing_of(const net::HttpClient& client,
                                               const net::HttpGet& request)
{
    // Static because outgoing.body keeps its address after this function has returned.
    static const std::optional<std::string> no_body;
    net::detail::Outgoing outgoing;
    outgoing.url = request.url.href();
    for (const Header& header : request.headers)
        outgoing.headers.push_back(&header);
    outgoing.body = &no_body;
    outgoing.timeout = client.options().timeout;
    outgoing.wake = request.cancel;
    return outgoing;
}

// The length a kept answer announces for its body: none when its framing is chunked, when its status has no body,
// or when the header is no plain decimal.
std::optional<std::uint64_t> announced_length(const net::Response& head)
{
    if (head.status == 204 || head.status == 304 || head.header("transfer-encoding") != nullptr)
        return std::nullopt;
    const std::string* length = head.header("content-length");
    // At most 19 digits keeps stoull from throwing: 9999999999999999999 is still below 2^64 (about
    // 1.8e19), while 20 digits may not fit.
    if (length == nullptr || length->empty() || length->size() > 19
        || !std::all_of(length->begin(), length->end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoull(*length);
}

// Keeps the whole answer up to the call's limit, each piece of room charged to the client's answers in flight
// before it is made; the body of a success only when the caller wants it.
class Collector : public net::detail::Receiver {
public:
    Collector(const net::HttpClient& client, std::stop_token cancel, net::BodyUse body_use, std::size_t max_body)
        : cancel_(std::move(cancel)), body_use_(body_use), body_(client.answers(), max_body)
    {
    }

    bool head(std::uint16_t status, std::vector<Header> headers) override
    {
        response_.status = status;
        response_.headers = std::move(headers);
        bool success = status >= 200 && status <= 299;
        keep_ = !(success && body_use_ == net::BodyUse::skip_on_success);
        if (!keep_)
            return true;
        // Tells the body its length ahead of the first piece, so that a refusal ends the transfer
        // before any of the body is taken.
        if (auto length = announced_length(response_))
            return stop_if_refused(body_.expect(*length));
        return true;
    }
    // A skipped piece is answered with true and never reaches body_, so the transfer still runs to
    // its end.
    bool piece(std::string_view bytes) override { return !keep_ || stop_if_refused(body_.append(bytes)); }
    bool keep_going() override { return !cancel_.stop_requested(); }

    // The answer, or why it was not taken; `done` is what the transfer gave.
    base::Result<net::Response, net::TransportError> take(base::Result<void, net::TransportError> done)
    {
        // The refusal goes first: a callback that answered false makes the transfer fail too, and
        // that failure would hide the real reason.
        if (refusal_)
            return base::unexpected(std::move(*refusal_));
        if (!done)
            return base::unexpected(done.error());
        if (keep_)
            TRY(body_.finish(response_));
        // Moves the answer out, so take can be called only once.
        return std::move(response_);
    }

private:
    // Turns the body's result into a callback's answer: true goes on, false ends the transfer with
    // the error kept for take.
    bool stop_if_refused(base::Result<void, net::TransportError> taken)
    {
        if (taken)
            return true;
        refusal_ = std::move(taken.error());
        return false;
    }

    std::stop_token cancel_;
    net::BodyUse body_use_;
    net::detail::AnswerBody body_;
    net::Response response_;
    bool keep_ = true;
    std::optional<net::TransportError> refusal_;
};

// Hands the answer on and watches the limits; remembers the first reason to stop.
class Streamer : public net::detail::Receiver {
public:
    // Both times start at construction, so anything done between this and perform counts towards
    // head_wait.
    Streamer(net::StreamSink& sink, const net::StreamLimits& limits, std::stop_token cancel)
        : sink_(sink), limits_(limits), cancel_(std::move(cancel)), started_(Clock::now()), last_(started_)
    {
    }

    bool head(std::uint16_t status, std::vector<Header> headers) override
    {
        head_seen_ = true;
        last_ = Clock::now();
        net::Response head{status, std::move(headers), {}};
        return sink_.head(head) || stop_with(net::SinkStopped{});
    }
    bool piece(std::string_view bytes) override
    {
        // Set before the sink runs, so the time the sink spends on this piece counts towards the
        // stall limit.
        last_ = Clock::now();
        return sink_.piece(bytes) || stop_with(net::SinkStopped{});
    }
    bool keep_going() override
    {
        if (cancel_.stop_requested())
            return stop_with(net::StreamCancelled{});
        Clock::time_point now = Clock::now();
        if (now >= limits_.deadline)
            return stop_with(net::DeadlinePassed{});
        // Until the head arrives only head_wait counts, from started_; afterwards only stall does,
        // from last_. With both at 30 s, a head after 20 s and no piece end the call at the first
        // check from 50 s on.
        if (!head_seen_ && now - started_ >= limits_.head_wait)
            return stop_with(net::HeadTimedOut{});
        if (head_seen_ && now - last_ >= limits_.stall)
            return stop_with(net::BodyStalled{});
        return true;
    }

    std::optional<net::StreamStop> stop;

private:
    // Builds the one alternative in place: moving a whole variant here makes GCC 12 see a member of another
    // alternative as used uninitialised.
    template <typename Reason>
    bool stop_with(Reason reason)
    {
        if (!stop)
            stop.emplace(std::in_place_type<Reason>, reason);
        // Always false, so that a callback can return this call as its own answer.
        return false;
    }

    net::StreamSink& sink_;
    net::StreamLimits limits_;
    std::stop_token cancel_;
    // Declared ahead of last_, because members are initialised in this order and last_ copies it.
    Clock::time_point started_;
    Clock::time_point last_; // the head or the latest piece
    bool head_seen_ = false;
};

} // namespace

// Held by shared_ptr, so the connection share lives until the last copy of the client is gone.
struct net::HttpClient::State {
    HttpClientOptions options; // its answers always set
    detail::CurlShare share;
};

namespace {

// Borrows the share handle and the user agent's text from the state, which must therefore outlive
// the transfer.
net::detail::Channel channel_of(const net::HttpClient::State& state)
{
    net::detail::Channel channel;
    channel.share = state.share.handle();
    channel.user_agent = state.options.user_agent ? &*state.options.user_agent : nullptr;
    channel.use_proxy = state.options.proxy == net::ProxyUse::system;
    channel.connect_timeout = state.options.connect_timeout;
    return channel;
}

} // namespace

base::Result<net::HttpClient, net::ClientSetupError> net::HttpClient::create(HttpClientOptions options)
{
    if (options.user_agent && !is_header_value(*options.user_agent))
        return base::unexpected(InvalidUserAgent{*options.user_agent});
    auto state = std::make_shared<State>();
    state->options = std::move(options);
    // Fills in a budget only when the caller gave none, so answers() never returns null.
    if (!state->options.answers)
        state->options.answers = std::make_shared<base::MemoryBudget>(std::string(answers_in_flight_name),
                                                                      answers_in_flight_limit);
    if (!detail::curl_ready() || state->share.handle() == nullptr)
        return base::unexpected(ClientUnavailable{});
    return HttpClient(std::move(state));
}

const net::HttpClientOptions& net::HttpClient::options() const
{
    return state_->options;
}

const std::shared_ptr<base::MemoryBudget>& net::HttpClient::answers() const
{
    return state_->options.answers;
}

base::Result<net::Response, net::TransportError> net::send(const HttpClient& client, const HttpRequest& request,
                                                          BodyUse body_use)
{
    detail::Outgoing outgoing;
    outgoing.method = request.method;
    outgoing.url = request.url;
    for (const Header& header : request.headers)
        outgoing.headers.push_back(&header);
    outgoing.body = &request.body;
    // Falls back only when the request sets nothing: a request's own 0 lifts the limit even if the
    // client has one.
    outgoing.timeout = request.timeout.value_or(client.options().timeout);
    outgoing.wake = request.cancel;
    Collector collector(client, request.cancel, body_use, request.max_body);
    // perform is an argument here, so it has finished filling the collector before take's body
    // runs.
    return collector.take(detail::perform(channel_of(*client.state()), outgoing, collector));
}

base::Result<net::Response, net::TransportError> net::get(const HttpClient& client, const HttpGet& request,
                                                         std::size_t max_body)
{
    Collector receiver(client, request.cancel, net::BodyUse::keep, max_body);
    return receiver.take(detail::perform(channel_of(*client.state()), outgoing_of(client, request), receiver));
}

std::string net::to_string(const StreamStop& stop)
{
    // Every alternative must have its own to_string, or this does not compile.
    return std::visit([](const auto& reason) { return reason.to_string(); }, stop);
}

base::Result<void, net::StreamStop> net::stream_get(const HttpClient& client, const HttpGet& request,
                                                   const StreamLimits& limits, StreamSink& sink)
{
    Streamer receiver(sink, limits, request.cancel);
    auto done = detail::perform(channel_of(*client.state()), outgoing_of(client, request), receiver);
    // Read before done, since a transfer that a callback ended would otherwise come out as
    // StreamBroken.
    if (receiver.stop)
        return base::unexpected(std::move(*receiver.stop));
    if (!done)
        return base::unexpected(StreamBroken{done.error()});
    return {};
}
