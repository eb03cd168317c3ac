#include "core/page/play_handover.h"

#include "core/page/server_pill.h"

#include "core/error/server_error.h"

namespace {

web::Response back_with(const state::AppState& state, const std::string& back, std::string id, bool server)
{
    state::set_flash(state, {std::move(id), server});
    return web::Response::see_other(back);
}

} // namespace

std::optional<web::Response> web::check_play_ready(const state::AppState& state, const std::string& back)
{
    if (!state.server_play->supported())
        return back_with(state, back, "play-soon", false);
    auto setup = state.setup->current();
    // The set-up page says why the player was sent there.
    if (!setup.cs2_root || !setup.server || !setup.done)
        return back_with(state, "/setup", "play-needs-server", false);
    if (auto blocked = page::launch_block_reason(state.server->server_status()))
        return back_with(state, back, *blocked, true);
    return std::nullopt;
}

std::optional<web::Response> web::start_server_for_play(const state::AppState& state, const std::string& back)
{
    auto down = [](const server::ServerStatus& status) {
        return std::holds_alternative<server::Stopped>(status) || std::holds_alternative<server::Failed>(status);
    };
    if (!down(state.server->server_status()))
        return std::nullopt;
    state.server->start_server();
    auto status = state.server->server_status();
    // A start that first fetches the server's files is on its way as much as one that spawns it at once: which of
    // the two the start has reached when it answers is a race the player's play must not depend on.
    if (std::holds_alternative<server::Preparing>(status))
        return std::nullopt;
    if (auto blocked = page::launch_block_reason(status))
        return back_with(state, back, *blocked, true);
    const auto* failed = std::get_if<server::Failed>(&status);
    if (!failed)
        return std::nullopt;
    // An ended server's message names how it ended, which a start that did not happen cannot tell.
    if (failed->failure == server::ServerFailure::Ended)
        return back_with(state, back, "server-failed", true);
    return back_with(state, back, error::server_error_id(failed->failure), true);
}

std::string_view web::starting_message(const state::AppState& state)
{
    return page::starting_id(state.setup->current(), state.server->server_status());
}

web::Response web::redirect_to_setup(const state::AppState& state, const ports::PlayRequest& request,
                                     std::string_view message, const std::string& back)
{
    auto outcome = state.server_play->play(request);
    if (!outcome)
        return back_with(state, "/setup", "play-needs-server", false);
    if (!*outcome)
        return back_with(state, back, "play-failed", false);
    return back_with(state, back, std::string(message), false);
}
