/*
 * Keeps the count of unread support tickets that pages show as a badge. run refreshes it in a
 * loop, start_refresh does so once in the background, and pages that learn a count themselves
 * store it with set_count or mark_one_seen. All of them share the badge behind one lock, and a
 * count is stored after a check that its session is still the current one. The outcome of each
 * refresh decides through next_delay how soon run tries again.
 */
#include "core/frame/ticket_badge.h"

#include "core/http/api_context.h"

#include "contract/client/support.h"

#include "base/overloaded.h"
#include "base/runtime.h"
#include "contract/client/api_client.h"

#include <spdlog/spdlog.h>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <limits>

namespace {

using support::badge::Done;
using support::badge::Failed;
using support::badge::RefreshOutcome;
using support::badge::Skipped;

bool empties_badge(std::uint16_t status)
{
    // These statuses mean that this session has no tickets to show, so the badge is emptied
    // instead of keeping an old number.
    return status == 401 || status == 403 || status == 404;
}

// What a refused list does to the badge; the caller holds the badge's lock.
RefreshOutcome apply_refusal(state::TicketBadge& badge, const contract::ApiError& error)
{
    auto emptied = [&] {
        badge.unread = 0;
        badge.known = false;
        return RefreshOutcome(Done{});
    };
    // The request itself was turned down, so the last count stays and the outcome is Done: run
    // then waits the full interval instead of retrying early.
    auto refused = [&] {
        spdlog::warn("support.badge: the unread tickets were refused error={}", error.to_string());
        return RefreshOutcome(Done{});
    };
    auto by_status = [&](std::uint16_t status) {
        if (empties_badge(status))
            return emptied();
        // A server error may pass, so the count stays and Failed makes run come back sooner, with
        // growing pauses.
        if (status >= 500 && status <= 599)
            return RefreshOutcome(Failed{error});
        return refused();
    };
    return std::visit(base::Overloaded{
                          [&](const contract::ApiError::InvalidBaseUrl&) { return refused(); },
                          [&](const contract::ApiError::Transport&) { return RefreshOutcome(Failed{error}); },
                          [&](const contract::ApiError::Api& api) {
                              // Tickets switched off by the service: no count, and no sign of trouble.
                              if (api.status == 503 && api.problem.code == "support.disabled")
                                  return emptied();
                              return by_status(api.status);
                          },
                          [&](const contract::ApiError::UnexpectedStatus& unexpected) {
                              return by_status(unexpected.status);
                          },
                      },
                      error.value);
}

boost::asio::awaitable<void> refresh_task(state::AppState state)
{
    // Captures by reference only (the state lives in this frame): GCC 12 destroys a lambda with owning captures
    // twice inside co_await.
    co_await state.runtime->run_blocking([&state] { static_cast<void>(support::badge::refresh(state)); });
}

} // namespace

void support::badge::clear(const state::AppState& state)
{
    auto badge = state.ticket_badge->lock();
    badge->unread = 0;
    badge->known = false;
    // Marks every refresh already under way as outdated: refresh compares this number after its
    // request and drops its answer when it has changed.
    ++badge->generation;
}

support::badge::RefreshOutcome support::badge::refresh(const state::AppState& state)
{
    std::optional<std::string> token = state.session->token();
    if (!token)
        return Skipped{};
    auto context = web::api_context(state::locale(state), token, std::nullopt, state.visitor_country);
    // The lock is released at the end of this statement, so the badge stays readable while the
    // list is fetched.
    std::uint64_t generation = state.ticket_badge->lock()->generation;
    auto list = contract::client::support::list_tickets(*state.api, context);

    // Held from the check to the write, so that clear cannot slip in between and have its emptied
    // badge filled again.
    auto badge = state.ticket_badge->lock();
    // Lock order: the badge's, then the session's (inside cached_token).
    if (badge->generation != generation || state.session->cached_token() != token)
        return Skipped{};
    if (!list)
        return apply_refusal(*badge, list.error());
    badge->unread = list->unread_count;
    badge->known = true;
    return Done{};
}

// Unlike clear, this leaves the generation as it is, so a refresh under way in the same session
// may still store its count.
void support::badge::switch_off(const state::AppState& state)
{
    auto badge = state.ticket_badge->lock();
    badge->unread = 0;
    badge->known = false;
}

void support::badge::set_count(const state::AppState& state, const std::optional<std::string>& token,
                               std::uint32_t count)
{
    auto badge = state.ticket_badge->lock();
    // Lock order: the badge's, then the session's. A count fetched for another session is dropped.
    if (!token || state.session->cached_token() != token)
        return;
    badge->unread = count;
    badge->known = true;
}

void support::badge::mark_one_seen(const state::AppState& state, const std::optional<std::string>& token)
{
    auto badge = state.ticket_badge->lock();
    if (!token || state.session->cached_token() != token)
        return;
    // The count is unsigned; taking one from zero would wrap to the largest value.
    if (badge->unread > 0)
        --badge->unread;
    badge->known = true;
}

boost::asio::awaitable<void> support::badge::run(state::AppState state, std::chrono::nanoseconds interval)
{
    std::uint32_t failures = 0;
    // The first round starts at once; later rounds wait for what next_delay returns.
    std::chrono::nanoseconds delay{0};
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
    for (;;) {
        timer.expires_after(delay);
        co_await timer.async_wait(boost::asio::use_awaitable);
        // Stays Skipped when nobody is signed in. That sets the failures back to zero and has the
        // loop look again within 30 seconds, so a new sign-in soon gets its count.
        RefreshOutcome outcome = Skipped{};
        // The refresh blocks on the network, so it is handed to run_blocking and this coroutine
        // waits without holding its thread. The reference to state holds because the frame
        // outlives the awaited call.
        if (state.session->cached_token())
            outcome = co_await state.runtime->run_blocking([&state] { return refresh(state); });
        if (const auto* failed = std::get_if<Failed>(&outcome)) {
            // Stops at the largest value instead of wrapping to zero, which would start the pauses
            // and the warning afresh.
            if (failures < std::numeric_limits<std::uint32_t>::max())
                ++failures;
            // The first failure of a row is a warning and the rest are debug lines, so a long
            // outage does not fill the log.
            if (failures == 1)
                spdlog::warn("support.badge: the unread tickets could not be counted error={}",
                             failed->error.to_string());
            else
                spdlog::debug("support.badge: the unread tickets could not be counted error={} failures={}",
                              failed->error.to_string(), failures);
        } else {
            failures = 0;
        }
        delay = next_delay(outcome, failures, interval);
    }
}

void support::badge::start_refresh(const state::AppState& state)
{
    state.runtime->spawn("support.badge.refresh", refresh_task(state));
}

support::badge::UnreadCount support::badge::unread_count(const state::AppState& state)
{
    // Both values are read under one lock, so the count and its known flag belong together.
    auto badge = state.ticket_badge->lock();
    return {badge->unread, badge->known};
}

std::chrono::nanoseconds support::badge::next_delay(const RefreshOutcome& last, std::uint32_t failures_in_a_row,
                                                    std::chrono::nanoseconds interval)
{
    using std::chrono::seconds;
    // The outcome sets an upper bound and the shorter of bound and interval wins. Done has no
    // bound of its own, so it waits the whole interval.
    auto bound = std::visit(base::Overloaded{
                                [](const Done&) { return std::chrono::nanoseconds::max(); },
                                [](const Skipped&) { return std::chrono::nanoseconds(seconds(30)); },
                                [&](const Failed&) {
                                    std::uint32_t doublings = failures_in_a_row == 0 ? 0 : failures_in_a_row - 1;
                                    // With an interval of five minutes, failures in a row wait 30,
                                    // 60, 120 and 240 seconds, then 300. The shift stops at 16
                                    // doublings, which is 1,966,080 seconds: that still fits in
                                    // nanoseconds, while an unlimited shift would overflow.
                                    return std::chrono::nanoseconds(seconds(std::int64_t{30} << std::min(doublings, 16u)));
                                },
                            },
                            last);
    return std::min(interval, bound);
}
