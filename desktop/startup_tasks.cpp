#include "desktop/startup_tasks.h"

#include "desktop/main_window.h"
#include "desktop/server_autostart.h"

#include "core/frame/ticket_badge.h"
#include "core/sign_in/auth.h"
#include "core/game_setup/cs2_check.h"
#include "core/i18n_refresh/language_refresh.h"

#include "base/interval.h"
#include "contract/client/api_client.h"
#include "i18n/texts.h"

#include <spdlog/spdlog.h>

#include <exception>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace {

// `app` is only used by tasks posted to the GUI thread, which run only while the application lives.
boost::asio::awaitable<void> editor_sign_in_task(base::Runtime& runtime, platform::shell::Poster poster,
                                                 platform::shell::Application* app, desktop::LauncherState launcher)
{
    co_await launcher.page_ready->wait();
    base::Interval every(co_await boost::asio::this_coro::executor, std::chrono::seconds(2));
    for (;;) {
        co_await every.tick();
        // Reading the shared session file is disk work. The job is moved in from a named variable: GCC 12 may
        // destroy a temporary of a co_await expression twice, which is harmless only for a moved-from object.
        auto job = [state = launcher.app_state] {
            return routes::auth::adopt_outside_sign_in(*state.session, *state.pending);
        };
        auto path = co_await runtime.run_blocking(std::move(job));
        if (!path)
            continue;
        poster.post([app, address = launcher.base_url + *path] {
            auto shown = desktop::navigate_main_window(*app, address);
            if (!shown)
                spdlog::warn("launcher.sign_in: could not show the editor's sign-in error={}", shown.error());
        });
    }
}

boost::asio::awaitable<void> sleep_for(std::chrono::milliseconds pause)
{
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor, pause);
    co_await timer.async_wait(boost::asio::use_awaitable);
}

} // namespace

boost::asio::awaitable<void> desktop::cs2_folder_task(base::Runtime& runtime, state::AppState state,
                                                      std::shared_ptr<PageReady> page_ready, Cs2FolderPauses pauses)
{
    using routes::setup::cs2::FolderCheck;
    co_await page_ready->wait();
    while (!state.session->is_signed_in())
        co_await sleep_for(pauses.signed_out);
    for (;;) {
        // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice.
        auto job = [state] { return routes::setup::cs2::check_remembered_folder(state); };
        FolderCheck found = FolderCheck::NothingToDo;
        try {
            found = co_await runtime.run_blocking(std::move(job));
        } catch (const std::exception& error) {
            spdlog::warn("setup.cs2: the remembered folder could not be checked error={}", error.what());
            co_return;
        }
        if (found != FolderCheck::Updating)
            co_return;
        co_await sleep_for(pauses.updating);
    }
}

boost::asio::awaitable<void> desktop::server_start_task(base::Runtime& runtime, state::AppState state,
                                                        std::shared_ptr<PageReady> page_ready,
                                                        std::chrono::milliseconds every)
{
    co_await page_ready->wait();
    base::Interval looks(co_await boost::asio::this_coro::executor, every);
    std::optional<std::uint64_t> acted_on;
    for (;;) {
        co_await looks.tick();
        if (!state.session->is_signed_in())
            continue;
        auto token = state.session->token();
        if (!token)
            continue;
        const std::uint64_t fingerprint = token_fingerprint(*token);
        // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice.
        auto job = [state, fingerprint, acted_on] {
            return server::autostart_after_sign_in(state, fingerprint, acted_on);
        };
        try {
            if (co_await runtime.run_blocking(std::move(job)))
                acted_on = fingerprint;
        } catch (const std::exception& error) {
            spdlog::error("server.start: the server could not be started error={}", error.what());
        }
    }
}

namespace {

boost::asio::awaitable<void> ticket_badge_task(state::AppState state, std::shared_ptr<desktop::PageReady> page_ready)
{
    co_await page_ready->wait();
    co_await support::badge::run(std::move(state), std::chrono::seconds(600));
}

} // namespace

void desktop::spawn_editor_sign_in_task(Shell& shell)
{
    shell.runtime.spawn("launcher.editor_sign_in",
                        editor_sign_in_task(shell.runtime, shell.app.poster(), &shell.app, *shell.launcher));
}

void desktop::spawn_language_refresh(Shell& shell, std::chrono::seconds pause)
{
    const state::AppState& state = shell.launcher->app_state;
    shell.runtime.spawn("i18n.refresh", i18n_refresh::refresh_languages(shell.runtime, *state.api, state.texts, pause));
}

void desktop::spawn_cs2_folder_task(Shell& shell)
{
    const LauncherState& launcher = *shell.launcher;
    shell.runtime.spawn("setup.cs2_folder", cs2_folder_task(shell.runtime, launcher.app_state, launcher.page_ready));
}

void desktop::spawn_server_start_task(Shell& shell)
{
    const LauncherState& launcher = *shell.launcher;
    shell.runtime.spawn("server.start", server_start_task(shell.runtime, launcher.app_state, launcher.page_ready));
}

void desktop::spawn_ticket_badge_task(Shell& shell)
{
    const LauncherState& launcher = *shell.launcher;
    shell.runtime.spawn("support.badge", ticket_badge_task(launcher.app_state, launcher.page_ready));
}
