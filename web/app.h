#pragma once
// The router together with the layers that every request passes, outermost first: request id assignment,
// request logging, request id propagation, the panic catcher, the fixed answer headers (the security headers),
// then the route's own time limit, and the route's chain: run on the blocking pool, or on the connection's own
// thread for a route that runs inline (web::Runs). A pool chain past its time limit is answered 408 and its
// request's stop token fired (Request::stop_token).
#include "web/request.h"
#include "web/response.h"
#include "web/router.h"

#include <utility> // before Asio: Boost 1.74's awaitable.hpp uses std::exchange without including it

#include <boost/asio/awaitable.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace base {
class Runtime;
}

namespace web {

// The body limit of routes that set none: what a form of the pages sends at most.
inline constexpr std::size_t default_body_limit = 2 * 1024 * 1024;

struct AppOptions {
    // Set on every answer that leaves the panic catcher normally, replacing a handler's value.
    std::vector<std::pair<std::string, std::string>> answer_headers;
    // The body limit of routes that set none.
    std::size_t default_body_limit = web::default_body_limit;
    // Whether a route's chain that ran on the pool did large work, asked there with its answer once all it made but
    // the answer is freed (not for a chain past its time limit); after such work `give_back` runs on the pool once
    // the answer too is freed, when its last byte has been written. The launcher gives the allocator's free memory
    // back to the system so.
    std::function<bool(const Response&)> large_work = nullptr;
    std::function<void()> give_back = nullptr;
};

class App : public std::enable_shared_from_this<App> {
public:
    // The runtime runs the route chains on its blocking pool; it must outlive every request.
    static std::shared_ptr<App> create(Router router, AppOptions options, base::Runtime& runtime);

    // The largest body that the route of this request accepts.
    std::size_t body_limit(const Request& request) const;

    // Answers a request whose body has been read (or refused). Never throws: a failing route is answered 500
    // "Service panicked", a route over its time limit 408. Must be awaited on a strand (each connection of the
    // server has one), since the time limit's timer is cancelled from the blocking pool through that executor.
    boost::asio::awaitable<Response> handle(Request request) const;

    const Router& router() const { return router_; }

private:
    App(Router router, AppOptions options, base::Runtime& runtime);
    boost::asio::awaitable<Response> run_route(Request request) const;
    // Has `give_back` run on the pool once `answer` is freed, when the chain that gave it did large work.
    void after_large_work(Response& answer) const;
    // The answer of an inline chain, or nothing when it ran past its route's time limit. Rethrows what it threw.
    static std::optional<Response> run_inline_within_limit(const Match& match, Request& request);
    // The answer of a pool job, or nothing when the route's time limit passed first; `stop` is then fired, so that
    // the job, still running, stops. Rethrows what it threw.
    boost::asio::awaitable<std::optional<Response>>
    run_on_pool_within_limit(const Match& match, std::function<Response()> job, std::stop_source stop) const;

    Router router_;
    AppOptions options_;
    base::Runtime& runtime_;
};

// The answer of a route whose handler or layer threw.
Response panicked();

} // namespace web
