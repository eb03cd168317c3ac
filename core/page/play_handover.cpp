#include "core/page/play_handover.h"

#include "core/page/server_pill.h"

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
