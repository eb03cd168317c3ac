#include "desktop/server_autostart.h"

#include "core/ports/server.h"
#include "core/ports/setup.h"

#include "base/run_digest.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>

std::uint64_t desktop::token_fingerprint(std::string_view token)
{
    // Keyed by the run's secret: the token is the service's text, and with a hash anyone can compute a new sign-in's
    // token could be made to meet the last one's fingerprint and be taken for it (the server would not start).
    return base::run_digest(base::ByteView(token)).low;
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
