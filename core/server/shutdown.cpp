#include "core/server/shutdown.h"

#include "core/ports/render_helper.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

// Runs one of the two stops; a stop that breaks is logged and does not reach the caller or the other stop.
template <typename Stop> void run_stop(Stop stop, std::string_view event)
{
    try {
        stop();
    } catch (const std::exception& error) {
        spdlog::error("{} error={}", event, error.what());
    }
}

} // namespace

void server::shutdown_all(const state::AppState& state)
{
    auto server = state.server;
    auto work = state.render_work;
    auto stop_server = [&server] {
        if (server)
            server->shutdown();
    };
    auto stop_work = [&work] {
        if (work)
            work->stop_work();
    };
    // Both stops wait on their own bounded replies, so they run side by side: the shutdown lasts as long as the
    // longer of the two.
    std::thread helper_end;
    try {
        helper_end = std::thread([&] { run_stop(stop_work, "the render helper's end did not finish"); });
    } catch (const std::system_error& error) {
        spdlog::warn("server.shutdown: the render helper is ended after the server error={}", error.what());
    }
    run_stop(stop_server, "the server's shutdown did not finish");
    if (helper_end.joinable())
        helper_end.join();
    else
        run_stop(stop_work, "the render helper's end did not finish");
}
