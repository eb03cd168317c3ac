/*
 * Accepts an address by its parsed parts, so one that does not parse is refused.
 */
#include "core/http/own_page.h"

#include "base/url.h"

bool web::is_own_page(std::string_view address, std::string_view base)
{
    auto url = base::Url::parse(address);
    auto own = base::Url::parse(base);
    if (!url || !own)
        return false;
    // The base supplies only its port; its scheme and host are not compared.
    return url->scheme() == "http" && url->host() == "127.0.0.1" && url->port() == own->port() &&
           url->username().empty() && url->password().empty();
}
