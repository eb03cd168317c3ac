/*
 * Turns route patterns into a tree with one level per path segment and runs the chain that a
 * request path leads to. A RouteSet collects entries and wraps their handlers; a new wrap goes
 * around what is there already, so the order of calls decides whose work runs first. The Router
 * constructor sorts the entries into tree nodes, which carry an index into a table of endpoints by
 * method. Matching only reads that tree, and its result points into the router, so it must be used
 * while the router still stands in place.
 */
#include "web/router.h"

#include "base/percent_encoding.h"
#include "base/utf8.h"

#include <algorithm>
#include <map>

namespace {

enum class SegmentKind { Literal, Param, Rest };

struct Segment {
    SegmentKind kind;
    std::string text; // the literal, or the parameter's name
};

// Splits at each "/" after the first, so "/" gives one empty literal and "/a/" gives "a" and an
// empty literal: a trailing slash makes a different route.
std::vector<Segment> parse_pattern(std::string_view pattern)
{
    if (pattern.empty() || pattern.front() != '/')
        throw web::RouteError("route pattern must begin with \"/\": " + std::string(pattern));
    std::vector<Segment> segments;
    std::string_view rest = pattern.substr(1);
    for (;;) {
        auto slash = rest.find('/');
        std::string_view text = rest.substr(0, slash);
        if (!segments.empty() && segments.back().kind == SegmentKind::Rest)
            throw web::RouteError("a {*rest} segment must be the last: " + std::string(pattern));
        if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
            std::string_view name = text.substr(1, text.size() - 2);
            SegmentKind kind = SegmentKind::Param;
            if (!name.empty() && name.front() == '*') {
                kind = SegmentKind::Rest;
                name.remove_prefix(1);
            }
            // This refuses "{}" and "{*}" for their empty name, and "{a}{b}", whose text between
            // the outer braces is "a}{b".
            if (name.empty() || name.find_first_of("{}*/") != std::string_view::npos)
                throw web::RouteError("bad parameter segment in route pattern: " + std::string(pattern));
            segments.push_back({kind, std::string(name)});
        } else {
            if (text.find_first_of("{}") != std::string_view::npos)
                throw web::RouteError("stray brace in route pattern: " + std::string(pattern));
            segments.push_back({SegmentKind::Literal, std::string(text)});
        }
        if (slash == std::string_view::npos)
            break;
        rest = rest.substr(slash + 1);
    }
    return segments;
}

// Two patterns get the same shape exactly when they lead to the same tree node: "/games/{id}" and
// "/games/{name}" both give "/games/{}". A literal cannot imitate the marks, since parse_pattern
// refuses braces in it.
std::string shape_of(const std::vector<Segment>& segments)
{
    std::string shape;
    for (const auto& s : segments) {
        shape += '/';
        switch (s.kind) {
        case SegmentKind::Literal:
            shape += s.text;
            break;
        case SegmentKind::Param:
            shape += "{}";
            break;
        case SegmentKind::Rest:
            shape += "{*}";
            break;
        }
    }
    return shape;
}

web::Handler wrap(const web::Middleware& middleware, web::Handler inner)
{
    return [middleware, inner = std::move(inner)](web::Request& request) { return middleware(request, inner); };
}

// The handler's own extraction of the path: parameters are matched percent-encoded and handed over decoded; one
// that does not decode to UTF-8 text is refused before the handler runs (but after the route's gates).
web::Handler decoding_params(web::Handler handler)
{
    return [handler = std::move(handler)](web::Request& request) {
        std::vector<web::PathParam> decoded = request.params();
        for (auto& param : decoded) {
            param.value = base::percent_decode(param.value);
            if (!base::is_valid_utf8(param.value))
                return web::Response::text(400, "Invalid URL: a path parameter is not UTF-8 text");
        }
        request.set_params(std::move(decoded));
        return handler(request);
    };
}

std::string describe(const std::optional<web::Method>& method, std::string_view pattern)
{
    std::string text = method ? std::string(web::method_name(*method)) : std::string("any method");
    return text + " " + std::string(pattern);
}

} // namespace

web::RouteSet& web::RouteSet::route(Method method, std::string_view pattern, Handler handler, RouteOptions options)
{
    // The handler is wrapped here, before any gate or layer, which makes decoding the innermost
    // step; whatever is wrapped around it later sees the parameters encoded until it calls next.
    Entry entry{std::string(pattern), shape_of(parse_pattern(pattern)), method, decoding_params(std::move(handler)),
                options, {}, {}};
    check_free(entry);
    entries_.push_back(std::move(entry));
    return *this;
}

web::RouteSet& web::RouteSet::any(std::string_view pattern, Handler handler, RouteOptions options)
{
    Entry entry{std::string(pattern), shape_of(parse_pattern(pattern)), std::nullopt, decoding_params(std::move(handler)),
                options, {}, {}};
    check_free(entry);
    entries_.push_back(std::move(entry));
    return *this;
}

void web::RouteSet::check_free(const Entry& entry) const
{
    for (const auto& e : entries_) {
        if (e.shape != entry.shape)
            continue;
        // An entry for any method clashes with every entry of its shape. The router relies on
        // this: one path has either named methods or an any-method endpoint, never both, and no
        // method twice.
        if (!e.method || !entry.method || *e.method == *entry.method)
            throw RouteError("route registered twice: " + describe(entry.method, entry.pattern));
    }
}

web::RouteSet& web::RouteSet::merge(RouteSet other)
{
    // All checks come before the first move, so a RouteError leaves this set as it was.
    for (const auto& entry : other.entries_)
        check_free(entry);
    if (fallback_ && other.fallback_)
        throw RouteError("two route sets with a fallback cannot be merged");
    for (auto& entry : other.entries_)
        entries_.push_back(std::move(entry));
    if (other.fallback_)
        fallback_ = std::move(other.fallback_);
    return *this;
}

web::RouteSet& web::RouteSet::gate(const Middleware& gate)
{
    // Only the chain is wrapped, so an expiry handler runs without the gate. After gate(a) and
    // then gate(b), b runs first, and a runs only if b calls next.
    for (auto& entry : entries_)
        entry.chain = wrap(gate, std::move(entry.chain));
    return *this;
}

web::RouteSet& web::RouteSet::layer(const Middleware& layer)
{
    auto wrap_both = [&](Handler& chain, Handler& on_expiry) {
        chain = wrap(layer, std::move(chain));
        // An empty expiry handler must stay empty, as that stands for the bare 408; wrapped, it
        // would look set and throw std::bad_function_call once the layer called next.
        if (on_expiry)
            on_expiry = wrap(layer, std::move(on_expiry));
    };
    for (auto& entry : entries_)
        wrap_both(entry.chain, entry.on_expiry);
    if (fallback_)
        wrap_both(fallback_->chain, fallback_->on_expiry);
    return *this;
}

web::RouteSet& web::RouteSet::time_limit(std::chrono::milliseconds limit, Handler on_expiry)
{
    auto limit_one = [&](std::optional<std::chrono::milliseconds>& current, Handler& expiry) {
        // The limit and its handler change together. With 5 s set, a call with 10 s or 5 s changes
        // nothing; with 10 s set, a call with 5 s replaces both, and layers already around the old
        // handler go with it.
        if (current && *current <= limit)
            return;
        current = limit;
        expiry = on_expiry;
    };
    for (auto& entry : entries_)
        limit_one(entry.time_limit, entry.on_expiry);
    if (fallback_)
        limit_one(fallback_->time_limit, fallback_->on_expiry);
    return *this;
}

web::RouteSet& web::RouteSet::fallback(Handler handler)
{
    // The new fallback starts with no limit and no layers, even when it replaces one that had
    // them, so layer and time_limit count for it only when called afterwards.
    fallback_ = FallbackEntry{std::move(handler), std::nullopt, {}};
    return *this;
}

// A node stands for the path so far, and path_index is set only where some pattern ends. The
// std::less<> comparator lets match_node look up a string_view without building a string.
struct web::Router::Node {
    std::map<std::string, std::unique_ptr<Node>, std::less<>> literals;
    std::unique_ptr<Node> param;
    std::unique_ptr<Node> rest;
    std::optional<std::size_t> path_index;
};

struct web::Router::PathEntry {
    std::map<Method, Endpoint> methods;
    std::optional<Endpoint> any;
};

namespace {

// Finds the route of `remaining` (the path after a "/") below `node`, trying at each segment the literal child,
// then the parameter child, then the rest child, and backtracking when a child cannot finish the path.
template <typename Node>
bool match_node(const Node& node, std::string_view remaining, std::vector<std::string_view>& captures,
                std::size_t& found)
{
    auto slash = remaining.find('/');
    std::string_view segment = remaining.substr(0, slash);
    bool last = slash == std::string_view::npos;
    std::string_view tail = last ? std::string_view() : remaining.substr(slash + 1);
    auto descend = [&](const Node& child) {
        // A path that ends here needs a child where a pattern ends. A longer one goes on with the
        // tail, which is empty for "/a/" and then fits only an empty literal.
        if (!last)
            return match_node(child, tail, captures, found);
        if (!child.path_index)
            return false;
        found = *child.path_index;
        return true;
    };
    if (auto it = node.literals.find(segment); it != node.literals.end() && descend(*it->second))
        return true;
    // A failed descent must take its capture back, or values would pair with the wrong names. With
    // "/files/{id}/edit" and "/files/{*rest}", the path "/files/7/view" first captures "7", fails
    // at "view", drops "7", and then captures "7/view" as the rest.
    if (node.param && !segment.empty()) {
        captures.push_back(segment);
        if (descend(*node.param))
            return true;
        captures.pop_back();
    }
    if (node.rest && node.rest->path_index && !remaining.empty()) {
        captures.push_back(remaining);
        found = *node.rest->path_index;
        return true;
    }
    return false;
}

} // namespace

web::Router::Router(RouteSet routes) : root_(std::make_unique<Node>())
{
    for (auto& entry : routes.entries_) {
        auto segments = parse_pattern(entry.pattern);
        Node* node = root_.get();
        // Names belong to the endpoint, not the node: GET "/a/{id}" and POST "/a/{name}" share
        // their nodes but hand over different names.
        std::vector<std::string> names;
        for (const auto& segment : segments) {
            std::unique_ptr<Node>* child = nullptr;
            switch (segment.kind) {
            case SegmentKind::Literal:
                child = &node->literals[segment.text];
                break;
            case SegmentKind::Param:
                child = &node->param;
                names.push_back(segment.text);
                break;
            case SegmentKind::Rest:
                child = &node->rest;
                names.push_back(segment.text);
                break;
            }
            if (!*child)
                *child = std::make_unique<Node>();
            node = child->get();
        }
        if (!node->path_index) {
            // The index is the size before the entry is added, so the first path gets 0. It stays
            // right when paths_ grows, where a pointer to the entry would not.
            node->path_index = paths_.size();
            paths_.emplace_back();
        }
        Endpoint endpoint{std::move(entry.chain), entry.options.body_limit, entry.time_limit, std::move(names),
                          std::move(entry.on_expiry), entry.options.runs};
        PathEntry& path = paths_[*node->path_index];
        if (entry.method)
            path.methods.emplace(*entry.method, std::move(endpoint));
        else
            path.any = std::move(endpoint);
        ++route_count_;
    }
    if (routes.fallback_)
        fallback_ = Endpoint{std::move(routes.fallback_->chain), std::nullopt, routes.fallback_->time_limit, {},
                             std::move(routes.fallback_->on_expiry)};
}

// These are defaulted here, where Node and PathEntry are complete types, because destroying the
// members needs that.
web::Router::~Router() = default;
web::Router::Router(Router&&) noexcept = default;
web::Router& web::Router::operator=(Router&&) noexcept = default;

web::Match web::Router::match(Method method, std::string_view path) const
{
    Match result;
    std::vector<std::string_view> captures;
    std::size_t found = 0;
    if (path.empty() || path.front() != '/' || !match_node(*root_, path.substr(1), captures, found)) {
        result.kind = Match::Kind::NotFound;
        result.endpoint = fallback_ ? &*fallback_ : nullptr;
        return result;
    }
    const PathEntry& entry = paths_[found];
    const Endpoint* endpoint = nullptr;
    if (auto it = entry.methods.find(method); it != entry.methods.end())
        endpoint = &it->second;
    else if (method == Method::Head && entry.methods.contains(Method::Get))
        endpoint = &entry.methods.at(Method::Get);
    else if (entry.any)
        endpoint = &*entry.any;
    if (!endpoint) {
        result.kind = Match::Kind::MethodNotAllowed;
        // The map runs in the order of the Method values, so routes for GET and POST give
        // "GET,HEAD,POST". HEAD is added after GET only when it has no entry that lists it anyway.
        for (const auto& [m, _] : entry.methods) {
            if (!result.allow.empty())
                result.allow += ',';
            result.allow += method_name(m);
            if (m == Method::Get && !entry.methods.contains(Method::Head))
                result.allow += ",HEAD";
        }
        return result;
    }
    result.kind = Match::Kind::Route;
    result.endpoint = endpoint;
    // Captures and names both run from left to right, one per parameter, so index i pairs them.
    // The text is copied because the captures are views into `path`.
    for (std::size_t i = 0; i < captures.size() && i < endpoint->param_names.size(); ++i)
        result.params.push_back({endpoint->param_names[i], std::string(captures[i])});
    return result;
}

web::Response web::Router::run(const Match& match, Request& request)
{
    switch (match.kind) {
    case Match::Kind::Route:
        request.set_params(match.params);
        return match.endpoint->chain(request);
    case Match::Kind::MethodNotAllowed: {
        Response response = Response::empty(405);
        response.headers.set("allow", match.allow);
        return response;
    }
    case Match::Kind::NotFound:
        if (match.endpoint)
            return match.endpoint->chain(request);
        return Response::empty(404);
    }
    return Response::empty(404);
}
