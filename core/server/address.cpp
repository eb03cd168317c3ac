/*
 * Reads typed hosts and ports, and tells private hosts from public ones. The public functions trim
 * their input first, since the helpers refuse white space. One port reader serves both parsers, so
 * they agree on what a port is, and one quad reader serves both the host check and the private
 * ranges. No state is kept between calls.
 */
#include "core/server/address.h"

#include "base/white_space.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_alpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Four decimal parts of 0 to 255 without leading zeros, or nothing.
std::optional<std::array<unsigned, 4>> parse_ipv4(std::string_view text)
{
    std::array<unsigned, 4> parts{};
    for (std::size_t i = 0; i < 4; ++i) {
        auto dot = text.find('.');
        // The first three parts need a dot after them and the fourth must have none: "1.2.3" stops
        // at i = 2, "1.2.3.4.5" at i = 3.
        if ((i < 3) == (dot == std::string_view::npos))
            return std::nullopt;
        std::string_view part = text.substr(0, dot);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), is_digit))
            return std::nullopt;
        // Some resolvers read a leading zero as octal, so "010" could mean 8 or 10.
        if (part.size() > 1 && part.front() == '0')
            return std::nullopt;
        unsigned value = 0;
        for (char c : part)
            value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255)
            return std::nullopt;
        parts[i] = value;
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    }
    return parts;
}

std::optional<std::uint16_t> port_number(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit))
        return std::nullopt;
    unsigned long value = 0;
    for (char c : text) {
        value = value * 10 + static_cast<unsigned long>(c - '0');
        // Checked after each digit, so a long run of digits is refused before the value can
        // overflow.
        if (value > 65535)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool valid_host(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    std::string_view rest = host;
    bool numeric_like = false;
    for (;;) {
        auto dot = rest.find('.');
        std::string_view label = rest.substr(0, dot);
        // An empty label comes from a leading, doubled or trailing dot, so "example.com." is
        // refused here.
        if (label.empty() || label.size() > 63)
            return false;
        if (!std::all_of(label.begin(), label.end(), [](char c) { return is_alpha(c) || is_digit(c) || c == '-'; }))
            return false;
        if (std::all_of(label.begin(), label.end(), is_digit) || label.starts_with("0x") || label.starts_with("0X"))
            numeric_like = true;
        if (dot == std::string_view::npos)
            break;
        rest = rest.substr(dot + 1);
    }
    // A label that reads as a number would make the name an IPv4 address in some other spelling (127.1, 0x7f...)
    // that resolvers accept differently; only the plain dotted quad is taken.
    return !numeric_like || parse_ipv4(host).has_value();
}

} // namespace

base::Result<server::HostPort, server::ServerFailure> server::parse_host_port(std::string_view host,
                                                                              std::string_view port)
{
    std::string_view trimmed_host = base::trim_white_space(host);
    auto number = port_number(base::trim_white_space(port));
    if (!number || !valid_host(trimmed_host))
        return base::unexpected(ServerFailure::BadAddress);
    return HostPort{std::string(trimmed_host), *number};
}

std::optional<std::uint16_t> server::parse_port(std::string_view port)
{
    return port_number(base::trim_white_space(port));
}

bool server::is_private_host(std::string_view host)
{
    std::string name(base::trim_white_space(host));
    // Dropped before the quad is read, because parse_ipv4 refuses "192.168.1.5." with its last
    // dot.
    while (!name.empty() && name.back() == '.')
        name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (auto ip = parse_ipv4(name)) {
        auto [a, b, c, d] = *ip;
        (void)c;
        (void)d;
        return a == 10 || a == 127 || (a == 100 && b >= 64 && b <= 127) || (a == 169 && b == 254) ||
               (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
    }
    if (name.find('.') == std::string::npos)
        return true;
    // The dot in each suffix makes it match a whole label: "nas.lan" matches, "nas.mylan" does
    // not.
    return name.ends_with(".local") || name.ends_with(".lan") || name.ends_with(".home.arpa");
}
