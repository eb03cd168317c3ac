#pragma once
// The host part of a URL: domain names and IPv4 addresses for the web schemes, bracketed IPv6 addresses, and the
// opaque hosts of other schemes, parsed and serialised as the WHATWG URL Standard does.
#include "base/result.h"
#include "base/url_error.h"

#include <string>
#include <string_view>

namespace base {

enum class HostKind {
    domain, // a lower-cased ASCII domain name ("example.com", "localhost")
    ipv4,   // written as four decimal numbers ("127.0.0.1")
    ipv6,   // written compressed and in brackets ("[::1]")
    opaque, // the host of a non-special scheme, kept as written apart from escaping ("Auth", "connect")
    empty,  // "file:///x", "sc:///x"
};

struct UrlHost {
    HostKind kind = HostKind::empty;
    std::string text; // the serialised host

    friend bool operator==(const UrlHost&, const UrlHost&) = default;
};

// Parses `input` (the host exactly as written in a URL, without port) as the host of a special scheme when
// `special` is true (percent escapes decoded, lower-cased, numbers read as IPv4 addresses) or as an opaque host
// otherwise. Fails with invalid_ipv6, invalid_ipv4, invalid_domain_character, empty_host or unsupported_idn: domain
// names that are not ASCII, or that hold a punycode label, are refused rather than converted.
Result<UrlHost, UrlError> parse_url_host(std::string_view input, bool special);

} // namespace base
