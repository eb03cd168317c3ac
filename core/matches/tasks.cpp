#include "core/matches/tasks.h"

#include "core/matches/jobs.h"

#include "core/http/api_context.h"
#include "core/session/session.h"
#include "core/state/flash.h"

#include "contract/client/account.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <spdlog/spdlog.h>

namespace asio = boost::asio;

std::optional<routes::matches::SteamId> routes::matches::read_steam_id(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    SteamId value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        auto digit = static_cast<SteamId>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<routes::matches::SteamId> routes::matches::signed_in_player_now(const state::AppState& state)
{
    std::optional<std::string> token = state.session->token();
    if (!token)
        return std::nullopt;
    auto context = web::api_context(state::locale(state), token, std::nullopt, state.visitor_country);
    auto me = contract::client::get_me(*state.api, context);
    if (me)
        return read_steam_id(me->steam.steam_id64);
    if (const auto* api = me.error().get_if<contract::ApiError::Api>(); api && api->status == 401)
        return std::nullopt;
    spdlog::debug("matches.player: the signed-in player could not be asked for; taking the last known error={}",
                  me.error().to_string());
    return ::matches::last_player(*state.matches);
}

asio::awaitable<std::optional<routes::matches::SteamId>> routes::matches::signed_in_player(state::AppState state)
{
    // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice.
    auto ask = [state] { return signed_in_player_now(state); };
    co_return co_await state.runtime->run_blocking(std::move(ask));
}

void routes::matches::start_reading(const state::AppState& state)
{
    state.runtime->spawn("matches.read", ::matches::read_queued_demos(*state.runtime, state.matches));
}

asio::awaitable<bool> routes::matches::take_dropped_files(state::AppState state,
                                                          std::vector<std::filesystem::path> paths)
{
    if (paths.empty())
        co_return false;
    std::optional<SteamId> player = co_await signed_in_player(state);
    if (!player)
        co_return false;
    bool refused = false;
    for (std::filesystem::path& path : paths) {
        auto taken = co_await ::matches::take_demo(*state.runtime, state.matches, std::move(path), player);
        if (!taken) {
            spdlog::warn("matches.drop: a dropped file was not taken error={}", ::matches::to_string(taken.error()));
            refused = true;
        }
    }
    if (refused)
        state::set_flash(state, state::Flash{"flash-error-matches-not-a-demo", false});
    start_reading(state);
    co_return true;
}

asio::awaitable<void> routes::matches::watch_library(state::AppState state, std::chrono::milliseconds period)
{
    asio::steady_timer timer(co_await asio::this_coro::executor);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        timer.expires_at(next);
        co_await timer.async_wait(asio::use_awaitable);
        // A late tick is taken at once and the next one is a full period after it.
        next = std::max(next + period, std::chrono::steady_clock::now());
        std::optional<SteamId> player = co_await signed_in_player(state);
        if (!player)
            continue;
        co_await ::matches::scan_folders(*state.runtime, state.matches, player);
        co_await ::matches::read_queued_demos(*state.runtime, state.matches);
    }
}
