#include "web/http_server.h"

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "web/headers.h"

#include "base/exception_text.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <poll.h>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

using Clock = std::chrono::steady_clock;

// How much of a request the first read of a connection takes at most; the header parser reads on from there.
constexpr std::size_t first_read_size = 4096;

// After a 431 the rest of the oversized header is read and dropped for a moment, so that closing does not reset the
// connection before the client has read the answer.
constexpr std::chrono::milliseconds lingering_close_time{1000};
constexpr std::size_t lingering_close_bytes = 64 * 1024;

// Where a connection is, as far as the cap on open connections cares. The order is the order of dropping.
enum class Phase {
    unspoken,  // looked for its first byte and found none yet
    idle,      // between two requests of a kept-alive connection
    receiving, // just accepted, or a request's header or body is arriving: ranked by its floor deadline
    busy,      // a request is handled or answered: never dropped
};

// The handle by which the accept loop closes a connection it drops. Touched only on the connection's strand.
struct Closer {
    beast::tcp_stream* stream = nullptr; // while the connection's coroutine runs
    Phase phase = Phase::receiving;      // as the coroutine last entered it; the shared list may lag behind
    bool close_wanted = false;           // dropped before its coroutine began
    bool ended = false;
};

// The open connections, shared by the accept loop and every connection's coroutine.
class Connections {
public:
    struct Drop {
        asio::any_io_executor strand;
        std::shared_ptr<Closer> closer;
    };

    // A connection just accepted counts as receiving until it is seen to have sent nothing: the peer had no
    // chance yet to be slow, and a client that connects and speaks at once must not be taken for a silent one.
    std::uint64_t add(asio::any_io_executor strand, std::shared_ptr<Closer> closer, Clock::time_point deadline)
    {
        std::lock_guard lock(mutex_);
        std::uint64_t id = ++last_id_;
        entries_.push_back(
            Entry{id, std::move(strand), std::move(closer), Phase::receiving, Clock::now(), deadline, false});
        return id;
    }

    void enter(std::uint64_t id, Phase phase, Clock::time_point deadline)
    {
        std::lock_guard lock(mutex_);
        if (auto* entry = find(id)) {
            entry->phase = phase;
            entry->since = Clock::now();
            entry->deadline = deadline;
        }
    }

    // A body's floor deadline moved as its bytes came.
    void progress(std::uint64_t id, Clock::time_point deadline)
    {
        std::lock_guard lock(mutex_);
        if (auto* entry = find(id))
            entry->deadline = deadline;
    }

    void remove(std::uint64_t id)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    }

    // With more than `cap` connections open (counting `newest`, not counting those being dropped), picks the one to
    // drop: in the earliest phase other than busy, the one silent longest, or among those receiving the one whose
    // floor deadline comes first (the one furthest behind the pace a request needs); never `newest` unless nothing
    // else can go. Receivers compete by pace, not by the cookie they show (anyone who has it can copy it): whoever
    // holds a place by sending slowly loses it to a client that sends its request at once, as the window does.
    std::optional<Drop> over_cap(std::uint64_t newest, std::size_t cap)
    {
        std::lock_guard lock(mutex_);
        auto open = std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.dropped; });
        if (static_cast<std::size_t>(open) <= cap)
            return std::nullopt;
        Entry* chosen = nullptr;
        for (auto& entry : entries_) {
            if (entry.dropped || entry.id == newest || entry.phase == Phase::busy)
                continue;
            if (!chosen || rank(entry) < rank(*chosen))
                chosen = &entry;
        }
        if (!chosen)
            chosen = find(newest);
        if (!chosen)
            return std::nullopt;
        chosen->dropped = true;
        ++dropped_;
        return Drop{chosen->strand, chosen->closer};
    }

    std::uint64_t dropped() const
    {
        std::lock_guard lock(mutex_);
        return dropped_;
    }

private:
    struct Entry {
        std::uint64_t id;
        asio::any_io_executor strand;
        std::shared_ptr<Closer> closer;
        Phase phase;
        Clock::time_point since;    // when it entered its phase
        Clock::time_point deadline; // while receiving: when it falls behind the floor
        bool dropped;
    };

    static std::pair<Phase, Clock::time_point> rank(const Entry& entry)
    {
        return {entry.phase, entry.phase == Phase::receiving ? entry.deadline : entry.since};
    }

    Entry* find(std::uint64_t id)
    {
        auto found = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& entry) { return entry.id == id; });
        return found == entries_.end() ? nullptr : &*found;
    }

    mutable std::mutex mutex_; // guards everything below
    std::vector<Entry> entries_;
    std::uint64_t last_id_ = 0;
    std::uint64_t dropped_ = 0;
};

// A connection's place among the open connections, for as long as its coroutine runs.
class Tracking {
public:
    Tracking(std::shared_ptr<Connections> connections, std::uint64_t id, std::shared_ptr<Closer> closer,
             beast::tcp_stream& stream)
        : connections_(std::move(connections))
        , id_(id)
        , closer_(std::move(closer))
    {
        closer_->stream = &stream;
    }
    Tracking(const Tracking&) = delete;
    Tracking& operator=(const Tracking&) = delete;
    ~Tracking()
    {
        closer_->stream = nullptr;
        closer_->ended = true;
        connections_->remove(id_);
    }

    bool dropped_already() const { return closer_->close_wanted; }
    void enter(Phase phase, Clock::time_point deadline = {})
    {
        closer_->phase = phase;
        connections_->enter(id_, phase, deadline);
    }
    void progress(Clock::time_point deadline) { connections_->progress(id_, deadline); }

private:
    std::shared_ptr<Connections> connections_;
    std::uint64_t id_;
    std::shared_ptr<Closer> closer_;
};

// Closes a dropped connection on its own strand; its pending read ends and its coroutine with it.
void drop(const Connections::Drop& dropped)
{
    asio::post(dropped.strand, [closer = dropped.closer] {
        // A request that began since it was picked is served: the cap is passed by one until it ends.
        if (closer->ended || closer->phase == Phase::busy)
            return;
        if (!closer->stream) {
            closer->close_wanted = true;
            return;
        }
        boost::system::error_code ignored;
        closer->stream->socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        closer->stream->socket().close(ignored);
    });
}

// Waits for the first bytes of a request (unless some already wait in `buffer`); false when none came within
// `limit` or the peer left.
asio::awaitable<bool> first_bytes(beast::tcp_stream& stream, beast::flat_buffer& buffer, std::chrono::milliseconds limit)
{
    if (buffer.size() > 0)
        co_return true;
    boost::system::error_code ec;
    stream.expires_after(limit);
    std::size_t read = co_await stream.async_read_some(buffer.prepare(first_read_size),
                                                       asio::redirect_error(asio::use_awaitable, ec));
    buffer.commit(read);
    co_return read > 0;
}

// Reads and drops what the client still sends, for a short while, before the connection is closed.
asio::awaitable<void> linger(beast::tcp_stream& stream)
{
    std::vector<char> scratch(first_read_size);
    std::size_t total = 0;
    stream.expires_after(lingering_close_time);
    while (total < lingering_close_bytes) {
        boost::system::error_code ec;
        std::size_t read = co_await stream.async_read_some(asio::buffer(scratch),
                                                           asio::redirect_error(asio::use_awaitable, ec));
        total += read;
        if (ec)
            break;
    }
}

web::Request to_request(const http::request<http::empty_body>& head)
{
    web::Method method = web::method_from_name(std::string_view(head.method_string().data(), head.method_string().size()));
    web::Request request(method, std::string(head.target()));
    request.set_method_text(std::string(head.method_string()));
    for (const auto& field : head)
        request.headers().add(std::string(field.name_string()), std::string(field.value()));
    return request;
}

// An answer whose header would carry a control character is never sent: a value built from request data could
// otherwise split it. The fault is the program's, so it becomes a 500.
web::Response checked(web::Response response)
{
    for (const auto& [name, value] : response.headers) {
        if (!web::is_safe_header_value(value) || !web::is_safe_header_value(name) || name.empty()) {
            spdlog::error("http.answer: an answer header held a control character and was refused name={}", name);
            return web::Response::empty(500);
        }
    }
    return response;
}

asio::awaitable<bool> write_response(beast::tcp_stream& stream, web::Response response, unsigned version,
                                     bool head_request, bool keep_alive)
{
    response = checked(std::move(response));
    http::response<http::span_body<const char>> message;
    message.version(version);
    message.result(response.status);
    for (const auto& [name, value] : response.headers)
        message.insert(name, value);
    message.keep_alive(keep_alive);
    std::string_view body = response.body.view();
    message.content_length(body.size());
    if (!head_request)
        message.body() = beast::span<const char>(body.data(), body.size());
    boost::system::error_code ec;
    if (head_request) {
        // The length of the GET answer goes out, its bytes do not.
        http::response_serializer<http::span_body<const char>> serializer(message);
        co_await http::async_write_header(stream, serializer, asio::redirect_error(asio::use_awaitable, ec));
    } else {
        co_await http::async_write(stream, message, asio::redirect_error(asio::use_awaitable, ec));
    }
    co_return !ec;
}

// Whether the peer of a connected socket has closed its side or the connection broke, without reading from it:
// a request sent whole and then given up on leaves nothing to read but the end.
bool peer_closed(int descriptor)
{
    if (descriptor < 0)
        return false;
    pollfd watched{descriptor, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// The time `bytes` of a body buy at the floor rate.
Clock::duration credit(std::size_t bytes, std::size_t floor)
{
    double seconds = static_cast<double>(bytes) / static_cast<double>(std::max<std::size_t>(floor, 1));
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Reads a body whose header is read, within the body's time limit and at no less than the floor rate past its
// grace: each byte buys the time it takes at the floor, and a body can be at most its grace ahead, so a client
// cannot send a burst and then hold the connection at no cost. Sets `ec` as the read ended.
asio::awaitable<void> read_body(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                http::request_parser<http::string_body>& parser, const web::ServerOptions& options,
                                Tracking& tracking, boost::system::error_code& ec)
{
    const auto started = Clock::now();
    const auto last_moment = started + options.body_timeout;
    auto floor_deadline = started + options.body_grace;
    tracking.progress(floor_deadline);
    ec.clear();
    while (!parser.is_done()) {
        stream.expires_at(std::min(floor_deadline, last_moment));
        std::size_t read = co_await http::async_read_some(stream, buffer, parser,
                                                          asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            co_return;
        floor_deadline = std::min(floor_deadline + credit(read, options.body_floor), Clock::now() + options.body_grace);
        tracking.progress(floor_deadline);
    }
}

asio::awaitable<void> serve_connection(beast::tcp_stream stream, std::shared_ptr<const web::Service> service,
                                       web::ServerOptions options, std::shared_ptr<Connections> connections,
                                       std::uint64_t id, std::shared_ptr<Closer> closer)
{
    Tracking tracking(std::move(connections), id, std::move(closer), stream);
    if (tracking.dropped_already())
        co_return;
    beast::flat_buffer buffer;
    for (bool first = true;; first = false) {
        // A new connection gets a short while for its first byte; a kept-alive one may rest as long as a header
        // may take.
        boost::system::error_code ec;
        if (first && buffer.size() == 0 && stream.socket().available(ec) == 0)
            tracking.enter(Phase::unspoken);
        if (!co_await first_bytes(stream, buffer, first ? options.first_byte_timeout : options.header_timeout))
            co_return;
        // A header has no pace to keep but its time limit; among those receiving it ranks from its start.
        tracking.enter(Phase::receiving, Clock::now() + options.body_grace);
        http::request_parser<http::empty_body> head_parser;
        head_parser.header_limit(static_cast<std::uint32_t>(options.header_limit));
        // The route's own limit is applied once the route is known.
        head_parser.body_limit(std::numeric_limits<std::uint64_t>::max());
        stream.expires_after(options.header_timeout);
        co_await http::async_read_header(stream, buffer, head_parser, asio::redirect_error(asio::use_awaitable, ec));
        if (ec == http::error::header_limit) {
            tracking.enter(Phase::busy);
            stream.expires_after(options.body_timeout);
            if (co_await write_response(stream, web::Response::empty(431), 11, false, false)) {
                stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
                co_await linger(stream);
            }
            co_return;
        }
        if (ec)
            co_return; // closed, timed out or not HTTP: nothing to answer

        const auto& head = head_parser.get();
        const unsigned version = head.version();
        const bool head_request = head.method() == http::verb::head;
        bool keep_alive = head.keep_alive();
        web::Request request = to_request(head);

        web::Response response;
        if (head.count(http::field::host) > 1) {
            // Two Host lines leave open which host the request is for: refused before any gate reads one of them.
            response = web::Response::empty(400);
            keep_alive = false;
        } else if (auto answer = service->gate(request)) {
            response = std::move(*answer);
            if (!head_parser.is_done())
                keep_alive = false; // the unread body would be taken for the next request
        } else {
            std::size_t limit = service->body_limit(request);
            http::request_parser<http::string_body> body_parser(std::move(head_parser));
            body_parser.body_limit(limit);
            auto length = body_parser.content_length();
            if (length && *length > limit) {
                request.set_body_error(web::BodyTooLarge{});
                keep_alive = false;
            } else if (!body_parser.is_done()) {
                stream.expires_after(options.body_timeout);
                // A client that asked whether to send its body waits for this before it does.
                if (beast::iequals(body_parser.get()[http::field::expect], "100-continue")) {
                    http::response<http::empty_body> go_on(http::status::continue_, version);
                    co_await http::async_write(stream, go_on, asio::redirect_error(asio::use_awaitable, ec));
                    if (ec)
                        co_return;
                }
                co_await read_body(stream, buffer, body_parser, options, tracking, ec);
                if (ec == http::error::body_limit) {
                    request.set_body_error(web::BodyTooLarge{});
                    keep_alive = false;
                } else if (ec == beast::error::timeout || ec == asio::error::eof ||
                           ec == asio::error::connection_reset || ec == asio::error::operation_aborted ||
                           !stream.socket().is_open()) {
                    co_return; // the peer is gone, stalled or too slow, or dropped: there is nobody to answer
                } else if (ec) {
                    request.set_body_error(web::BodyReadFailed{ec.message()});
                    keep_alive = false;
                } else {
                    request.set_body(std::move(body_parser.get().body()));
                }
            }
            tracking.enter(Phase::busy);
            stream.expires_never(); // the route's own time limit bounds the handler
            // The probe looks at the socket only while the handler runs: after it, the descriptor may be closed and
            // its number taken by another connection.
            auto open = std::make_shared<std::atomic<int>>(stream.socket().native_handle());
            request.set_client_probe([open] { return peer_closed(open->load()); });
            response = co_await service->handle(std::move(request));
            open->store(-1);
        }
        tracking.enter(Phase::busy);
        stream.expires_after(options.body_timeout);
        if (!co_await write_response(stream, std::move(response), version, head_request, keep_alive))
            co_return;
        if (!keep_alive) {
            stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
            co_return;
        }
        tracking.enter(Phase::idle);
    }
}

} // namespace

void web::close_on_exec(int descriptor, boost::system::error_code& error)
{
    int flags = ::fcntl(descriptor, F_GETFD);
    if (flags < 0 || ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC) < 0)
        error.assign(errno, boost::system::system_category());
    else
        error.clear();
}

asio::awaitable<std::string> web::serve_connections(asio::ip::tcp::acceptor acceptor,
                                                    std::shared_ptr<const Service> service, ServerOptions options)
{
    auto connections = std::make_shared<Connections>();
    const std::size_t cap = std::max<std::size_t>(options.max_connections, 1);
    std::uint64_t dropped_reported = 0;
    auto last_report = Clock::now() - std::chrono::minutes(1);
    for (;;) {
        boost::system::error_code ec;
        auto socket = co_await acceptor.async_accept(asio::make_strand(acceptor.get_executor()),
                                                     asio::redirect_error(asio::use_awaitable, ec));
        if (ec == asio::error::operation_aborted)
            co_return ec.message();
        if (ec) {
            // Out of descriptors, or a connection reset before it was accepted: the listener itself is fine, so
            // wait a moment (not to spin while descriptors are short) and go on.
            spdlog::warn("http.accept: a connection could not be accepted error={}", ec.message());
            asio::steady_timer pause(acceptor.get_executor(), std::chrono::milliseconds(100));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        // A program the launcher starts must not keep the player's connection (Asio accepts without the flag).
        if (web::close_on_exec(socket.native_handle(), ec); ec)
            spdlog::warn("http.accept: a connection could not be kept from started programs error={}", ec.message());
        auto executor = socket.get_executor();
        auto closer = std::make_shared<Closer>();
        std::uint64_t id = connections->add(executor, closer, Clock::now() + options.body_grace);
        asio::co_spawn(executor,
                       serve_connection(beast::tcp_stream(std::move(socket)), service, options, connections, id,
                                        closer),
                       [](std::exception_ptr error) {
                           if (error)
                               spdlog::error("http.connection: a connection failed error={}", base::exception_text(error));
                       });
        if (auto dropped = connections->over_cap(id, cap))
            drop(*dropped);
        // Said once a minute at most while connections are being dropped, not once per connection.
        if (std::uint64_t total = connections->dropped();
            total != dropped_reported && Clock::now() - last_report >= std::chrono::minutes(1)) {
            spdlog::warn("http.accept: connections over the cap were closed cap={} closed={}", cap,
                         total - dropped_reported);
            dropped_reported = total;
            last_report = Clock::now();
        }
    }
}
