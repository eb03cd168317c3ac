#include "desktop/game/follower.h"

#include "desktop/game/overlay.h"
#include "desktop/game/shortcut.h"

#include <atomic>
#include <spdlog/spdlog.h>

// GCC 12 takes Asio's recycling operator delete of coroutine frames for a mismatch with the operator new that
// allocated them (a known false positive of -Wmismatched-new-delete on awaitable frames).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

using desktop::game::watch::Cs2State;
using desktop::game::watch::Cs2StateCell;

// How long one wait on the blocking pool lasts before it is made again; bounds how long a stopping runtime waits
// for the follower.
constexpr std::chrono::milliseconds wait_slice{250};

// `shell` is only used by tasks posted to the GUI thread, which run only while the application lives; the Shell
// outlives it.
boost::asio::awaitable<void> follow_cs2(base::Runtime& runtime, platform::shell::Poster poster, desktop::Shell* shell,
                                        state::AppState app_state, std::shared_ptr<Cs2StateCell> cell)
{
    // Set the first time a registration fails: the player is told once per run, later failures are only logged.
    auto warned = std::make_shared<std::atomic<bool>>(false);
    bool was_running = false;
    auto seen = cell->snapshot();
    for (;;) {
        bool running = seen.value == Cs2State::running;
        if (running && !was_running) {
            poster.post([shell, app_state, warned] {
                if (!desktop::game::shortcut::register_overlay_shortcut(*shell) && !warned->exchange(true))
                    desktop::game::shortcut::tell_of_a_refused_shortcut(app_state);
            });
        } else if (!running && was_running) {
            poster.post([shell] {
                desktop::game::shortcut::unregister_overlay_shortcut(*shell);
                desktop::game::overlay::hide_overlay(*shell);
            });
        }
        // Also after a failed registration: no retry until CS2 stops and starts again.
        was_running = running;
        for (;;) {
            // Moved in from a named variable: GCC 12 may destroy a temporary of a co_await expression twice.
            auto job = [cell, version = seen.version] { return cell->wait_changed(version, wait_slice); };
            auto next = co_await runtime.run_blocking(std::move(job));
            if (next) {
                seen = *next;
                break;
            }
        }
    }
}

} // namespace

void desktop::game::watch::spawn_follower(Shell& shell, state::AppState app_state,
                                          std::shared_ptr<Cs2StateCell> cs2_state)
{
    shell.runtime.spawn("game.follower", follow_cs2(shell.runtime, shell.app.poster(), &shell, std::move(app_state),
                                                    std::move(cs2_state)));
}
