/*
 * Copies the ticket badge under one lock, so the number and its known flag belong to the same
 * moment.
 */
#include "core/support/badge.h"

#include <algorithm>
#include <limits>

support::badge::UnreadCount support::badge::unread_count(const state::AppState& state)
{
    auto badge = state.ticket_badge->lock();
    auto count = std::min<std::uint64_t>(badge->count, std::numeric_limits<std::uint32_t>::max());
    return {static_cast<std::uint32_t>(count), badge->known};
}
