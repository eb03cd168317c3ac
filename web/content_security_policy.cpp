/*
 * Reduces the API and site addresses to their origins and splices those into an otherwise fixed
 * policy text.
 */
#include "web/content_security_policy.h"

#include "base/url.h"

#include <algorithm>

#include <vector>

std::optional<std::string> web::url_origin(std::string_view text)
{
    auto url = base::Url::parse(text);
    if (!url || (url->scheme() != "http" && url->scheme() != "https") || url->host().empty())
        return std::nullopt;
    return url->origin();
}

std::string web::content_security_policy(std::string_view api_url, std::string_view site_url)
{
    std::string media = "'self'";
    std::string images;
    std::vector<std::string> seen;
    for (std::string_view url : {api_url, site_url}) {
        auto origin = url_origin(url);
        // An address without a usable origin is skipped and adds no source; two addresses that
        // differ only in path share one origin, which is added once.
        if (!origin || std::find(seen.begin(), seen.end(), *origin) != seen.end())
            continue;
        media += " " + *origin;
        // Each origin brings its own leading space, so an empty list still joins cleanly onto the
        // fixed hosts.
        images += " " + *origin;
        seen.push_back(*origin);
    }
    return "default-src 'self'; script-src 'self'; style-src 'self'; "
           "img-src 'self' data: https://avatars.steamstatic.com https://*.steamstatic.com" +
           images + "; media-src " + media + "; connect-src 'self'; frame-ancestors 'none'; form-action 'self'";
}
