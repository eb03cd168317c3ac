#pragma once
// Why a text is not a URL, or why a URL cannot take a change.
#include <string>

namespace base {

struct UrlError {
    enum class Kind {
        relative_without_base,     // no scheme and no base URL to resolve against
        relative_with_opaque_base, // a relative reference against a base such as "mailto:x" that has no hierarchy
        empty_host,                // a special scheme, credentials or a port without a host
        invalid_port,              // not decimal digits, or above 65535
        invalid_ipv4,              // a host that ends in a number but is no IPv4 address
        invalid_ipv6,              // a bracketed host that is no IPv6 address
        invalid_domain_character,  // a host holding a character that no host may hold
        unsupported_idn,           // a non-ASCII or punycode ("xn--") domain name
        opaque_path,               // a path change asked of a URL whose path has no hierarchy
    };

    Kind kind;

    // A short reason, for example "invalid port number".
    std::string to_string() const;

    friend bool operator==(const UrlError&, const UrlError&) = default;
};

} // namespace base
