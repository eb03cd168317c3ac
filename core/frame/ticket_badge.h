#pragma once
// The unread-ticket badge of the page frame: how many of the player's support tickets have answers not yet read.
// Pages only read it; it is filled from the web service's ticket list and emptied when the session changes.
#include "core/state/app_state.h"

#include "contract/api_error.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <cstdint>
#include <variant>

namespace support::badge {

// The answer was applied, or was a refusal that is only logged.
struct Done {};
// No token, or the session or the badge's generation changed while the request ran: nothing was applied.
struct Skipped {};
// The service could not be reached or failed (5xx): nothing was applied.
struct Failed {
    contract::ApiError error;
};
using RefreshOutcome = std::variant<Done, Skipped, Failed>;

struct UnreadCount {
    std::uint32_t count = 0;
    bool known = false; // false until the tickets were read once
};

// The badge as the page frame shows it. Throws base::PoisonedLock ("ticket badge lock poisoned") on a poisoned cell.
UnreadCount unread_count(const state::AppState& state);

// Forgets the count (0, unknown) and raises the generation, so that an answer fetched before is dropped.
void clear(const state::AppState& state);

// Empties the badge (0, unknown) without raising the generation: the service said tickets are switched off.
void switch_off(const state::AppState& state);

// Stores a count fetched with `token` while the session still holds that token; otherwise nothing changes.
void set_count(const state::AppState& state, const std::optional<std::string>& token, std::uint32_t count);

// One ticket's answers were read: the count goes down by one (not below zero) and is known, while the session still
// holds `token`; otherwise nothing changes.
void mark_one_seen(const state::AppState& state, const std::optional<std::string>& token);

// Asks the web service for the player's tickets and stores their unread count when the session and the badge are
// still those the request was sent for. 401, 403, 404 and a 503 "support.disabled" empty the badge; another
// refusal is logged ("the unread tickets were refused") and changes nothing. Blocks on the web call.
RefreshOutcome refresh(const state::AppState& state);

// Runs one refresh on the state's blocking pool without waiting for it.
void start_refresh(const state::AppState& state);

// How long the badge task waits before counting again. A count that ended (Done) waits the normal interval; a
// skipped one (nobody signed in) and failures come back sooner, so that the badge catches up soon after a sign-in
// or an outage: 30 s after the first failure, doubling with each further failure in a row (at most 30 s x 2^16),
// never longer than the normal interval.
// The badge task: refreshes the count at once and then every `interval`, sooner after failures and while nobody is
// signed in (next_delay). The desktop starts it once the first page has loaded; it runs for the life of the
// runtime.
boost::asio::awaitable<void> run(state::AppState state, std::chrono::nanoseconds interval);

std::chrono::nanoseconds next_delay(const RefreshOutcome& last, std::uint32_t failures_in_a_row,
                                    std::chrono::nanoseconds interval);

} // namespace support::badge
