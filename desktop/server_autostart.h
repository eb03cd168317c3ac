#pragma once
// The local server's start with a sign-in: a sign-in is told apart from the one before by a fingerprint of its
// token, so that one sign-in starts the server at most once and a new one may start it again.
#include "core/state/app_state.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace desktop {

// A 64-bit fingerprint of a session token, keyed by this run's secret (base/run_digest.h). Only compared within this
// run; never stored or logged.
std::uint64_t token_fingerprint(std::string_view token);

namespace server {

// Starts the local server when the finished set-up chooses it with a start together with the launcher and
// `fingerprint` is not the sign-in last acted on; answers whether it asked for the start. Blocking: run it on the blocking pool.
bool autostart_after_sign_in(const state::AppState& state, std::uint64_t fingerprint,
                             std::optional<std::uint64_t> last_acted_on);

} // namespace server

} // namespace desktop
