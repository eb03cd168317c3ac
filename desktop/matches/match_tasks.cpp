/*
 * Moves dropped files from the GUI thread to a coroutine on the runtime, and starts the library's
 * background work there. A drop waits for the page-ready flag, goes to the library, and comes back
 * through the poster to show the page if the library took it. Both entry points use the launcher,
 * which on_drop tests for and start_tasks needs to be set.
 */
#include "desktop/matches/match_tasks.h"

#include "desktop/main_window.h"

#include "core/matches/tasks.h"

#include <spdlog/spdlog.h>

boost::asio::awaitable<void> desktop::matches::take_dropped_files(platform::shell::Poster poster,
                                                                  platform::shell::Application* app,
                                                                  LauncherState launcher,
                                                                  std::vector<std::filesystem::path> paths)
{
    co_await launcher.page_ready->wait();
    bool handled = co_await routes::matches::take_dropped_files(launcher.app_state, std::move(paths));
    if (!handled)
        co_return;
    // The launcher copy ends with this coroutine, so the lambda carries its own address string;
    // the application goes along as a raw pointer.
    poster.post([app, address = launcher.base_url + "/dashboard/matches"] {
        auto shown = desktop::show_in_main_window(*app, address);
        if (!shown)
            spdlog::warn("matches.drop: could not show Matches after a drop error={}", shown.error());
    });
}

void desktop::matches::on_drop(Shell& shell, std::vector<std::filesystem::path> paths)
{
    if (!shell.launcher)
        return;
    shell.runtime.spawn("matches.drop",
                        take_dropped_files(shell.app.poster(), &shell.app, *shell.launcher, std::move(paths)));
}

void desktop::matches::start_tasks(Shell& shell)
{
    const state::AppState& state = shell.launcher->app_state;
    routes::matches::start_downloads(state);
    shell.runtime.spawn("matches.watch", routes::matches::watch_library(state, library_interval));
    shell.runtime.spawn("matches.list_ahead", routes::matches::make_list_ahead_once_signed_in(state));
}
