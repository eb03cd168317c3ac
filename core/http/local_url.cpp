/*
 * Compares the parsed parts of an address, not its leading text, with the local server's.
 */
#include "core/http/local_url.h"

#include "base/url.h"

bool web::is_local_url(std::string_view address, std::string_view base_url)
{
    auto url = base::Url::parse(address);
    auto base = base::Url::parse(base_url);
    if (!url || !base)
        return false;
    // The host must match literally, so "localhost" is refused.
    return url->scheme() == "http" && url->host() == "127.0.0.1" && url->port() == base->port() &&
           url->username().empty() && url->password().empty();
}
