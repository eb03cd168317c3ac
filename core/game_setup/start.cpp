/*
 * Sends the player to the step that the held set-up still lacks, or records that the set-up is put
 * off.
 */
#include "core/game_setup/start.h"

#include <spdlog/spdlog.h>

#include <variant>

std::string_view routes::setup::next_step(const ports::ServerSetup& setup)
{
    // The folder is tested first, so a set-up marked done but without a folder still goes to
    // "/setup/cs2". An unfinished remote choice matches none of the tests and ends at the server
    // choice.
    if (!setup.cs2_root)
        return "/setup/cs2";
    if (setup.server && setup.done)
        return "/dashboard";
    if (setup.server && std::holds_alternative<ports::LocalServer>(*setup.server))
        return "/setup/server/local";
    return "/setup/server";
}

web::Response routes::setup::start(const state::AppState& state, web::Request&)
{
    return web::Response::see_other(std::string(next_step(state.setup->current())));
}

web::Response routes::setup::later(const state::AppState& state, web::Request&)
{
    if (auto put_off = state.setup->put_off(); !put_off) {
        spdlog::warn("setup: the setup file could not be written code=write_denied error={}",
                     ports::to_string(put_off.error()));
        // The flash carries the message across the redirect.
        state::set_flash(state, {"server-error-write-denied", false});
        return web::Response::see_other("/setup");
    }
    return web::Response::see_other("/dashboard");
}
