#pragma once
// POST /dashboard/play: the one way the pages ask to play a set, an arena or a zeduva in the game. It checks that
// playing can go ahead, asks the game server control how this request should go, then hands it to the server (the
// game started too, or not) or leaves the launch question for the next page.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace routes::training::play {

// The SteamID64 text of the player's Steam account: an optional "+", then decimal digits without overflow.
std::optional<std::uint64_t> steam_id(std::string_view text);

// Answers 401 without a session token and 404 without a usable target; every other outcome is a 303 to `next` (or
// "/dashboard") with its message, or to "/setup" while the set-up is not finished.
web::Response play_request(const state::AppState& state, web::Request& request);

} // namespace routes::training::play
