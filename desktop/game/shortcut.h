#pragma once
// The in-game overlay's system-wide shortcut, held only while CS2 runs.
#include "desktop/launcher.h"

#include "core/state/app_state.h"

#include <string_view>

namespace desktop::game::shortcut {

// Control and Shift (and no other modifier) with Caps Lock.
inline constexpr std::string_view overlay_shortcut = "Control+Shift+CapsLock";

// Grabs the shortcut; true when it is registered now. A failure (another program holds the combination, no
// global shortcuts on this desktop) is logged and gives false. GUI thread only.
bool register_overlay_shortcut(Shell& shell);

// Releases the shortcut when it is registered; a failure is logged. GUI thread only.
void unregister_overlay_shortcut(Shell& shell);

// Leaves the notice that the overlay cannot be opened from CS2 this time to the next page drawn.
void tell_of_a_refused_shortcut(const state::AppState& state);

// True for a press of the overlay's combination; releases and other combinations are ignored.
bool opens_overlay(const platform::shell::Shortcut& shortcut, platform::shell::ShortcutState state);

} // namespace desktop::game::shortcut
