/*
 * Looks up the game client's processes, then a window of theirs, restores it if minimised and
 * activates it; each step needs the result of the one before.
 */
#include "desktop/game/focus.h"

#include "desktop/game/watch.h"

#include "platform/shell/other_windows.h"

#include <spdlog/spdlog.h>

void desktop::game::focus::return_to_cs2(const platform::shell::Application& app)
{
    auto pids = watch::cs2_game_pids();
    if (!pids) {
        spdlog::debug("game.focus: cannot read processes to find CS2 error={}", pids.error().to_string());
        return;
    }
    if (pids->empty()) {
        spdlog::debug("game.focus: no CS2 process to return to");
        return;
    }
    // Two layers: the outer one fails when the windows cannot be listed, the inner one is empty
    // when none fits. Both end at the check below.
    auto window = platform::shell::find_process_window(app, *pids);
    if (!window)
        spdlog::debug("game.focus: could not list the windows error={}", window.error().to_string());
    if (!window || !*window) {
        spdlog::debug("game.focus: CS2 has no window to return to");
        return;
    }
    if ((*window)->minimised) {
        // A failed restore is only logged; the activation is tried all the same.
        if (auto restored = platform::shell::restore_window(app, **window); !restored)
            spdlog::debug("game.focus: could not restore CS2 error={}", restored.error().to_string());
    }
    if (auto activated = platform::shell::activate_window(app, **window); !activated)
        spdlog::debug("game.focus: the desktop kept CS2 in the background error={}", activated.error().to_string());
}
