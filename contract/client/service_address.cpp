/*
 * Decides whether an address may be used: https with a host passes, http passes just between
 * loopback hosts, and the rest is refused with its text.
 */
#include "contract/client/service_address.h"

#include "contract/client/client_state.h"

namespace {

bool is_loopback(const base::Url& url)
{
    auto kind = url.host_kind();
    if (!kind)
        return false;
    std::string_view host = url.host();
    // The host's kind is settled first, so a domain such as "127.example.com" is compared with
    // "localhost" and not matched by its prefix.
    switch (*kind) {
    case base::HostKind::ipv4:
        return host.starts_with("127.");
    case base::HostKind::ipv6:
        return host == "[::1]";
    case base::HostKind::domain:
        return host == "localhost";
    case base::HostKind::opaque:
    case base::HostKind::empty:
        return false;
    }
    return false;
}

} // namespace

base::Result<base::Url, contract::ApiError> contract::client::service_address(const ApiClient& client,
                                                                            std::string_view text)
{
    auto refused = [&] { return base::unexpected(ApiError::InvalidBaseUrl{std::string(text)}); };
    auto url = base::Url::parse(text);
    if (!url || url->host().empty())
        return refused();
    if (url->scheme() == "https")
        return std::move(url).value();
    const base::Url& own = client.state()->base_url;
    // Both ends must be local: a client on https, or on a remote host, refuses plain http to
    // localhost as well.
    bool development = own.scheme() == "http" && is_loopback(own);
    if (url->scheme() == "http" && development && is_loopback(*url))
        return std::move(url).value();
    return refused();
}
