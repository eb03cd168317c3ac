#pragma once
// Matches request paths against routes with `{param}` and `{*rest}` segments and runs the matched route's chain
// of gates, layers and handler. Route sets are assembled, gated, layered and merged before the router is built;
// the built router never changes.
//
// Matching: the path is matched first, the method second. At each segment a written-out segment beats a
// `{param}`, which beats a `{*rest}`, whatever the order of registration; a path that a better route cannot
// finish falls back to the next kind at that segment. A `{param}` takes one non-empty segment, a `{*rest}` the
// non-empty rest of the path (slashes included); the handler gets them percent-decoded, and one that is not UTF-8
// text is answered 400 without running it. A matched path without the request's method answers 405 with
// Allow; a GET route also answers HEAD.
#include "web/method.h"
#include "web/request.h"
#include "web/response.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// A handler runs on a thread of the blocking pool and may block, unless its route runs inline (see Runs).
using Handler = std::function<Response(Request&)>;
// A gate or layer: does its work around `next`, or answers by itself without calling it.
using Middleware = std::function<Response(Request&, const Handler& next)>;

// Where the chain of a route (its gates, layers and handler) runs.
enum class Runs {
    // A thread of the blocking pool: the chain may block (web API calls, disk writes, waits on other work).
    on_blocking_pool,
    // The connection's own I/O thread, without the two hand-offs to the pool and back. Only for chains that never
    // block: a chain that waits here stalls every connection of that thread.
    inline_on_io_thread,
};

struct RouteOptions {
    // The largest body this method of this route accepts; nothing keeps the server's default.
    std::optional<std::size_t> body_limit;
    Runs runs = Runs::on_blocking_pool;
};

// A programming error found while the routes are assembled: a bad pattern, or one path and method registered twice.
class RouteError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class RouteSet {
public:
    // Throws RouteError for a malformed pattern or a path and method already in the set.
    RouteSet& route(Method method, std::string_view pattern, Handler handler, RouteOptions options = {});
    RouteSet& get(std::string_view pattern, Handler handler, RouteOptions options = {})
    {
        return route(Method::Get, pattern, std::move(handler), options);
    }
    RouteSet& post(std::string_view pattern, Handler handler, RouteOptions options = {})
    {
        return route(Method::Post, pattern, std::move(handler), options);
    }
    // A route that answers every method of its path; its options' body limit applies to each.
    RouteSet& any(std::string_view pattern, Handler handler, RouteOptions options = {});

    // Takes in the other set's routes, each keeping its own gates and layers, and its fallback. Throws RouteError
    // when both register one path and method, or both have a fallback.
    RouteSet& merge(RouteSet other);
    // Wraps each route already in the set; later routes and the fallback are not gated.
    RouteSet& gate(const Middleware& gate);
    // Wraps each route already in the set and the fallback.
    RouteSet& layer(const Middleware& layer);
    // Limits each route already in the set and the fallback; a route limited twice keeps the shorter limit. At
    // expiry the request is answered 408 with an empty body, or by `on_expiry` when given: it gets a copy of the
    // request as it arrived, and the layers added to the set afterwards wrap it as they wrap the route.
    RouteSet& time_limit(std::chrono::milliseconds limit, Handler on_expiry = {});
    // Answers every path that no route matches. Replaces an earlier fallback of this set.
    RouteSet& fallback(Handler handler);

    std::size_t size() const { return entries_.size(); }

private:
    friend class Router;
    struct Entry {
        std::string pattern;
        std::string shape; // the pattern with parameter names left out, to find duplicates
        std::optional<Method> method; // nothing: any method
        Handler chain;
        RouteOptions options;
        std::optional<std::chrono::milliseconds> time_limit;
        Handler on_expiry; // empty: a bare 408
    };
    struct FallbackEntry {
        Handler chain;
        std::optional<std::chrono::milliseconds> time_limit;
        Handler on_expiry;
    };
    void check_free(const Entry& entry) const;

    std::vector<Entry> entries_;
    std::optional<FallbackEntry> fallback_;
};

// One method of one route (or the fallback), ready to run.
struct Endpoint {
    Handler chain;
    std::optional<std::size_t> body_limit;
    std::optional<std::chrono::milliseconds> time_limit;
    std::vector<std::string> param_names;
    // The answer when the time limit passes; empty: 408 with no body.
    Handler on_expiry;
    Runs runs = Runs::on_blocking_pool;
};

struct Match {
    enum class Kind { Route, MethodNotAllowed, NotFound };
    Kind kind = Kind::NotFound;
    // The route's endpoint, or the fallback's for NotFound (nothing when the router has no fallback).
    const Endpoint* endpoint = nullptr;
    // Route: the captured segments by name, still percent-encoded.
    std::vector<PathParam> params;
    // MethodNotAllowed: the Allow header value, such as "GET,HEAD" or "POST".
    std::string allow;
};

class Router {
public:
    explicit Router(RouteSet routes);
    ~Router();
    Router(Router&&) noexcept;
    Router& operator=(Router&&) noexcept;

    Match match(Method method, std::string_view path) const;

    // Runs what the match found on the calling thread: the route's chain with its parameters, 405 with Allow, the
    // fallback, or a bare 404 when there is no fallback.
    static Response run(const Match& match, Request& request);

    std::size_t route_count() const { return route_count_; }

private:
    struct Node;
    struct PathEntry;
    std::unique_ptr<Node> root_;
    std::vector<PathEntry> paths_;
    std::optional<Endpoint> fallback_;
    std::size_t route_count_ = 0;
};

} // namespace web
