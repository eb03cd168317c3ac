/*
 * Turns either error variant into the text of its held alternative.
 */
#include "net/transport_error.h"

std::string net::to_string(const TransportError& error)
{
    // An alternative without to_string() would not compile here.
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

std::string net::to_string(const ClientSetupError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}
