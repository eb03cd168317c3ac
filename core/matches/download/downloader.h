#pragma once
// The demo download service: what every download of a Valve match demo is built on. Its own HTTP client (no
// redirects, no proxy, a bounded connection set-up, the launcher's user agent), the name resolver that finds the
// replay host's public address, and the folder where finished and partial downloads are kept.
#include "net/http_client.h"
#include "contract/api_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace matches::download {

// One address to connect to: an IPv4 or IPv6 address in its usual text form, and a port.
struct SocketAddress {
    std::string ip;
    std::uint16_t port = 0;
    bool operator==(const SocketAddress&) const = default;
};

// Nothing looks host names up in this launcher.
struct NoHostLookup {
    std::string to_string() const { return "no replay host can be looked up here"; }
};

using ResolveError = std::variant<NoHostLookup>;

// The failure's sentence, as the logs carry it.
inline std::string to_string(const ResolveError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

// Finds the address of a host. Blocks; runs on the blocking pool.
class Resolver {
public:
    virtual ~Resolver() = default;
    // One address of the host, or why there is none.
    virtual base::Result<SocketAddress, ResolveError> resolve(std::string_view host) = 0;
};

// Without a desktop no host is looked up, so no demo is fetched.
class NoResolver : public Resolver {
public:
    base::Result<SocketAddress, ResolveError> resolve(std::string_view) override
    {
        return base::unexpected(NoHostLookup{});
    }
};

class Downloader {
public:
    Downloader(std::optional<std::filesystem::path> folder, net::HttpClient client,
               std::shared_ptr<Resolver> resolver);

    // Where downloads are kept; without one no leftovers are looked for.
    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    const net::HttpClient& client() const { return client_; }
    Resolver& resolver() const { return *resolver_; }

private:
    std::optional<std::filesystem::path> folder_;
    net::HttpClient client_;
    std::shared_ptr<Resolver> resolver_;
};

std::shared_ptr<Downloader> new_downloader(std::optional<std::filesystem::path> folder, net::HttpClient client,
                                           std::shared_ptr<Resolver> resolver);

// "tolvo-launcher/<version> (windows)".
std::string user_agent(std::string_view version);

// The downloads' client: the given user agent, no redirects followed, no proxy (neither a configured one nor the
// system's), and 10 seconds to establish a connection; a transfer itself may last as long as its own limits allow.
// Fails when the user agent cannot be a header value or the HTTP library cannot be set up.
base::Result<net::HttpClient, contract::ApiError> http_client(std::string user_agent);

} // namespace matches::download
