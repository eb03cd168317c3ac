/*
 * Registers and releases the overlay's key combination through shell.shortcuts, recognises its
 * press and leaves a notice when it was refused. The register and unregister functions use the
 * same constant that opens_overlay parses, so the three cannot drift apart.
 */
#include "desktop/game/shortcut.h"

#include <spdlog/spdlog.h>

bool desktop::game::shortcut::register_overlay_shortcut(Shell& shell)
{
    if (!shell.shortcuts) {
        spdlog::warn("game.shortcut: could not register the overlay shortcut error=global shortcuts are off");
        return false;
    }
    auto registered = shell.shortcuts->register_shortcut(overlay_shortcut);
    if (!registered) {
        spdlog::warn("game.shortcut: could not register the overlay shortcut error={}",
                     registered.error().to_string());
        return false;
    }
    spdlog::info("game.shortcut: overlay shortcut registered");
    return true;
}

void desktop::game::shortcut::unregister_overlay_shortcut(Shell& shell)
{
    // Nothing to release is no failure: after a refused registration this returns without a log
    // line.
    if (!shell.shortcuts || !shell.shortcuts->is_registered(overlay_shortcut))
        return;
    auto released = shell.shortcuts->unregister_shortcut(overlay_shortcut);
    if (!released) {
        spdlog::warn("game.shortcut: could not unregister the overlay shortcut error={}",
                     released.error().to_string());
        return;
    }
    spdlog::info("game.shortcut: overlay shortcut unregistered");
}

bool desktop::game::shortcut::opens_overlay(const platform::shell::Shortcut& shortcut,
                                            platform::shell::ShortcutState state)
{
    auto overlay = platform::shell::parse_shortcut(overlay_shortcut);
    // The state check keeps one keystroke from counting twice, at press and at release. A
    // combination that does not parse matches nothing.
    return state == platform::shell::ShortcutState::pressed && overlay && shortcut == *overlay;
}

void desktop::game::shortcut::tell_of_a_refused_shortcut(const state::AppState& state)
{
    state::add_launcher_notice(state, {"flash-error-overlay-shortcut", true});
}
