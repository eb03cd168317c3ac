#include "web/app.h"

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "web/header_text.h"

#include "base/exception_text.h"
#include "base/runtime.h"
#include "base/uuid.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <exception>
#include <mutex>
#include <stop_token>

namespace {

// The outcome of a timed route, shared by the waiting coroutine and the blocking job that may outlive it.
struct Race {
    explicit Race(boost::asio::any_io_executor executor) : timer(std::move(executor)) {}
    boost::asio::steady_timer timer;
    std::mutex mutex;
    bool done = false;                  // guarded by mutex
    bool expired = false;               // guarded by mutex; the request was answered at its time limit
    std::optional<web::Response> answer; // guarded by mutex
    std::exception_ptr error;            // guarded by mutex
};

} // namespace

web::Response web::panicked()
{
    return Response::text(500, "Service panicked");
}

std::shared_ptr<web::App> web::App::create(Router router, AppOptions options, base::Runtime& runtime)
{
    return std::shared_ptr<App>(new App(std::move(router), std::move(options), runtime));
}

web::App::App(Router router, AppOptions options, base::Runtime& runtime)
    : router_(std::move(router)), options_(std::move(options)), runtime_(runtime)
{
}

std::size_t web::App::body_limit(const Request& request) const
{
    Match match = router_.match(request.method(), request.path());
    if (match.endpoint && match.endpoint->body_limit)
        return *match.endpoint->body_limit;
    return options_.default_body_limit;
}

boost::asio::awaitable<web::Response> web::App::handle(Request request) const
{
    // Request id assignment: every request below this point carries one.
    if (!request.headers().contains("x-request-id")) {
        if (auto id = base::Uuid::v4())
            request.headers().set("x-request-id", id->to_string());
        else
            spdlog::warn("http.request: no request id could be made error={}", id.error().to_string());
    }
    // The span of the request, written into each of its log lines.
    const std::string method(request.method_text());
    const std::string path(request.path());
    const std::string id_text = request_id(request.headers()).value_or("-");
    const auto started = std::chrono::steady_clock::now();
    spdlog::debug("http: started processing request method={} path={} request_id={}", method, path, id_text);

    // Propagation copies only a value that is text, so nothing from the peer can split the answer's header.
    std::optional<std::string> propagated = request_id(request.headers());
    Response response;
    try {
        response = co_await run_route(std::move(request));
        for (const auto& [name, value] : options_.answer_headers)
            response.headers.set(name, value);
    } catch (...) {
        spdlog::error("http: a request handler panicked method={} path={} request_id={} error={}", method, path,
                      id_text, base::exception_text(std::current_exception()));
        response = panicked();
    }
    if (propagated && !response.headers.contains("x-request-id"))
        response.headers.set("x-request-id", *propagated);

    auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    spdlog::debug("http: finished processing request method={} path={} request_id={} status={} latency_ms={}", method,
                  path, id_text, response.status, latency.count());
    if (response.status >= 500)
        spdlog::error("http: response failed method={} path={} request_id={} classification=status_code:{} "
                      "latency_ms={}",
                      method, path, id_text, response.status, latency.count());
    co_return response;
}

boost::asio::awaitable<web::Response> web::App::run_route(Request request) const
{
    Match match = router_.match(request.method(), request.path());
    const bool runs_inline = match.endpoint && match.endpoint->runs == Runs::inline_on_io_thread;
    const bool timed = match.endpoint && match.endpoint->time_limit;
    if (runs_inline && !timed)
        co_return Router::run(match, request);
    // The expiry answer gets the request as it arrived: the route may still be changing its own copy.
    std::optional<Request> spare;
    if (timed && match.endpoint->on_expiry)
        spare = request;
    if (runs_inline) {
        if (std::optional<Response> answer = run_inline_within_limit(match, request))
            co_return std::move(*answer);
    } else {
        // A timed job's request carries the stop that its time limit fires.
        std::stop_source stop = timed ? std::stop_source() : std::stop_source(std::nostopstate);
        if (timed)
            request.set_stop_token(stop.get_token());
        auto owned = std::make_shared<Request>(std::move(request));
        // The job keeps the app and the request alive: a timed-out job runs on after its answer has gone, until it
        // sees the stop.
        auto job = [self = shared_from_this(), match, owned] {
            Response answer = Router::run(match, *owned);
            self->after_large_work(answer);
            return answer;
        };
        if (!timed)
            co_return co_await runtime_.run_blocking(std::move(job));
        std::optional<Response> answer = co_await run_on_pool_within_limit(match, std::move(job), std::move(stop));
        if (answer)
            co_return std::move(*answer);
    }
    if (!match.endpoint->on_expiry)
        co_return Response::empty(408);
    // Captures by reference only: GCC 12 destroys a lambda with owning captures twice inside co_await.
    co_return co_await runtime_.run_blocking([&match, &spare] { return match.endpoint->on_expiry(*spare); });
}

void web::App::after_large_work(Response& answer) const
{
    if (!options_.large_work || !options_.give_back || !options_.large_work(answer))
        return;
    // An answer is let go on a runtime thread once it is written, and the giving back goes to the blocking pool, off
    // the threads that serve the pages. One let go anywhere else gives back where it stands: an answer still held by
    // a connection when the runtime ends goes with the runtime's queue, after the blocking pool has gone.
    auto& io = static_cast<boost::asio::io_context&>(
        boost::asio::query(runtime_.executor(), boost::asio::execution::context));
    answer.body.when_released([io = &io, pool = runtime_.blocking_executor(), give_back = options_.give_back] {
        if (io->get_executor().running_in_this_thread())
            boost::asio::post(pool, give_back);
        else
            give_back();
    });
}

std::optional<web::Response> web::App::run_inline_within_limit(const Match& match, Request& request)
{
    // Nothing can interrupt a chain running on this thread, so the limit is judged when it returns: over its limit
    // the chain has done its work, but the answer is the expiry's, as when a pool job ends late.
    const auto started = std::chrono::steady_clock::now();
    std::optional<Response> answer;
    std::exception_ptr error;
    try {
        answer = Router::run(match, request);
    } catch (...) {
        error = std::current_exception();
    }
    if (std::chrono::steady_clock::now() - started >= *match.endpoint->time_limit)
        return std::nullopt;
    if (error)
        std::rethrow_exception(error);
    return answer;
}

boost::asio::awaitable<std::optional<web::Response>>
web::App::run_on_pool_within_limit(const Match& match, std::function<Response()> job, std::stop_source stop) const
{
    auto race = std::make_shared<Race>(co_await boost::asio::this_coro::executor);
    boost::asio::post(runtime_.blocking_executor(), [race, job = std::move(job)] {
        // A job that waited in the pool's queue past its request's time limit is not started: the player has had
        // the 408, so no sign-out, flash or session change may follow it.
        {
            std::lock_guard lock(race->mutex);
            if (race->expired)
                return;
        }
        std::optional<Response> answer;
        std::exception_ptr error;
        try {
            answer = job();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(race->mutex);
            race->done = true;
            race->answer = std::move(answer);
            race->error = error;
        }
        // Cancelled on the waiting coroutine's executor, where the wait was already started.
        boost::asio::post(race->timer.get_executor(), [race] { race->timer.cancel(); });
    });
    race->timer.expires_after(*match.endpoint->time_limit);
    boost::system::error_code ignored;
    co_await race->timer.async_wait(boost::asio::redirect_error(boost::asio::use_awaitable, ignored));
    {
        std::lock_guard lock(race->mutex);
        if (race->done) {
            if (race->error)
                std::rethrow_exception(race->error);
            co_return std::move(*race->answer);
        }
        race->expired = true;
    }
    // A job already running is asked to stop: the work it waits on looks at the request's token in its loops. What
    // it answers on its way out is dropped. Outside the lock, since a stop runs the callbacks of the token's holders.
    stop.request_stop();
    co_return std::nullopt;
}
