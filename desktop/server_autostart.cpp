#include "desktop/server_autostart.h"

#include "core/ports/server.h"
#include "core/ports/setup.h"

#include <array>
#include <bit>
#include <variant>

namespace {

struct SipState {
    std::uint64_t v0 = 0x736f6d6570736575ULL;
    std::uint64_t v1 = 0x646f72616e646f6dULL;
    std::uint64_t v2 = 0x6c7967656e657261ULL;
    std::uint64_t v3 = 0x7465646279746573ULL;

    void round()
    {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    // One compression round per 8-byte word.
    void absorb(std::uint64_t word)
    {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

} // namespace

std::uint64_t desktop::token_fingerprint(std::string_view token)
{
    // The keys are zero, so the initial state is the bare constants.
    SipState state;
    const std::uint64_t length = token.size() + 1; // the closing 0xff counts
    std::uint64_t word = 0;
    unsigned filled = 0;
    auto take = [&](unsigned char byte) {
        word |= std::uint64_t{byte} << (8 * filled);
        if (++filled == 8) {
            state.absorb(word);
            word = 0;
            filled = 0;
        }
    };
    for (char c : token)
        take(static_cast<unsigned char>(c));
    take(0xff);
    state.absorb(word | (length << 56));
    state.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i)
        state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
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
