#pragma once
// Paths with named segments, "v1/sets/{set}/vote", matched against a request path by the web layer's router; a named
// segment takes any one non-empty segment and hands it on percent-decoded. Each pattern is matched on its own, so
// the manifest's order decides between routes.
#include "base/result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {
class Router;
}

namespace devapi {

using PathParams = std::vector<std::pair<std::string, std::string>>;

// The value of a named segment; empty when the pattern has no segment of that name.
std::string_view param(const PathParams& params, std::string_view name);

class PathPattern {
public:
    // Fails with a sentence when a segment opens a brace it does not close, names nothing, or a name repeats.
    // A leading "/" is ignored, so "/v1/me" and "v1/me" are the same pattern.
    static base::Result<PathPattern, std::string> parse(std::string_view text);

    // The named segments of a path that matches, or none. The path is split at "/" before decoding, so an encoded
    // "%2F" stays inside its segment.
    std::optional<PathParams> match(std::string_view path) const;

    const std::string& text() const { return text_; }
    // The names of the named segments, in order.
    const std::vector<std::string>& names() const { return names_; }

private:
    std::string text_;
    std::vector<std::string> names_;
    std::shared_ptr<const web::Router> router_; // one route: this pattern
};

} // namespace devapi
