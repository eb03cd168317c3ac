#pragma once
// The two steps around handing something to play to the desktop, shared by the game page's launch button and the
// training pages' play buttons: whether playing can go ahead at all, and the hand-over with the answer it turns
// into. Both answer with a redirect and, for what the player should read, a flash.
#include "core/ports/server.h"
#include "core/state/app_state.h"

#include "web/response.h"

#include <optional>
#include <string>
#include <string_view>

namespace web {

// Nothing when playing can go ahead; otherwise the answer: back with "play-soon" while playing is not possible,
// to "/setup" (the pending flash untouched) while the CS2 folder or the server choice is not set up, back with the
// server's message (marked as the server's) while the server cannot take a play.
std::optional<Response> check_play_ready(const state::AppState& state, const std::string& back);

// A play asked of a server that does not run (stopped, or ended under the player) starts it first, so that what the
// page then says of the server (the launch question among it) is about one on its way. Nothing when it runs or is
// on its way now; otherwise the answer: back with why it could not be started, marked as the server's.
std::optional<Response> start_server_for_play(const state::AppState& state, const std::string& back);

// What a play that launches the game says while it starts: the server and the game for the local server, only the
// game for a self-hosted one, where nothing else is started.
std::string_view starting_message(const state::AppState& state);

// Hands `request` to the desktop: to "/setup" when the server choice turned out incomplete, back with
// "play-failed" when the hand-over failed, back with `message` when it was handed over.
Response redirect_to_setup(const state::AppState& state, const ports::PlayRequest& request, std::string_view message,
                           const std::string& back);

} // namespace web
