// The network half of the stand-in: the web layer's server on an acceptor of its own thread, each request turned
// into the service's request and its answer written back, after the delay a failure rule may ask for.
#include "tools/devapi/server.h"

#include "web/http_server.h"

#include <utility> // first: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <spdlog/spdlog.h>

#include <exception>
#include <thread>

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// 32 MiB, or 33,554,432 bytes; web_service gives the same limit for every request.
constexpr std::size_t body_limit = 32 * 1024 * 1024;
// A connection that sends nothing for this long is closed, so an idle client cannot hold it forever.
constexpr std::chrono::seconds idle_timeout { 120 };

devapi::Request to_request(web::Request& request, std::string body)
{
    devapi::Headers headers;
    for (const auto& [name, value] : request.headers())
        headers.push_back({ name, value });
    return devapi::Request::make(std::string(request.method_text()), request.target(), std::move(headers),
        std::move(body));
}

// Carries the status, headers and body only. The delay and work_waits are acted on by answer
// before this is reached and do not go out to the client.
web::Response to_response(devapi::Response answer)
{
    web::Response response;
    response.status = answer.status;
    for (auto& header : answer.headers)
        response.headers.add(std::move(header.name), std::move(header.value));
    response.body = web::Body(std::move(answer.body));
    return response;
}

// The exception arrives as a pointer, and its text can be read only by throwing it again. A null
// pointer means the listener ended without an error.
void log_failed_task(std::exception_ptr failure)
{
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        spdlog::error("devapi.listen: the listener failed error={}", error.what());
    }
}

// g++ 12 takes the frame's sized operator delete of Boost 1.74's awaitable for a mismatch with its operator new
// (a false report: both are the frame's own recycling allocator).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
asio::awaitable<web::Response> answer(web::Request request, devapi::Service& service)
{
    // A body the web layer could not give is answered from its error before the service sees the
    // request, so it uses up no failure rule and does not appear in the request log.
    auto body = request.body();
    if (!body)
        co_return web::body_rejection(body.error());
    // Kept in the coroutine's frame because the service may need it a second time, after the wait.
    auto incoming = to_request(request, std::string(*body));
    auto response = service.handle(incoming);
    // The timer suspends this coroutine and not the thread, so the single network thread goes on
    // serving other connections while an answer is held back.
    if (response.delay.count() > 0) {
        asio::steady_timer timer(co_await asio::this_coro::executor);
        timer.expires_after(response.delay);
        boost::system::error_code ignored;
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    }
    // With work_waits the first handle did nothing but name the delay, so the work is still to be
    // done; without it the response is already complete and was only held back.
    if (response.work_waits) {
        // A client that gave up waiting gets no work done for it: a code it sent is not spent, a write not made.
        if (request.client_gone()) {
            service.given_up(incoming);
            co_return web::Response::empty(499);
        }
        response = service.handle_late(incoming);
    }
    co_return to_response(std::move(response));
}
#pragma GCC diagnostic pop

// The handler holds the service by reference, so the service must outlive each coroutine it
// starts; Server keeps to that by stopping the network before its service goes.
std::shared_ptr<const web::Service> web_service(devapi::Service& service)
{
    auto served = std::make_shared<web::Service>();
    served->gate = [](const web::Request&) { return std::optional<web::Response>(); };
    served->body_limit = [](const web::Request&) { return body_limit; };
    served->handle = [&service](web::Request request) { return answer(std::move(request), service); };
    return served;
}

} // namespace

// The acceptor is built on io and so is declared after it: members are destroyed in reverse, and
// the acceptor must go first. The hint of 1 tells asio that one thread runs the context.
struct devapi::Server::Network {
    asio::io_context io { 1 };
    tcp::acceptor acceptor { io };
    std::thread thread;
    std::uint16_t port = 0;
};

base::Result<std::unique_ptr<devapi::Server>, devapi::ServerError> devapi::Server::create(
    const std::filesystem::path& fixtures, const std::optional<std::filesystem::path>& sessions_file)
{
    auto service = Service::load(fixtures);
    if (!service)
        return base::unexpected(ServerError { "the fixtures in " + fixtures.string() + " do not load: "
            + service.error().message });
    if (sessions_file) {
        if (auto kept = (*service)->keep_sessions_in(*sessions_file); !kept)
            return base::unexpected(ServerError { kept.error() });
    }
    return std::unique_ptr<Server>(new Server(std::move(*service)));
}

devapi::Server::Server(std::unique_ptr<Service> service)
    : service_(std::move(service))
{
}

devapi::Server::~Server()
{
    // The thread has to be joined before Network is destroyed, since destroying a joinable
    // std::thread ends the program.
    stop();
}

base::Result<std::uint16_t, devapi::ServerError> devapi::Server::start(std::uint16_t port)
{
    if (network_)
        return base::unexpected(ServerError { "the server is already started" });
    auto network = std::make_unique<Network>();
    tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    // Each step runs only if those before it succeeded, so the error reported is the first one.
    // `network` stays local until the end, so a failed start leaves network_ empty and start can
    // be tried again.
    boost::system::error_code error;
    network->acceptor.open(endpoint.protocol(), error);
    // Has to be set before bind to count; it lets a restart take a port whose old connections are
    // still winding down.
    if (!error)
        network->acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        network->acceptor.bind(endpoint, error);
    if (!error)
        network->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        return base::unexpected(
            ServerError { "could not listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message() });
    // Read back from the socket since port 0 lets the system choose, and read here because the
    // acceptor is moved away below.
    network->port = network->acceptor.local_endpoint().port();
    // Set before the thread runs, so that the first answer already has its links pointing at the
    // bound port.
    service_->set_origin("http://127.0.0.1:" + std::to_string(network->port));

    web::ServerOptions options { .header_timeout = idle_timeout, .body_timeout = idle_timeout };
    asio::co_spawn(network->io, web::serve_connections(std::move(network->acceptor), web_service(*service_), options),
        [](std::exception_ptr failure, const std::string&) { log_failed_task(failure); });
    // The thread takes the address of io, not of the local pointer. Moving `network` into network_
    // leaves the Network object where it is, so the address stays good.
    network->thread = std::thread([io = &network->io] { io->run(); });
    network_ = std::move(network);
    spdlog::info("devapi.start: the web API stand-in is listening port={}", network_->port);
    return network_->port;
}

void devapi::Server::stop()
{
    if (!network_)
        return;
    // This makes run return without finishing what is pending; join waits for that, and only then
    // are io and the suspended coroutines destroyed. Called on the network thread itself, the join
    // could not finish. With network_ empty again, start can be used once more.
    network_->io.stop();
    network_->thread.join();
    network_.reset();
}

std::uint16_t devapi::Server::port() const
{
    return network_ ? network_->port : 0;
}

std::string devapi::Server::origin() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

std::vector<devapi::LoggedRequest> devapi::Server::request_log() const
{
    // The log belongs to the service and not to the network, so it can be read before start and
    // after stop.
    return service_->request_log();
}

void devapi::Server::clear_log()
{
    service_->clear_log();
}

base::Result<void, std::string> devapi::Server::inject_failure(FailureRule rule)
{
    return service_->inject_failure(std::move(rule));
}

void devapi::Server::clear_failures()
{
    service_->clear_failures();
}

std::vector<devapi::SetEntry> devapi::Server::sets() const
{
    return service_->sets();
}

void devapi::Server::add_arena(base::json::Object row)
{
    service_->add_arena(std::move(row));
}

void devapi::Server::add_set(SetEntry set)
{
    service_->add_set(std::move(set));
}

void devapi::Server::add_arena_document(std::string id, base::json::Object document)
{
    service_->add_arena_document(std::move(id), std::move(document));
}

void devapi::Server::add_team(base::json::Object team)
{
    service_->add_team(std::move(team));
}

void devapi::Server::add_zeduva(base::json::Object row)
{
    service_->add_zeduva(std::move(row));
}

void devapi::Server::place_media(std::string id, std::string address)
{
    service_->place_media(std::move(id), std::move(address));
}

bool devapi::Server::add_staff_answer(std::string_view ticket_id, std::string body)
{
    return service_->add_staff_answer(ticket_id, std::move(body));
}

void devapi::Server::reset()
{
    service_->reset();
}

void devapi::Server::revoke_sessions()
{
    service_->revoke_sessions();
}

base::Result<std::string, std::string> devapi::Server::issue_sign_in_code(
    const std::string& challenge, std::optional<std::string> locale)
{
    return service_->issue_sign_in_code(challenge, std::move(locale));
}
