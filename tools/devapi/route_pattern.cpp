/*
 * Matches request paths against patterns such as "v1/sets/{id}", segment by segment. parse cuts
 * the text with split_path into literal and named segments, and match cuts the path with the same
 * function, so both sides treat slashes alike; param then looks a captured value up by name. A
 * named segment takes exactly one non-empty path segment.
 */
#include "tools/devapi/route_pattern.h"

#include "base/percent_encoding.h"

#include <algorithm>

namespace {

// One leading slash is dropped and empty segments are kept: "/a/b" gives a and b, "a/" gives a and
// an empty one, and an empty path gives one empty segment. The parts are views into `path` and
// last no longer than its text.
std::vector<std::string_view> split_path(std::string_view path)
{
    if (path.starts_with('/'))
        path.remove_prefix(1);
    std::vector<std::string_view> parts;
    for (;;) {
        auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos)
            return parts;
        path.remove_prefix(slash + 1);
    }
}

} // namespace

std::string_view devapi::param(const PathParams& params, std::string_view name)
{
    for (const auto& [key, value] : params) {
        if (key == name)
            return value;
    }
    return {};
}

base::Result<devapi::RoutePattern, std::string> devapi::RoutePattern::parse(std::string_view text)
{
    RoutePattern pattern;
    pattern.text_ = std::string(text.starts_with('/') ? text.substr(1) : text);
    for (auto part : split_path(text)) {
        bool opens = part.starts_with('{');
        bool closes = part.ends_with('}');
        if (opens != closes || (!opens && (part.find('{') != part.npos || part.find('}') != part.npos)))
            return base::unexpected("the path `" + std::string(text) + "` has a brace that is not a whole segment");
        if (!opens) {
            pattern.segments_.push_back({ std::string(part), false });
            continue;
        }
        // Both braces are present here, so the part has at least two characters and the
        // subtraction cannot wrap; "{}" leaves an empty name.
        std::string name(part.substr(1, part.size() - 2));
        if (name.empty())
            return base::unexpected("the path `" + std::string(text) + "` has a segment without a name");
        auto same = [&](const Segment& s) { return s.named && s.text == name; };
        if (std::any_of(pattern.segments_.begin(), pattern.segments_.end(), same))
            return base::unexpected("the path `" + std::string(text) + "` names `" + name + "` twice");
        pattern.segments_.push_back({ std::move(name), true });
    }
    return pattern;
}

std::optional<devapi::PathParams> devapi::RoutePattern::match(std::string_view path) const
{
    auto parts = split_path(path);
    if (parts.size() != segments_.size())
        return std::nullopt;
    PathParams params;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& segment = segments_[i];
        if (!segment.named) {
            // Literals are compared with the path as sent; only captured values are
            // percent-decoded.
            if (parts[i] != segment.text)
                return std::nullopt;
            continue;
        }
        if (parts[i].empty())
            return std::nullopt;
        // Decoded after the split, so an encoded slash inside a value does not count as a
        // separator.
        params.emplace_back(segment.text, base::percent_decode(parts[i]));
    }
    return params;
}

std::vector<std::string> devapi::RoutePattern::names() const
{
    std::vector<std::string> names;
    for (const auto& segment : segments_) {
        if (segment.named)
            names.push_back(segment.text);
    }
    return names;
}
