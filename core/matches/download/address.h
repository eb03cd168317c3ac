#pragma once
// The two gates before a demo is fetched: the address must be one of Valve's replay servers in the one form they
// use, and the server's name must lead to a public address on the internet. The fetch then connects to that address
// and names the host in its Host header, so a name that points into the player's own network is never reached.
#include "base/result.h"
#include "base/url.h"

#include <boost/asio/ip/address.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace matches::download {

// One address to connect to: an IPv4 or IPv6 address and a port.
struct SocketAddress {
    boost::asio::ip::address ip;
    std::uint16_t port = 0;
    bool operator==(const SocketAddress&) const = default;
    // "1.2.3.4:80", "[2001:db8::1]:80".
    std::string to_string() const;
};

namespace address {

// The naming of Valve's replay servers: the prefix, 1 to 4 digits, the domain.
inline constexpr std::string_view replay_host_prefix = "replay";
inline constexpr std::string_view replay_host_domain = ".valve.net";

struct ReplayUrl {
    base::Url url;
    std::string host;
    std::string stem; // the file name without ".dem.bz2"
};

// The address when it is plain http on the default port to a replay host, with a path "/730/<stem>.dem.bz2", no
// user, query or fragment, at most 200 bytes, and written as its parsed form is (letter case aside); else none.
std::optional<ReplayUrl> check_demo_url(std::string_view text);

// The prefix, 1 to 4 ASCII digits, the domain; byte for byte.
bool is_replay_host(std::string_view host);
// "/730/", 1 to 80 ASCII letters, digits or "_", ".dem.bz2".
bool is_replay_path(std::string_view path);

// False for addresses of this computer, of private and shared networks, link-local, multicast, documentation,
// benchmarking and reserved ranges; an IPv4-mapped IPv6 address is judged as its IPv4 address.
bool is_public(const boost::asio::ip::address& ip);
bool is_public_v4(const boost::asio::ip::address_v4& ip);

// The name was looked up and none of its addresses is public.
struct NoPublicAddress {
    std::string to_string() const { return "the replay host resolves to no public address"; }
};
// The lookup itself failed.
struct LookupFailed {
    std::string text;
    std::string to_string() const { return "the replay host could not be looked up: " + text; }
};
using ResolveError = std::variant<NoPublicAddress, LookupFailed>;
std::string to_string(const ResolveError& error);

// Looks the host up with port 80 through the system's resolver and gives the first public answer, in the
// resolver's order. Blocks: run it on the blocking pool.
base::Result<SocketAddress, ResolveError> resolve_replay_host(std::string_view host);

} // namespace address

// Finds the public address of a replay host. Blocks; the download job runs it on the blocking pool.
class Resolver {
public:
    virtual ~Resolver() = default;
    virtual base::Result<SocketAddress, address::ResolveError> resolve(std::string_view host) = 0;
};

// The system's name resolution with the public-address rule. A development build may name a stand-in replay host
// (see stand_in_address); every replay host name then leads to it, and only then may the address be local.
class SystemResolver : public Resolver {
public:
    explicit SystemResolver(std::optional<SocketAddress> stand_in = std::nullopt) : stand_in_(std::move(stand_in)) {}
    base::Result<SocketAddress, address::ResolveError> resolve(std::string_view host) override;

private:
    std::optional<SocketAddress> stand_in_;
};

// "127.0.0.1:8001" or "[::1]:8001" read as a stand-in replay host's address; none for anything else.
std::optional<SocketAddress> read_socket_address(std::string_view text);

} // namespace matches::download
