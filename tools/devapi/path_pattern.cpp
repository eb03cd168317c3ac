/*
 * Compiles a path pattern into a router holding a single route, and asks that router about each
 * request path. parse() lets the router judge the syntax first and only then collects the names,
 * so a pattern that exists has passed both. match() passes on the captured segments, which param()
 * then finds by name.
 */
#include "tools/devapi/path_pattern.h"

#include "web/router.h"

#include "base/percent_encoding.h"

#include <algorithm>

// The view points into `params`, so the list must outlive it.
std::string_view devapi::param(const PathParams& params, std::string_view name)
{
    for (const auto& [key, value] : params) {
        if (key == name)
            return value;
    }
    return {};
}

base::Result<devapi::PathPattern, std::string> devapi::PathPattern::parse(std::string_view text)
{
    PathPattern pattern;
    pattern.text_ = std::string(text.starts_with('/') ? text.substr(1) : text);
    web::RouteSet routes;
    try {
        // The handler only fills the route's slot: match() reads the match's kind and captures and
        // does not call it.
        routes.any("/" + pattern.text_, [](web::Request&) { return web::Response::empty(204); });
    } catch (const web::RouteError& error) {
        return base::unexpected("the path `" + std::string(text) + "` is not a pattern: " + error.what());
    }
    // The router took the pattern, so every named segment is a whole "{name}" segment.
    std::string_view rest = pattern.text_;
    for (bool more = true; more;) {
        auto slash = rest.find('/');
        more = slash != std::string_view::npos;
        std::string_view part = rest.substr(0, slash);
        rest = more ? rest.substr(slash + 1) : std::string_view();
        if (!part.starts_with('{'))
            continue;
        // Cutting one character from each end is sound only because the router accepted the
        // pattern above: "{set}" gives "set".
        std::string name(part.substr(1, part.size() - 2));
        if (std::find(pattern.names_.begin(), pattern.names_.end(), name) != pattern.names_.end())
            return base::unexpected("the path `" + std::string(text) + "` names `" + name + "` twice");
        pattern.names_.push_back(std::move(name));
    }
    pattern.router_ = std::make_shared<const web::Router>(std::move(routes));
    return pattern;
}

std::optional<devapi::PathParams> devapi::PathPattern::match(std::string_view path) const
{
    // The route was registered for any method, so Get serves for every request, and the caller has
    // to compare methods itself.
    web::Match found = router_->match(web::Method::Get, "/" + std::string(path));
    if (found.kind != web::Match::Kind::Route)
        return std::nullopt;
    PathParams params;
    for (const web::PathParam& captured : found.params)
        params.emplace_back(captured.name, base::percent_decode(captured.value));
    return params;
}
