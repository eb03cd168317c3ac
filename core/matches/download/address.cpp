/*
 * Decides which demo addresses may be downloaded from and which socket address to connect to. A
 * URL passes check_demo_url only if its host and path fit the narrow replay patterns and its text
 * matches what the parser writes back. The host taken from it can then go to the resolver, which
 * looks it up and answers with the first address that is_public accepts, on port 80. The IPv4
 * rules live in one table of refused ranges, which IPv4-mapped IPv6 addresses are held to as well.
 * Apart from all this, socket addresses are written to text and read back from it.
 */
#include "core/matches/download/address.h"

#include "base/ascii.h"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

namespace ip = boost::asio::ip;

namespace {

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool in_v4(std::uint32_t value, std::uint32_t network, int prefix)
{
    // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined.
    std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
    return (value & mask) == network;
}

constexpr std::uint32_t v4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return a << 24 | b << 16 | c << 8 | d;
}

struct V4Range {
    std::uint32_t network;
    int prefix;
};

constexpr std::array<V4Range, 13> refused_v4 = {{
    {v4(0, 0, 0, 0), 8},
    {v4(10, 0, 0, 0), 8},
    {v4(100, 64, 0, 0), 10},
    {v4(127, 0, 0, 0), 8},
    {v4(169, 254, 0, 0), 16},
    {v4(172, 16, 0, 0), 12},
    {v4(192, 0, 2, 0), 24},
    {v4(192, 168, 0, 0), 16},
    {v4(198, 18, 0, 0), 15},
    {v4(198, 51, 100, 0), 24},
    {v4(203, 0, 113, 0), 24},
    {v4(224, 0, 0, 0), 4},
    {v4(240, 0, 0, 0), 4},
}};

} // namespace

std::string matches::download::SocketAddress::to_string() const
{
    if (ip.is_v6())
        return fmt::format("[{}]:{}", ip.to_string(), port);
    return fmt::format("{}:{}", ip.to_string(), port);
}

bool matches::download::address::is_replay_host(std::string_view host)
{
    if (!host.starts_with(replay_host_prefix) || !host.ends_with(replay_host_domain))
        return false;
    // The prefix and the domain could overlap in a short host that passes both tests above;
    // without this check the length below would wrap around.
    if (host.size() < replay_host_prefix.size() + replay_host_domain.size())
        return false;
    std::string_view digits = host.substr(replay_host_prefix.size(),
                                          host.size() - replay_host_prefix.size() - replay_host_domain.size());
    return !digits.empty() && digits.size() <= 4 && std::all_of(digits.begin(), digits.end(), is_ascii_digit);
}

bool matches::download::address::is_replay_path(std::string_view path)
{
    constexpr std::string_view head = "/730/";
    constexpr std::string_view tail = ".dem.bz2";
    // The head takes 5 characters and the tail 8, so 14 to 93 leaves a stem of 1 to 80 characters.
    if (path.size() < 14 || path.size() > 93 || !path.starts_with(head) || !path.ends_with(tail))
        return false;
    std::string_view stem = path.substr(head.size(), path.size() - head.size() - tail.size());
    return std::all_of(stem.begin(), stem.end(), [](char c) {
        return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
}

std::optional<matches::download::address::ReplayUrl> matches::download::address::check_demo_url(std::string_view text)
{
    if (text.size() > 200)
        return std::nullopt;
    auto parsed = base::Url::parse(text);
    if (!parsed)
        return std::nullopt;
    const base::Url& url = *parsed;
    if (url.scheme() != "http")
        return std::nullopt;
    // A written ":80" does not show up as a port here, since it is the default for http; it is
    // dealt with further down.
    if (!url.username().empty() || !url.password().empty() || url.query() || url.fragment() || url.port())
        return std::nullopt;
    if (url.host_kind() != base::HostKind::domain || !is_replay_host(url.host()))
        return std::nullopt;
    std::string path = url.path();
    if (!is_replay_path(path))
        return std::nullopt;
    // The parser normalises what it reads, so text that differs from its serialized form in more
    // than letter case is refused. The one other difference let through is an explicit default
    // port: "host:80/730/x.dem.bz2" is compared again as "host/730/x.dem.bz2".
    std::string serialized = url.serialize();
    if (!base::ascii_iequals(text, serialized)) {
        std::string rewritten(text);
        auto port = rewritten.find(":80/");
        if (port == std::string::npos)
            return std::nullopt;
        rewritten.replace(port, 4, "/");
        if (!base::ascii_iequals(rewritten, serialized))
            return std::nullopt;
    }
    // Cuts off the head (5) and the tail (8), whose presence is_replay_path has already proved:
    // "/730/abc.dem.bz2" has 16 characters and leaves the 3 of "abc".
    std::string stem = path.substr(5, path.size() - 5 - 8);
    return ReplayUrl{url, std::string(url.host()), std::move(stem)};
}

bool matches::download::address::is_public_v4(const ip::address_v4& address)
{
    std::uint32_t value = address.to_uint();
    return std::none_of(refused_v4.begin(), refused_v4.end(),
                        [&](const V4Range& range) { return in_v4(value, range.network, range.prefix); });
}

bool matches::download::address::is_public(const ip::address& address)
{
    if (address.is_v4())
        return is_public_v4(address.to_v4());
    ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped())
        return is_public_v4(ip::make_address_v4(ip::v4_mapped, v6));
    auto bytes = v6.to_bytes();
    if (v6.is_unspecified() || v6.is_loopback())
        return false;
    // The mask keeps the top two bits of the second byte, so fe80 to febf match.
    if (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) // fe80::/10
        return false;
    if (bytes[0] == 0xff) // ff00::/8
        return false;
    // Dropping the lowest bit makes both fc and fd match.
    if ((bytes[0] & 0xfe) == 0xfc) // fc00::/7
        return false;
    if (bytes[0] == 0x20 && bytes[1] == 0x01 && bytes[2] == 0x0d && bytes[3] == 0xb8) // 2001:db8::/32
        return false;
    return true;
}

std::string matches::download::address::to_string(const ResolveError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

base::Result<matches::download::SocketAddress, matches::download::address::ResolveError>
matches::download::address::resolve_replay_host(std::string_view host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // getaddrinfo needs a terminated string, which a string_view does not promise.
    std::string name(host);
    int status = ::getaddrinfo(name.c_str(), "80", &hints, &found);
    if (status != 0)
        return base::unexpected(LookupFailed{::gai_strerror(status)});
    // Frees the whole list on each way out, so an address must be copied out of it before
    // returning.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> answers(found, &::freeaddrinfo);
    for (const addrinfo* answer = answers.get(); answer; answer = answer->ai_next) {
        ip::address address;
        if (answer->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(answer->ai_addr);
            // The socket structure holds the address in network byte order, while address_v4 takes
            // a number in host order.
            address = ip::address_v4(ntohl(in->sin_addr.s_addr));
        } else if (answer->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(answer->ai_addr);
            ip::address_v6::bytes_type bytes;
            std::copy(std::begin(in6->sin6_addr.s6_addr), std::end(in6->sin6_addr.s6_addr), bytes.begin());
            address = ip::address_v6(bytes);
        } else {
            continue;
        }
        // Answers that are not public are passed over rather than ending the search; the lookup
        // fails only when no answer is left.
        if (is_public(address))
            return SocketAddress{address, 80};
    }
    return base::unexpected(NoPublicAddress{});
}

base::Result<matches::download::SocketAddress, matches::download::address::ResolveError>
matches::download::SystemResolver::resolve(std::string_view host)
{
    if (stand_in_)
        return *stand_in_;
    return address::resolve_replay_host(host);
}

std::optional<matches::download::SocketAddress> matches::download::read_socket_address(std::string_view text)
{
    std::string_view host;
    std::string_view port;
    if (text.starts_with('[')) {
        auto close = text.find("]:");
        if (close == std::string_view::npos)
            return std::nullopt;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        // Splits at the last colon, so the port is whatever follows it.
        auto colon = text.rfind(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    boost::system::error_code error;
    auto address = ip::make_address(std::string(host), error);
    if (error)
        return std::nullopt;
    std::uint16_t number = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The whole port text must be a number from 1 to 65535: "80x" stops before the end, "65536"
    // overflows the 16 bits, and an empty port gives an error.
    if (ec != std::errc() || end != port.data() + port.size() || number == 0)
        return std::nullopt;
    return SocketAddress{address, number};
}
