/*
 * Turns the text of a launcher link into one of three typed values, or nothing. parse() checks the
 * scheme and picks a helper by host; the helper checks the path and takes its values through
 * query_value().
 */
#include "core/deeplink/deep_link.h"

#include "contract/client/paths.h"

#include "base/percent_encoding.h"

namespace {

std::optional<deeplink::DeepLink> sign_in(const base::Url& url, const std::vector<std::string>& segments)
{
    // Accepts a path without segments and one with a single empty segment, so a trailing slash
    // after the host does no harm.
    bool bare_path = segments.empty() || (segments.size() == 1 && segments[0].empty());
    if (!bare_path)
        return std::nullopt;
    auto code = deeplink::query_value(url, "code");
    if (!code)
        return std::nullopt;
    return deeplink::SteamSignIn{std::move(*code)};
}

std::optional<deeplink::DeepLink> team(const std::vector<std::string>& segments)
{
    // The count is tested first, which keeps both index accesses in range.
    if (segments.size() != 2 || segments[0] != "join" || !contract::client::is_invite_code(segments[1]))
        return std::nullopt;
    return deeplink::TeamJoin{segments[1]};
}

std::optional<deeplink::DeepLink> creator(const base::Url& url, const std::vector<std::string>& segments)
{
    if (segments.size() != 2 || segments[1] != "callback")
        return std::nullopt;
    auto platform = contract::parse_creator_platform(segments[0]);
    if (!platform)
        return std::nullopt;
    // No query value is required: a callback with neither code nor error still parses, and the
    // caller must handle that.
    return deeplink::CreatorCallback{deeplink::query_value(url, "code"), deeplink::query_value(url, "state"),
                                     deeplink::query_value(url, "error"), *platform};
}

} // namespace

std::optional<deeplink::DeepLink> deeplink::parse(std::string_view text)
{
    auto url = base::Url::parse(text);
    if (!url || (url->scheme() != "tolvo" && url->scheme() != "quarro") || !url->has_host())
        return std::nullopt;
    const auto& segments = url->path_segments();
    std::string_view host = url->host();
    if (host == "auth")
        return sign_in(*url, segments);
    if (host == "team")
        return team(segments);
    if (host == "creator")
        return creator(*url, segments);
    return std::nullopt;
}

std::optional<std::string> deeplink::query_value(const base::Url& url, std::string_view name)
{
    if (!url.query())
        return std::nullopt;
    for (auto& [member, value] : base::form_urldecode(*url.query())) {
        if (member != name)
            continue;
        // The first match decides, even when empty: "code=&code=x" gives nothing, not "x".
        if (value.empty())
            return std::nullopt;
        // The decoded list is a temporary that lives until the loop ends, so its string can be
        // moved out.
        return std::move(value);
    }
    return std::nullopt;
}
