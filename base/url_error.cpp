/*
 * Turns the reason a URL was refused into a fixed English phrase, one per kind, which carries
 * neither the offending text nor its position.
 */
#include "base/url_error.h"

namespace base {

std::string UrlError::to_string() const
{
    switch (kind) {
    case Kind::relative_without_base:
        return "relative URL without a base";
    case Kind::relative_with_opaque_base:
        return "relative URL with a cannot-be-a-base base";
    case Kind::empty_host:
        return "empty host";
    case Kind::invalid_port:
        return "invalid port number";
    case Kind::invalid_ipv4:
        return "invalid IPv4 address";
    case Kind::invalid_ipv6:
        return "invalid IPv6 address";
    case Kind::invalid_domain_character:
        return "invalid domain character";
    case Kind::unsupported_idn:
        return "internationalised domain names are not supported";
    case Kind::opaque_path:
        return "the URL has an opaque path";
    }
    // Every enumerator returns above, so this is reached only when `kind` holds a value outside
    // the enumeration.
    return "invalid URL";
}

} // namespace base
