#include "desktop/server_autostart.h"

#include "core/ports/server.h"
#include "core/ports/setup.h"

#include "arena-format/json/siphash.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>

std::uint64_t desktop::token_fingerprint(std::string_view token)
{
    // SipHash-1-3 with both keys zero over the token's bytes and a closing 0xff, as a text's hash is fed.
    std::string bytes(token);
    bytes.push_back('\xff');
    return arena::json::siphash(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                arena::json::SipKey{}, 1, 3);
}

bool desktop::server::autostart_after_sign_in(const state::AppState& state, std::uint64_t fingerprint,
                                              std::optional<std::uint64_t> last_acted_on)
{
    if (last_acted_on == fingerprint)
        return false;
    ports::ServerSetup setup = state.setup->current();
    if (!setup.server || !std::holds_alternative<ports::LocalServer>(*setup.server) || !setup.autostart)
        return false;
    // While the set-up is unfinished its own preparation installs the add-ons and starts the server; a start asked
    // for meanwhile would only fail for want of them.
    if (!setup.done)
        return false;
    state.server->start_server();
    return true;
}
