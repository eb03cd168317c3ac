#pragma once
// Checks of what a player types as the address of a self-hosted game server. Pure text checks: nothing is
// resolved or contacted.
#include "core/server/server_failure.h"

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct HostPort {
    std::string host; // trimmed, letter case kept
    std::uint16_t port;
};

// A host name or dotted-quad IPv4 address (labels of 1 to 63 letters, digits or "-", 1 to 253 bytes, no label of
// digits only nor "0x" prefix unless the whole is an IPv4 address) and a port of 1 to 65535 (optional "+",
// leading zeros allowed), both trimmed of white space. Anything else fails with ServerFailure::BadAddress.
base::Result<HostPort, ServerFailure> parse_host_port(std::string_view host, std::string_view port);

// The port alone, as parse_host_port reads it: 1 to 65535 in decimal digits after an optional "+", trimmed.
std::optional<std::uint16_t> parse_port(std::string_view port);

// True for loopback, private, shared and link-local IPv4 ranges, for names of one label, and for names ending in
// ".local", ".lan" or ".home.arpa" (after trimming, dropping trailing dots and ignoring ASCII case).
bool is_private_host(std::string_view host);

} // namespace server
