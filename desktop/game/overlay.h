#pragma once
// The in-game overlay: a second webview window, "overlay", that lies frameless and on top over the monitor under
// the pointer and shows the launcher's "/overlay" pages. It is built once, hidden; each opening reloads the page
// and the window is revealed only when that load has finished; closing hides it and hands the keyboard back to
// the game. Everything here runs on the GUI thread.
#include "desktop/game/watch.h"
#include "desktop/launcher.h"

#include "core/state/app_state.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace desktop::game::overlay {

inline constexpr std::string_view overlay_label = "overlay";

// What the overlay's handlers share, held by the Shell once the window is built.
struct OverlayRegistry {
    // True from the moment an opening started the page load until that load revealed the window, or the overlay
    // was hidden: loads nobody asked for (the first one, the pages' own links) reveal nothing.
    std::atomic<bool> pending{false};
    std::string url; // the local server's address followed by "/overlay"
    state::AppState app_state;
};

// Builds the hidden window on "<base_url>/overlay" and starts the follower of the CS2 state (which holds the
// shortcut while CS2 runs). Fails with the reason when the address does not parse or the window cannot be built;
// then there is no overlay and no shortcut.
base::Result<void, std::string> create_overlay(Shell& shell, const std::string& base_url, state::AppState app_state,
                                               std::shared_ptr<watch::Cs2StateCell> cs2_state);

// Opens the overlay when it is neither shown nor being opened, else closes it.
void toggle_overlay(Shell& shell);

// Gives the keyboard back to CS2 when the overlay was shown or being opened, then hides it.
void close_overlay(Shell& shell);

// Hides the overlay without touching the keyboard focus.
void hide_overlay(Shell& shell);

// The pages asked for the launcher: hides the overlay (CS2 is not focused, so that it cannot take the keyboard
// back) and brings "main" to the front.
void show_main_window(Shell& shell);

} // namespace desktop::game::overlay
