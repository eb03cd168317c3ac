#pragma once
// The number of the player's support tickets with unread answers, as the account menu shows it.
#include "core/state/app_state.h"

#include <cstdint>

namespace support::badge {

struct UnreadCount {
    std::uint32_t count = 0; // capped at the largest 32-bit value
    bool known = false;      // false until the tickets were read once
};

// Throws base::PoisonedLock ("ticket badge lock poisoned") on a poisoned cell.
UnreadCount unread_count(const state::AppState& state);

} // namespace support::badge
